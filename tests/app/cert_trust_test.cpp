// "certs.txt": trusted certificates by host and port, written atomically for
// the owner only; a different certificate is told apart from an unknown one.
#include "storage/cert_trust.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_home_fixture.h"

namespace {

constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";
constexpr char kFirst[] = "AA:BB:CC";
constexpr char kSecond[] = "11:22:33";

// Points the stored installation folder at the test's own data folder, so that the code under test
// and FilePath() mean the same "certs.txt".
class CertTrustTest : public AppHomeTest {
 protected:
  void SetUp() override {
    // The base must run first: it switches the home folder and reloads the registry, and the value
    // written next has to land in that new store.
    AppHomeTest::SetUp();
    SetText(kApp, u"InstallDir", InstallDir());
  }
  std::string FilePath() const { return DataPath("certs.txt"); }
};

TEST_F(CertTrustTest, NothingIsTrustedWithoutTheFile) {
  EXPECT_EQ(CertSprawdz("irc.example.org", 6697, kFirst), CertTrust::Unknown);
  EXPECT_FALSE(Exists(FilePath()));
}

TEST_F(CertTrustTest, ARememberedCertificateIsKnownAndAnotherIsAChange) {
  ASSERT_TRUE(CertZapamietaj("irc.example.org", 6697, kFirst));
  EXPECT_EQ(CertSprawdz("irc.example.org", 6697, kFirst), CertTrust::Same);
  // Host names match without regard to letter case.
  EXPECT_EQ(CertSprawdz("IRC.Example.ORG", 6697, kFirst), CertTrust::Same);
  EXPECT_EQ(CertSprawdz("irc.example.org", 6697, kSecond), CertTrust::Changed);
  // Another port or host is another server.
  EXPECT_EQ(CertSprawdz("irc.example.org", 7000, kFirst), CertTrust::Unknown);
  EXPECT_EQ(CertSprawdz("irc.example.net", 6697, kFirst), CertTrust::Unknown);
}

TEST_F(CertTrustTest, TheFileIsOwnerOnlyAndRewrittenWholeWithOneEntryPerServer) {
  ASSERT_TRUE(CertZapamietaj("a.example", 6697, kFirst));
  ASSERT_TRUE(CertZapamietaj("b.example", 7000, kFirst));
  // Loosens the mode on purpose, so that finding 0600 afterwards shows that the rewrite sets it
  // and does not inherit 0644.
  std::filesystem::permissions(FilePath(), std::filesystem::perms(0644));
  ASSERT_TRUE(CertZapamietaj("A.example", 6697, kSecond));
  EXPECT_EQ(Mode(FilePath()), 0600u);
  EXPECT_FALSE(Exists(FilePath() + ".tmp"));
  // "A.example" replaces the "a.example" entry: the old line goes, b.example moves up, and the new
  // line is appended with its host in lower case.
  EXPECT_EQ(FileText(FilePath()), "b.example\t7000\tAA:BB:CC\r\na.example\t6697\t11:22:33\r\n");
  EXPECT_EQ(CertSprawdz("a.example", 6697, kSecond), CertTrust::Same);
}

TEST_F(CertTrustTest, DamagedLinesAreSkippedAndNothingBreaksALine) {
  // In order: no tabs, a port that is not a number, a blank line, a port above 65535, and a good
  // last line without a line end, which must still be read.
  WriteFile(FilePath(),
            "junk\r\nx.example\tport\tAA\r\n\r\nx.example\t99999\tAA\r\ny.example\t6697\tAA:BB:CC");
  EXPECT_EQ(CertSprawdz("y.example", 6697, kFirst), CertTrust::Same);
  EXPECT_EQ(CertSprawdz("x.example", 99999, "AA"), CertTrust::Unknown);
  // Tabs separate fields and line breaks separate entries, so a host or certificate text
  // containing one is refused, as is port 0.
  EXPECT_FALSE(CertZapamietaj("evil\r\nz.example", 6697, kFirst));
  EXPECT_FALSE(CertZapamietaj("z.example", 6697, "AA\tBB"));
  EXPECT_FALSE(CertZapamietaj("z.example", 0, kFirst));
  EXPECT_EQ(CertSprawdz("z.example", 6697, kFirst), CertTrust::Unknown);
}

TEST_F(CertTrustTest, AFileThatCannotBeWrittenIsReportedNotTrusted) {
  // The folder blocks both directions: saving returns false, and the lookup gives Unknown.
  std::filesystem::create_directories(FilePath());  // a folder in its place
  EXPECT_FALSE(CertZapamietaj("a.example", 6697, kFirst));
  EXPECT_EQ(CertSprawdz("a.example", 6697, kFirst), CertTrust::Unknown);
}

}  // namespace

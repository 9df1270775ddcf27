/*
 * Checks RegistryWriteBatch, which holds back saving to the file while writes take effect in
 * memory at once. Commit or the end of the batch's scope saves the collected changes, and nested
 * batches leave this to the outermost one. The fixture stores one value and keeps the resulting
 * file text in before, so a test can tell whether the file was touched.
 */
#include <filesystem>

#include "platform/textconv.h"
#include "registry_fixture.h"

using namespace platform;

namespace {

class RegistryBatchTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    HKEY key = Key(u"SOFTWARE\\Z");
    ASSERT_EQ(SetDword(key, u"kept", 7), 0);
    RegCloseKey(key);
    before = FileText(StorePath());
  }

  // Makes every save fail, whoever runs the test: a folder with content where
  // the temporary file goes cannot be removed or replaced.
  void BlockSaves() { std::filesystem::create_directories(StorePath() + ".tmp/blocker"); }

  std::string before;
};

TEST_F(RegistryBatchTest, WritesAreReadAtOnceAndReachTheFileTogetherAtTheEnd) {
  {
    RegistryWriteBatch batch;
    HKEY key = Key(u"SOFTWARE\\Z\\sub");
    for (DWORD i = 0; i < 50; ++i) {
      ASSERT_EQ(SetDword(key, (u"v" + FromUtf8(std::to_string(i))).c_str(), i), 0);
    }
    EXPECT_EQ(GetDword(key, u"v49"), 49u);
    RegCloseKey(key);
    // The batch is still open, so the file is unchanged although v49 can already be read.
    EXPECT_EQ(FileText(StorePath()), before);
  }
  const std::string after = FileText(StorePath());
  EXPECT_NE(after.find("\"v0\"=dword:00000000"), std::string::npos);
  EXPECT_NE(after.find("\"v49\"=dword:00000031"), std::string::npos);
  ReloadRegistryForTests();
  HKEY key = Key(u"SOFTWARE\\Z\\sub");
  EXPECT_EQ(GetDword(key, u"v17"), 17u);
  RegCloseKey(key);
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryBatchTest, OnlyTheOutermostBatchSaves) {
  RegistryWriteBatch outer;
  {
    RegistryWriteBatch inner;
    HKEY key = Key(u"SOFTWARE\\Z");
    ASSERT_EQ(SetDword(key, u"n", 1), 0);
    RegCloseKey(key);
    // Success here does not mean saved: the outer batch is still open, and the file stays as it
    // was until that one commits.
    EXPECT_EQ(inner.Commit(), 0);
  }
  EXPECT_EQ(FileText(StorePath()), before);
  EXPECT_EQ(outer.Commit(), 0);
  EXPECT_NE(FileText(StorePath()).find("\"n\"=dword:00000001"), std::string::npos);
}

TEST_F(RegistryBatchTest, AFailedFinalSaveRestoresTheSettingsAndIsReported) {
  BlockSaves();
  RegistryWriteBatch batch;
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"kept", 8), 0);
  ASSERT_EQ(SetDword(key, u"lost", 1), 0);
  EXPECT_EQ(batch.Commit(), static_cast<LONG>(ERROR_CANTWRITE));
  // Asking again gives the same error, and the single report expected below shows that the failure
  // is not announced twice.
  EXPECT_EQ(batch.Commit(), static_cast<LONG>(ERROR_CANTWRITE));
  // Memory returns to its state before the batch: "kept" is 7 again and "lost" is gone, which
  // GetDword shows as 0xFFFFFFFF.
  EXPECT_EQ(GetDword(key, u"kept"), 7u);
  EXPECT_EQ(GetDword(key, u"lost"), 0xFFFFFFFFu);
  RegCloseKey(key);
  EXPECT_EQ(FileText(StorePath()), before);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(ToUtf8(reports[0]).find("cannot be written"), std::string::npos);
}

TEST_F(RegistryBatchTest, AReloadInsideABatchKeepsItsWrites) {
  RegistryWriteBatch batch;
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"n", 3), 0);
  // The batch has not saved yet, so simply reading the file again would lose "n".
  ReloadRegistryForTests();
  EXPECT_EQ(GetDword(key, u"n"), 3u);
  ASSERT_EQ(SetDword(key, u"m", 4), 0);
  RegCloseKey(key);
  EXPECT_EQ(batch.Commit(), 0);
  ReloadRegistryForTests();
  key = Key(u"SOFTWARE\\Z");
  EXPECT_EQ(GetDword(key, u"n"), 3u);
  EXPECT_EQ(GetDword(key, u"m"), 4u);
  RegCloseKey(key);
}

TEST_F(RegistryBatchTest, AChangeOfHomeInsideABatchSavesTheWritesInTheOldHome) {
  TempDir other;
  RegistryWriteBatch batch;
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"n", 5), 0);
  RegCloseKey(key);
  // The pending "n" belongs to the home being left and has to be saved there, while the open batch
  // goes on with the new home's store.
  SetHomeDir(other.path());
  key = Key(u"SOFTWARE\\Y");
  ASSERT_EQ(SetDword(key, u"m", 6), 0);
  RegCloseKey(key);
  EXPECT_EQ(batch.Commit(), 0);
  // StorePath still points into the fixture's home, so the other home's file is named by its full
  // path.
  EXPECT_NE(FileText(StorePath()).find("\"n\"=dword:00000005"), std::string::npos);
  EXPECT_EQ(FileText(StorePath()).find("\"m\""), std::string::npos);
  EXPECT_NE(FileText(other / "config/registry.txt").find("\"m\"=dword:00000006"), std::string::npos);
  SetHomeDir(home.path());
}

}  // namespace

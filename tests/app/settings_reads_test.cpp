// Settings reads answered from memory: after every way the store can change,
// the next read sees the new value, and a missing or refused value reads and
// reports as the store would.
#include <fstream>
#include <functional>
#include <string>

#include "app/app_home_fixture.h"
#include "base/reg_data.h"
#include "base/settings_key.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/scopes.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Checks that settings answered from memory follow the store. SetUp writes a number and a text and
// reads both once, so later changes meet values that are already kept. The tests then change the
// store through the helpers, raw registry calls, a batch, a reload, a deletion, a switch of home
// or a failed save, and compare the next read with what the store holds. The last test covers
// reads refused for size and the reports of missing values.
class SettingsReadsTest : public AppHomeTest {
 public:
  void SetUp() override {
    AppHomeTest::SetUp();
    RegTworzKlucz();
    RegZapiszLONG(u"tstamps", 1);
    RegZapiszMsg(u"ignore", u"first", 32);
    ASSERT_EQ(RegCzytajLONG(u"tstamps"), 1u);  // both read once, so kept
    ASSERT_EQ(Text(u"ignore"), u"first");
  }
  static std::u16string Text(const char16_t* name, DWORD byteSize = 32) {
    // The marker survives when RegCzytajMsg refuses the read or finds no value, which tells those
    // cases apart from a stored empty text.
    std::u16string text = u"(untouched)";
    RegCzytajMsg(name, text, byteSize);
    return text;
  }
  // The settings file as another program (or a test) would leave it.
  static void RewriteOnDisk(const std::string& from, const std::string& to) {
    const std::string path = ConfigDir() + "/registry.txt";
    std::string text = FileText(path);
    const auto at = text.find(from);
    // Without this check an unmatched text would leave the file as it was, and the later failure
    // would look like a stale read.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the new text is in the file
    // before the caller reloads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
};

struct Change {
  const char* what;
  std::function<void(SettingsReadsTest&)> make;
};

// Each entry must leave tstamps at 0 and ignore at "second", except the deletion, which leaves
// neither value. A new entry with another outcome needs its own case in the test below.
const Change kChanges[] = {
    {"a write",
     [](SettingsReadsTest&) {
       RegZapiszLONG(u"tstamps", 0);
       RegZapiszMsg(u"ignore", u"second", 32);
     }},
    {"a write of the registry call itself",
     [](SettingsReadsTest&) {
       HKEY k = nullptr;
       ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &k), 0);
       const DWORD zero = 0;
       RegSetValueEx(k, u"tstamps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), sizeof zero);
       const std::vector<BYTE> text = StringData(u"second", 32);
       RegSetValueEx(k, u"ignore", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
       RegCloseKey(k);
     }},
    {"a batch, seen inside it",
     [](SettingsReadsTest&) {
       // The batch lasts until the lambda returns, so the two reads below happen while it is still
       // open, and the test's own reads come after it has ended.
       RegistryWriteBatch batch;
       RegZapiszLONG(u"tstamps", 0);
       RegZapiszMsg(u"ignore", u"second", 32);
       EXPECT_EQ(RegCzytajLONG(u"tstamps"), 0u);
       EXPECT_EQ(SettingsReadsTest::Text(u"ignore"), u"second");
     }},
    {"a reload of a file changed on disk",
     [](SettingsReadsTest&) {
       SettingsReadsTest::RewriteOnDisk("\"tstamps\"=dword:00000001", "\"tstamps\"=dword:00000000");
       SettingsReadsTest::RewriteOnDisk("\"first\"", "\"second\"");
       ReloadRegistryForTests();
     }},
    {"a deleted value",
     [](SettingsReadsTest&) {
       HKEY k = nullptr;
       ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &k), 0);
       RegDeleteValue(k, u"tstamps");
       RegDeleteValue(k, u"ignore");
       RegCloseKey(k);
     }},
};

TEST_F(SettingsReadsTest, TheNextReadSeesEveryChange) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    // Every round starts again from 1 and "first", written and read back, because the previous
    // change left other values or none.
    RegZapiszLONG(u"tstamps", 1);
    RegZapiszMsg(u"ignore", u"first", 32);
    ASSERT_EQ(RegCzytajLONG(u"tstamps"), 1u);
    ASSERT_EQ(Text(u"ignore"), u"first");
    c.make(*this);
    // The deletion is recognised by its text, so renaming that entry in kChanges must be matched
    // here.
    const bool deleted = std::string(c.what) == "a deleted value";
    EXPECT_EQ(RegCzytajLONG(u"tstamps"), deleted ? kMissingNumber : 0u);
    EXPECT_EQ(Text(u"ignore"), deleted ? u"(untouched)" : u"second");
  }
}

TEST_F(SettingsReadsTest, AnotherHomeReadsItsOwnSettings) {
  TempDir other;
  SetHomeDir(other.path());
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), kMissingNumber);  // no settings there yet
  EXPECT_EQ(Text(u"ignore"), u"(untouched)");
  RegTworzKlucz();
  RegZapiszLONG(u"tstamps", 7);
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 7u);
  SetHomeDir(home.path());
  // The other home holds 7 by now, so reading 1 shows that its kept value did not follow the
  // switch back.
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 1u);
  EXPECT_EQ(Text(u"ignore"), u"first");
}

TEST_F(SettingsReadsTest, AFailedBatchReadsWhatTheFileKept) {
  RegistryWriteBatch batch;
  RegZapiszLONG(u"tstamps", 5);
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 5u);
  // A folder where the new file would be written makes the batch's save fail.
  const std::string blocker = ConfigDir() + "/registry.txt.tmp/blocker";
  // Creating the child makes registry.txt.tmp itself a folder, and one that is not empty, so a
  // plain remove cannot clear it out of the way.
  std::filesystem::create_directories(blocker);
  EXPECT_EQ(batch.Commit(), static_cast<LONG>(ERROR_CANTWRITE));
  std::filesystem::remove_all(ConfigDir() + "/registry.txt.tmp");
  // The 5 read inside the batch is gone and the 1 saved by SetUp is back.
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 1u);
}

TEST_F(SettingsReadsTest, AKeptTextIsReadUnderTheCallersSizeAndReportsAsBefore) {
  RegZapiszLONG(u"debug", 1);
  // "nick" is stored with room for 128 bytes: a 6-byte reader cannot take it.
  RegZapiszMsg(u"nick", u"longnick", 128);
  EXPECT_EQ(Text(u"nick", 120), u"longnick");
  EXPECT_EQ(Text(u"nick", 6), u"(untouched)");
  // A refused read must neither shorten nor drop the kept text, so the larger read is repeated
  // after it.
  EXPECT_EQ(Text(u"nick", 120), u"longnick");
  // Each refused read is reported each time, kept or not.
  const std::string log = DataPath("errors.log");
  // Starts the log afresh, since the refused 6-byte read above may have written to it; its size
  // then measures one report, and a second equal report must exactly double it.
  std::filesystem::remove(log);
  Text(u"nosuchvalue");
  const auto once = std::filesystem::file_size(log);
  Text(u"nosuchvalue");
  EXPECT_EQ(std::filesystem::file_size(log), 2 * once);
}

}  // namespace

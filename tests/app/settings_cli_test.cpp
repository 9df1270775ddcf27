// zorby --set NAME=VALUE / --get NAME on the settings key.
#include "storage/settings_cli.h"

#include <regex>
#include <sstream>

#include "app_home_fixture.h"
#include "platform/entry.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Runs the settings command in-process and checks its three results: the returned status, the text
// on out and the text on err. The tests expect -1 when the arguments hold no settings command, 0
// on success, 1 when a known setting has no readable value and 2 for a refused command. Get goes
// through Run and returns what was printed, line break included. Both streams hold just the latest
// run, so a test must look at them before running another command.
class SettingsCliTest : public AppHomeTest {
 protected:
  int Run(std::vector<std::u16string> args) {
    out.str("");
    err.str("");
    return RunSettingsCommand(args, out, err);
  }
  std::string Get(const char16_t* name) {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot stand
    // in a function that returns a string.
    EXPECT_EQ(Run({u"--get", name}), 0) << err.str();
    return out.str();
  }

  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SettingsCliTest, ArgumentsWithoutASettingsCommandAreNotOurs) {
  EXPECT_EQ(Run({}), -1);
  EXPECT_EQ(Run({u"plain", u"--other"}), -1);
  EXPECT_FALSE(Exists(home / "config/registry.txt"));
}

TEST_F(SettingsCliTest, TheOptionsAreKnownToTheProcessEntry) {
  bool set = false;
  bool get = false;
  for (const ProgramOption& o : ProgramOptions()) {
    set = set || (o.name == "--set" && o.valueName == "NAME=VALUE");
    get = get || (o.name == "--get" && o.valueName == "NAME");
  }
  EXPECT_TRUE(set);
  EXPECT_TRUE(get);
}

TEST_F(SettingsCliTest, GetWorksOnAFreshHome) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"server", "0\n"},
      {u"splashscr", "1\n"},
      {u"whspmax", "2\n"},
      {u"fullname", "Larkspire Zorby v1.0\n"},
      {u"email", "zorby@localhost\n"},
      {u"bmpfile", "\n"},
      {u"kolory",
       "0x00D9E9FF,0x00000000,0x00D9FFF1,0x00000000,0x00000000,0x00000000,0x00D9F1FF,0x00800080,0x000000FF,"
       "0x0000FF00,0x0000FF00,0x0000FF00,0x0000FF00,0x00000000,0x0000FF00,0x00000000,0x00000080,0x000080FF,"
       "0x00FF00FF,0x0000FF00,0x0000FF00,0x00800000,0x00800000,0x0000FF00\n"},
  };
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(Get(name), value);
  }
  // The default nick is not one fixed text, so a pattern takes zorby1 to zorby999 and rejects
  // zorby0 or zorby012.
  EXPECT_TRUE(std::regex_match(Get(u"nick"), std::regex("zorby[1-9][0-9]{0,2}\n")));
  EXPECT_EQ(Get(u"logpath"), ToUtf8(InstallDir()) + "\n");
  EXPECT_EQ(Get(u"dictpath"), ToUtf8(InstallDir()) + "\n");
}

TEST_F(SettingsCliTest, SetThenGet) {
  struct Case {
    const char16_t* set;
    const char16_t* name;
    const char* shown;
  };
  // Hexadecimal input is shown in decimal (0x5 as 5), just the first '=' splits name from value,
  // and colours come back with eight digits (0xFF as 0x000000FF). DEBUG stored and debug read show
  // that case does not matter.
  const Case cases[] = {
      {u"reconnect=1", u"reconnect", "1\n"},
      {u"whspmax=0x5", u"whspmax", "5\n"},
      {u"bmpblend=4294967295", u"bmpblend", "4294967295\n"},
      {u"nick=Żaba", u"nick", "Żaba\n"},
      {u"partmsg=bye = now", u"partmsg", "bye = now\n"},
      {u"quitmsg=", u"quitmsg", "\n"},
      {u"kolory=0xFF,1", u"kolory", "0x000000FF,0x00000001\n"},
      {u"DEBUG=1", u"debug", "1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.set));
    ASSERT_EQ(Run({u"--set", c.set}), 0) << err.str();
    // Must come before Get, whose own run replaces the text in out.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Get(c.name), c.shown);
  }
}

TEST_F(SettingsCliTest, ASetValueIsWhatTheClientReads) {
  ASSERT_EQ(Run({u"--set", u"tstamps=1", u"--set=nick=someone", u"--get", u"tstamps"}), 0) << err.str();
  EXPECT_EQ(out.str(), "1\n");
  // Reloading first makes the reads below answer from the saved file, not from values still in
  // memory.
  ReloadRegistryForTests();
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 1u);
  std::u16string nick;
  RegCzytajMsg(u"nick", nick, 128);
  EXPECT_EQ(nick, u"someone");
}

TEST_F(SettingsCliTest, ABadCommandIsRefusedWithStatusTwoAndWritesNothing) {
  struct Case {
    std::vector<std::u16string> args;
    const char* message;
  };
  // The first case puts a valid --set before the bad one: the whole command must be refused, so
  // nick is not written either.
  const Case cases[] = {
      {{u"--set", u"nick=mine", u"--set", u"bogus=1"}, "unknown setting \"bogus\""},
      {{u"--get", u"nosuch"}, "unknown setting \"nosuch\""},
      {{u"--set", u"reconnect=yes"}, "reconnect takes a number"},
      {{u"--set", u"reconnect=-1"}, "reconnect takes a number"},
      {{u"--set", u"reconnect=99999999999"}, "reconnect takes a number"},
      {{u"--set", u"nick"}, "--set needs NAME=VALUE"},
      {{u"--get"}, "--get needs NAME"},
      {{u"--set", u"kolory=red"}, "kolory takes 1 to 24 colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_FALSE(Exists(home / "config/registry.txt"));
  }
}

TEST_F(SettingsCliTest, TwentyFiveColoursAreTooMany) {
  std::u16string list = u"kolory=1";
  for (int i = 0; i < 24; ++i) list += u",1";
  EXPECT_EQ(Run({u"--set", list}), 2);
}

TEST_F(SettingsCliTest, AValueThatIsNotSetGivesStatusOne) {
  // Run for its effect on a fresh home: the key and its dictpath value must exist before they can
  // be opened and deleted below.
  Get(u"server");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Larkspire\\Zorby\\", 0, 0, &key), 0);
  ASSERT_EQ(RegDeleteValue(key, u"dictpath"), 0);
  RegCloseKey(key);
  EXPECT_EQ(Run({u"--get", u"dictpath"}), 1);
  EXPECT_NE(err.str().find("dictpath cannot be read"), std::string::npos) << err.str();
}

}  // namespace

// The first start: the installation, every default with its type and size,
// and the one marker of an initialised store.
#include <regex>

#include "app_home_fixture.h"
#include "storage/config.h"
#include "storage/install.h"

using namespace platform;

namespace {

// The settings key. The damaged-store test spells the same path in the store's own file as
// [HKEY_LOCAL_MACHINE\SOFTWARE\Larkspire\Zorby], without the leading and trailing separators used
// here.
constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
constexpr char16_t kSounds[] = u"\\SOFTWARE\\Larkspire\\Zorby\\sounds\\";
constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

// Joins two bytes at a time, low byte first, into UTF-16 text and stops at the first zero unit, so
// padding after the text is dropped: 6F 00 70 00 00 00 gives "op". Text without a terminator is
// taken to the end of the data.
std::u16string TextOf(const std::vector<BYTE>& data) {
  std::u16string text;
  // Written as i + 1 < size because size - 1 would wrap round for empty data; an odd last byte is
  // left out.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

struct NumberDefault {
  const char16_t* name;
  DWORD value;
};

// Entries are looked up by name, so their order here is free. These 31, the 8 of kTexts and
// dictpath, nick, alternick, kolory and logpath make the 44 names of the order test; a new default
// belongs in both places.
const NumberDefault kNumbers[] = {
    {u"server", 0},      {u"short_jp", 0},       {u"show_adr", 0},  {u"rejoin", 0},       {u"reconnect", 0},
    {u"hideping", 0},    {u"skipmotd", 0},       {u"splashscr", 1}, {u"bmp", 0},          {u"bmpblend", 6},
    {u"snd_enable", 1},  {u"tstamps", 0},        {u"en_ignore", 0}, {u"en_hlights", 0},   {u"en_notify", 0},
    {u"not_whois", 0},   {u"logchan", 0},        {u"logpriv", 0},   {u"logstat", 0},      {u"debug", 0},
    {u"whsp_enable", 1}, {u"whspteach", 0},      {u"whspback", 0},  {u"whspmax", 2},      {u"whspnicks", 1},
    {u"mirc_colors", 1}, {u"notify_desktop", 1}, {u"backlog", 50},  {u"maxlines", 20000}, {u"autorejoin", 1},
    {u"sasl", 0},
};

// The byte count is the stored size, not the length of the text: "zorby@localhost" needs 30 bytes
// and a 2-byte terminator but is stored in 128.
struct TextDefault {
  const char16_t* name;
  const char16_t* text;
  std::size_t bytes;
};

const TextDefault kTexts[] = {
    {u"fullname", u"Larkspire Zorby v1.0", 128},
    {u"email", u"zorby@localhost", 128},
    {u"bmpfile", u"", 32},
    {u"partmsg", u"Larkspire Zorby v1.0", 128},
    {u"quitmsg", u"Larkspire Zorby v1.0", 128},
    {u"ignore", u"", 32},
    {u"hlights", u"", 32},
    {u"notify", u"", 32},
};

// Here the order does matter: the test walks this table and the enumerated values side by side. An
// event without a sound is still stored, as an empty text.
const std::pair<const char16_t*, const char16_t*> kSoundDefaults[] = {
    {u"join", u"join.wav"},
    {u"part", u"part.wav"},
    {u"query", u""},
    {u"invite", u""},
    {u"notice", u"notice.wav"},
    {u"highlight", u"highlight.wav"},
    {u"quit", u"quit.wav"},
    {u"ping", u"ping.wav"},
    {u"kick", u"kick.wav"},
    {u"op", u"op.wav"},
    {u"deop", u""},
    {u"voice", u""},
    {u"devoice", u""},
};

// Adds nothing to the fixture but a suite name. Each test calls RegTworzKlucz itself, which lets
// some of them prepare a store before the start.
class FirstStartTest : public AppHomeTest {};

TEST_F(FirstStartTest, EveryNumberDefaultIsADword) {
  RegTworzKlucz();
  for (const auto& d : kNumbers) {
    SCOPED_TRACE(ToUtf8(d.name));
    DWORD type = 0;
    std::vector<BYTE> data;
    // Reads the raw value first, because RegCzytajLONG returns just the number and would not show
    // a wrong type or size.
    ASSERT_TRUE(GetValue(kSettings, d.name, type, data));
    EXPECT_EQ(type, REG_DWORD);
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(RegCzytajLONG(d.name), d.value);
  }
}

TEST_F(FirstStartTest, EveryTextDefaultHasItsTextAndByteSize) {
  RegTworzKlucz();
  for (const auto& d : kTexts) {
    SCOPED_TRACE(ToUtf8(d.name));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(GetValue(kSettings, d.name, type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data.size(), d.bytes);
    // TextOf stops at the first zero, so this comparison says nothing about the bytes behind the
    // text; the loop below covers those.
    EXPECT_EQ(TextOf(data), d.text);
    // Zeros after the text up to the size.
    for (std::size_t i = std::char_traits<char16_t>::length(d.text) * 2; i < data.size(); ++i) {
      // For "zorby@localhost" this checks bytes 30 to 127, for an empty text bytes 0 to 31.
      ASSERT_EQ(data[i], 0) << i;
    }
  }
}

TEST_F(FirstStartTest, TheNicksAreZorbyAndANumberFrom1To250) {
  RegTworzKlucz();
  // regex_match has to match the whole nick, so a suffix after the digits fails as well.
  const std::regex pattern("zorby([0-9]+)");
  for (const char16_t* name : {u"nick", u"alternick"}) {
    SCOPED_TRACE(ToUtf8(name));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(GetValue(kSettings, name, type, data));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data.size(), 128u);
    const std::string nick = ToUtf8(TextOf(data));
    std::smatch m;
    // Must stop the test on failure: std::stoi below would throw on an empty group. The match
    // refers into nick, which therefore has to be a named string that outlives it.
    ASSERT_TRUE(std::regex_match(nick, m, pattern)) << nick;
    const int number = std::stoi(m[1]);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 250);
    // The range check alone would let "zorby07" through as 7.
    EXPECT_NE(m[1].str()[0], '0');
  }
}

TEST_F(FirstStartTest, ColoursAreTheDefaultSchemeIn96Bytes) {
  RegTworzKlucz();
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(GetValue(kSettings, u"kolory", type, data));
  EXPECT_EQ(type, REG_BINARY);
  // Guards the memcpy below, which reads exactly 96 bytes from the vector.
  ASSERT_EQ(data.size(), 96u);
  ColourTable defaults{};
  DomyslneKolory(defaults);
  ColourTable stored{};
  std::memcpy(stored.data(), data.data(), 96);
  EXPECT_EQ(stored, defaults);
  // Compares with literal bytes too, since the comparison above would still pass if the default
  // scheme and the stored one changed together.
  EXPECT_EQ(data[0], 0xFF);  // slot 0 0x00D9E9FF, little-endian
  EXPECT_EQ(data[1], 0xE9);
  EXPECT_EQ(data[2], 0xD9);
}

TEST_F(FirstStartTest, TheInstallationFolderIsTheDataFolderWithASeparator) {
  RegTworzKlucz();
  const std::u16string dir = InstallDir();
  EXPECT_EQ(RegCzytajInstallDir(), dir);
  EXPECT_EQ(RegCzytajDictPath(), dir);
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(GetValue(kApp, u"InstallDir", type, data));
  EXPECT_EQ(TextOf(data), dir);
  ASSERT_TRUE(GetValue(kSettings, u"logpath", type, data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(TextOf(data), dir);
  // The size is 128 bytes or what the path and its terminator need, whichever is more: 63
  // characters still give 128, 80 characters give 162.
  EXPECT_EQ(data.size(), std::max<std::size_t>(128, (dir.size() + 1) * 2));
}

TEST_F(FirstStartTest, TheSoundsSubkeyHasItsClassAndThirteenDefaultsInOrder) {
  RegTworzKlucz();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
  char16_t name[64];
  // Counted in characters, not bytes. The call replaces it with the length of the name, so it has
  // to be set again before the next use.
  DWORD nameChars = 64;
  char16_t keyClass[16];
  DWORD classChars = 16;
  // Index 0 is the first subkey. The class comes back through the same call, in a buffer with a
  // length of its own.
  ASSERT_EQ(RegEnumKeyEx(key, 0, name, &nameChars, nullptr, keyClass, &classChars, nullptr), 0);
  EXPECT_EQ(std::u16string(name), u"sounds");
  EXPECT_EQ(std::u16string(keyClass), u"aaa");
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSounds, 0, 0, &key), 0);
  DWORD index = 0;
  for (const auto& [event, file] : kSoundDefaults) {
    SCOPED_TRACE(ToUtf8(event));
    // The previous call left the length of the last name here; without the reset a longer name
    // would no longer fit.
    nameChars = 64;
    BYTE data[512];
    // Unlike nameChars this is in bytes, and after the call it is the size of the stored data,
    // which the vector below is built from.
    DWORD size = sizeof data;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValue(key, index++, name, &nameChars, nullptr, &type, data, &size), 0);
    EXPECT_EQ(std::u16string(name), event);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(TextOf(std::vector<BYTE>(data, data + size)), file);
  }
  nameChars = 64;
  // After the loop the index is 13, one past the last default, so this result shows that there is
  // no fourteenth value.
  EXPECT_EQ(RegEnumValue(key, index, name, &nameChars, nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_NO_MORE_ITEMS));
  RegCloseKey(key);
}

TEST_F(FirstStartTest, TheValuesAreWrittenInTheirOrderAndNothingElse) {
  RegTworzKlucz();
  const std::vector<std::u16string> expected = {
      u"dictpath",   u"server",    u"nick",        u"alternick",      u"fullname",   u"email",
      u"short_jp",   u"show_adr",  u"rejoin",      u"reconnect",      u"hideping",   u"skipmotd",
      u"splashscr",  u"kolory",    u"bmp",         u"bmpfile",        u"bmpblend",   u"snd_enable",
      u"tstamps",    u"partmsg",   u"quitmsg",     u"en_ignore",      u"en_hlights", u"en_notify",
      u"not_whois",  u"ignore",    u"hlights",     u"notify",         u"logchan",    u"logpriv",
      u"logstat",    u"logpath",   u"debug",       u"whsp_enable",    u"whspteach",  u"whspback",
      u"whspmax",    u"whspnicks", u"mirc_colors", u"notify_desktop", u"backlog",    u"maxlines",
      u"autorejoin", u"sasl",
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
  std::vector<std::u16string> names;
  // Has no upper bound of its own; the first result other than 0 ends it.
  for (DWORD i = 0;; ++i) {
    char16_t name[64];
    DWORD chars = 64;
    if (RegEnumValue(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != 0) break;
    // By now chars holds the length without the terminator.
    names.emplace_back(name, chars);
  }
  RegCloseKey(key);
  // Comparing whole vectors catches a missing name, an extra one and a changed order alike.
  EXPECT_EQ(names, expected);
}

TEST_F(FirstStartTest, TheDefaultsAreOnDiskAfterwards) {
  RegTworzKlucz();
  // Set before the reload so that a complaint about the file just written would be caught and fail
  // the last check.
  SetRegistryDiagnosticSink([this](const std::u16string& text) { storeReports.push_back(text); });
  ReloadRegistryForTests();
  EXPECT_EQ(RegCzytajLONG(u"whspmax"), 2u);
  std::u16string email;
  RegCzytajMsg(u"email", email, 128);
  EXPECT_EQ(email, u"zorby@localhost");
  EXPECT_TRUE(storeReports.empty());
}

TEST_F(FirstStartTest, AStoreWithServerIsLeftAlone) {
  SetText(kApp, u"InstallDir", InstallDir());
  // The presence of this value, not its number, marks the store as initialised. RegTworzKlucz then
  // fills in nothing, not even the missing values.
  SetDword(kSettings, u"server", 3);
  RegTworzKlucz();
  EXPECT_EQ(RegCzytajLONG(u"server"), 3u);
  EXPECT_EQ(RegCzytajLONG(u"splashscr"), kMissingNumber);
  EXPECT_FALSE(HasValue(kSettings, u"nick"));
  EXPECT_FALSE(HasKey(kSounds));
  // Sounds are then on (non-zero test) while reconnect stays off (test for 1).
  EXPECT_NE(RegCzytajLONG(u"snd_enable"), 0u);
  // Both reads return kMissingNumber, which is neither 0 nor 1. Changing that constant to either
  // would alter what an absent setting means here.
  EXPECT_NE(RegCzytajLONG(u"reconnect"), 1u);
}

TEST_F(FirstStartTest, ASecondStartKeepsTheUsersSettings) {
  RegTworzKlucz();
  RegZapiszMsg(u"nick", u"mine", 128);
  RegZapiszLONG(u"tstamps", 1);
  // The first call wrote "server", so this one finds an initialised store and keeps both changes.
  RegTworzKlucz();
  std::u16string nick;
  RegCzytajMsg(u"nick", nick, 128);
  EXPECT_EQ(nick, u"mine");
  EXPECT_EQ(RegCzytajLONG(u"tstamps"), 1u);
}

TEST_F(FirstStartTest, ASettingsKeyWithoutServerGetsEveryDefault) {
  SetText(kApp, u"InstallDir", InstallDir());
  // Creates the settings key without the marker. The whole set of defaults is then written, over
  // values that are already there: the nick is replaced, not kept.
  SetText(kSettings, u"nick", u"kept?");
  RegTworzKlucz();
  EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
  std::u16string nick;
  RegCzytajMsg(u"nick", nick, 128);
  EXPECT_NE(nick, u"kept?");
  EXPECT_TRUE(HasKey(kSounds));
}

TEST_F(FirstStartTest, AnInstallationWithoutSettingsKeyWritesNothing) {
  // With InstallDir present but no settings key, the start does not create the key. That differs
  // from the test above, where the key exists and only "server" is missing.
  SetText(kApp, u"InstallDir", InstallDir());
  RegTworzKlucz();
  EXPECT_FALSE(HasKey(kSettings));
  EXPECT_EQ(RegCzytajLONG(u"server"), kMissingNumber);
}

TEST_F(FirstStartTest, TheShippedFilesAreCopiedOnce) {
  RegTworzKlucz();
  const std::string source = std::string(ZORBY_SOURCE_DIR) + "/resources/";
  EXPECT_EQ(FileText(DataPath("servers.txt")), FileText(source + "servers.txt"));
  // Read and write for the owner, nothing for group and others.
  EXPECT_EQ(Mode(DataPath("servers.txt")), 0600u);
  for (const char* wav : {"join.wav", "part.wav", "notice.wav", "highlight.wav", "quit.wav", "ping.wav",
                          "kick.wav", "op.wav"}) {
    SCOPED_TRACE(wav);
    // The sounds lie in a subfolder of the source but directly in the data folder, while the help
    // page keeps its subfolder in both.
    EXPECT_EQ(FileText(DataPath(wav)), FileText(source + "sounds/" + wav));
  }
  EXPECT_EQ(FileText(DataPath("help/help.html")), FileText(source + "help/help.html"));

  // A later start never brings back what the user removed or changed.
  std::filesystem::remove(DataPath("join.wav"));
  // Emptied rather than removed, which shows that an existing file is not overwritten either.
  WriteFile(DataPath("servers.txt"), "");
  RegTworzKlucz();
  EXPECT_FALSE(Exists(DataPath("join.wav")));
  EXPECT_EQ(FileText(DataPath("servers.txt")), "");
}

TEST_F(FirstStartTest, TheShippedServerListHasTheLocalNetwork) {
  RegTworzKlucz();
  // Searches for the entry instead of comparing the file, so other servers may be listed too. The
  // tab before the line end belongs to the format.
  EXPECT_NE(FileText(DataPath("servers.txt")).find("Local\t127.0.0.1\t6667\t\r\n"), std::string::npos);
}

TEST_F(FirstStartTest, ADamagedStoreStartsWithDefaultsAndKeepsTheDamagedFile) {
  platform::ConfigDir();
  // The value breaks off inside its type name and goes on with a control character, so the line
  // cannot be read as a number.
  WriteFile(home / "config/registry.txt",
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire\\Zorby]\n\"server\"=dwo\x01\n");
  ReloadRegistryForTests();
  RegTworzKlucz();
  EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
  EXPECT_EQ(RegCzytajLONG(u"splashscr"), 1u);
  EXPECT_TRUE(Exists(home / "config/registry.txt.damaged"));
}

TEST_F(FirstStartTest, AnUnreadableStoreStillStartsAndIsNotOverwritten) {
  // A directory stands where the file should be. With an entry inside it, it can be neither read
  // as a file nor replaced by renaming a file over it.
  std::filesystem::create_directories(home / "config/registry.txt/keep");
  ReloadRegistryForTests();
  EXPECT_EQ(RegTworzKlucz(), 1);
  // Nothing could be saved: every setting reads as missing.
  EXPECT_EQ(RegCzytajLONG(u"server"), kMissingNumber);
  // Filled beforehand to show that RegCzytajMsg leaves the caller's text alone when the value is
  // missing.
  std::u16string nick = u"prepared";
  RegCzytajMsg(u"nick", nick, 128);
  EXPECT_EQ(nick, u"prepared");
  EXPECT_TRUE(std::filesystem::is_directory(home / "config/registry.txt/keep"));
}

class InstallationTest : public AppHomeTest {};

TEST_F(InstallationTest, ShippedFilesAreFoundInTheSourceTreeOfABuild) {
  const std::u16string dir = FindShippedFilesDir();
  // Has to stop the test, because back() on an empty string is undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), u'/');
  EXPECT_TRUE(Exists(ToUtf8(dir) + "servers.txt"));
  EXPECT_TRUE(Exists(ToUtf8(dir) + "sounds/join.wav"));
}

TEST_F(InstallationTest, AMissingShippedFileIsReportedAndTheRestCopied) {
  InstallWithDebug();
  TempDir share;
  std::filesystem::create_directories(share / "sounds");
  WriteFile(share / "servers.txt", "Local\t127.0.0.1\t6667\t\r\n");
  WriteFile(share / "sounds/join.wav", "RIFF");
  // The folder is passed with its final slash, the form in which FindShippedFilesDir returns it.
  CopyShippedFiles(FromUtf8(share.path()) + u"/", InstallDir());
  EXPECT_EQ(FileText(DataPath("servers.txt")), "Local\t127.0.0.1\t6667\t\r\n");
  EXPECT_EQ(FileText(DataPath("join.wav")), "RIFF");
  EXPECT_FALSE(Exists(DataPath("part.wav")));
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("CopyShippedFiles\t\tCopyFile sounds/part.wav : 2\t\t"), std::string::npos) << log;
  EXPECT_NE(log.find("CopyShippedFiles\t\tCopyFile help/help.html : 2\t\t"), std::string::npos) << log;
  // A file that was copied leaves no line in the log; only failures are written.
  EXPECT_EQ(log.find("join.wav"), std::string::npos) << log;
}

TEST_F(InstallationTest, NoShareFolderStillInstallsTheSettings) {
  InstallWithDebug();
  // An empty folder name does not end the copying silently: the missing file is still reported, in
  // the same form as above.
  CopyShippedFiles(u"", InstallDir());
  EXPECT_FALSE(Exists(DataPath("servers.txt")));
  EXPECT_NE(ErrorLog().find("CopyFile servers.txt : 2"), std::string::npos);
}

}  // namespace

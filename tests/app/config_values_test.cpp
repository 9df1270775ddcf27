// Reading and writing single settings, the colour table and the folders.
#include <functional>

#include "app_home_fixture.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

class ConfigValuesTest : public AppHomeTest {};

// Four ways to have no usable number give the same result: no key, no value, a text, and a number
// value with two bytes instead of four. Callers cannot tell them apart.
TEST_F(ConfigValuesTest, AMissingNumberReadsAsAllOnes) {
  EXPECT_EQ(RegCzytajLONG(u"reconnect"), 0xFFFFFFFFu);  // no settings key at all
  SetDword(kSettings, u"server", 0);
  EXPECT_EQ(RegCzytajLONG(u"reconnect"), 0xFFFFFFFFu);  // key, no value
  SetText(kSettings, u"reconnect", u"1");
  EXPECT_EQ(RegCzytajLONG(u"reconnect"), 0xFFFFFFFFu);  // not a number
  SetValue(kSettings, u"short", REG_DWORD, {1, 0});
  EXPECT_EQ(RegCzytajLONG(u"short"), 0xFFFFFFFFu);
}

// The largest number tried is 0xFFFFFFFE, since all ones would look like a missing value. "server"
// is stored first because writing a number needs the settings key to exist.
TEST_F(ConfigValuesTest, NumbersRoundTrip) {
  SetDword(kSettings, u"server", 0);
  for (DWORD v : {0u, 1u, 6u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
    RegZapiszLONG(u"bmpblend", v);
    EXPECT_EQ(RegCzytajLONG(u"bmpblend"), v);
  }
}

// The write is dropped without creating the key, so a stray setting cannot make a half-filled
// store.
TEST_F(ConfigValuesTest, NoNumberIsWrittenWithoutTheSettingsKey) {
  RegZapiszLONG(u"reconnect", 1);
  EXPECT_FALSE(HasKey(kSettings));
}

// "back.bmp" has 8 characters of two bytes each: the last one starts at byte 14 and the zeros fill
// bytes 16 to 31.
TEST_F(ConfigValuesTest, AStringIsWrittenWithItsByteSize) {
  SetDword(kSettings, u"server", 0);
  RegZapiszMsg(u"bmpfile", u"back.bmp", 32);
  DWORD type = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(GetValue(kSettings, u"bmpfile", type, data));
  EXPECT_EQ(type, REG_SZ);
  ASSERT_EQ(data.size(), 32u);
  EXPECT_EQ(data[0], 'b');
  EXPECT_EQ(data[14], 'p');
  for (std::size_t i = 16; i < 32; ++i) EXPECT_EQ(data[i], 0) << i;
}

// The size given to the writer is a minimum and not a limit. 100 characters and the terminator
// need 202 bytes, more than the 128 asked for, and nothing is cut.
TEST_F(ConfigValuesTest, AStringLongerThanItsSizeIsWrittenWhole) {
  SetDword(kSettings, u"server", 0);
  const std::u16string path(100, u'p');
  RegZapiszMsg(u"logpath", path, 128);
  std::u16string read;
  RegCzytajMsg(u"logpath", read, 1024);
  EXPECT_EQ(read, path);
}

TEST_F(ConfigValuesTest, AStringReadsUpToItsTerminator) {
  SetText(kSettings, u"nick", u"Żaba", 128);
  std::u16string nick = u"prepared";
  RegCzytajMsg(u"nick", nick, 128);
  EXPECT_EQ(nick, u"Żaba");
}

// What has to fit is the text with its terminator, not the stored size. Comparing the 128 stored
// bytes with the reader's 120 would lose the nick.
TEST_F(ConfigValuesTest, PaddingBeyondTheReadersSizeDoesNotHideAText) {
  // The first start writes "nick" with 128 bytes; the login reads it with 120.
  SetText(kSettings, u"nick", u"zorby42", 128);
  std::u16string nick;
  RegCzytajMsg(u"nick", nick, 120);
  EXPECT_EQ(nick, u"zorby42");
  // Exactly the characters and the terminator still fit.
  SetText(kSettings, u"nick", u"abc", 128);
  nick.clear();
  // Three characters and the terminator are four units of two bytes, exactly the 8 allowed.
  RegCzytajMsg(u"nick", nick, 8);
  EXPECT_EQ(nick, u"abc");
}

// Callers put a default into the buffer and may ignore the result, so a failed read returns 1 and
// must not touch the text. In the third case 64 bytes have room for 31 characters, and the nick
// has 40.
TEST_F(ConfigValuesTest, AFailedStringReadLeavesTheBufferAsPrepared) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    DWORD byteSize;
  };
  const Case cases[] = {
      {"no settings key", [] {}, 128},
      {"no value", [] { SetDword(kSettings, u"server", 0); }, 128},
      {"text larger than the buffer",
       [] { SetText(kSettings, u"nick", u"a nick longer than thirty-one characters", 128); }, 64},
      {"not a string", [] { SetDword(kSettings, u"nick", 5); }, 128},
      {"zero-byte buffer", [] { SetText(kSettings, u"nick", u"x"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before has stored, so that each starts from nothing.
    RegDeleteKey(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Larkspire");
    c.setUp();
    std::u16string buffer = u"prepared";
    EXPECT_EQ(RegCzytajMsg(u"nick", buffer, c.byteSize), 1);
    EXPECT_EQ(buffer, u"prepared");
  }
}

TEST_F(ConfigValuesTest, DefaultColoursAreTheSchemeOfTheOptionsPage) {
  const COLORREF expected[COLOUR_COUNT] = {
      0x00D9E9FF, 0x00000000, 0x00D9FFF1, 0x00000000, 0x00000000, 0x00000000, 0x00D9F1FF, 0x00800080,
      0x000000FF, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00, 0x00000000, 0x0000FF00, 0x00000000,
      0x00000080, 0x000080FF, 0x00FF00FF, 0x0000FF00, 0x0000FF00, 0x00800000, 0x00800000, 0x0000FF00,
  };
  ColourTable table;
  // A fill value that is no default colour exposes any slot the function leaves out.
  table.fill(0x12345678);
  EXPECT_EQ(DomyslneKolory(table), 1);
  for (int i = 0; i < COLOUR_COUNT; ++i) EXPECT_EQ(table[i], expected[i]) << "slot " << i;
}

// Each byte holds its own index, so a wrong offset or byte order shows at once: slot 23 is made of
// bytes 92 to 95, which are 0x5C to 0x5F.
TEST_F(ConfigValuesTest, ColoursReadFromTheStore) {
  std::vector<BYTE> data(96);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  SetValue(kSettings, u"kolory", REG_BINARY, data);
  ColourTable table{};
  RegCzytajKolory(table);
  EXPECT_EQ(table[0], 0x03020100u);
  EXPECT_EQ(table[23], 0x5F5E5D5Cu);
}

// Ten bytes fill two slots and half of the third, which keeps its upper bytes AABB from before.
// The caller therefore has to fill the table with defaults before reading.
TEST_F(ConfigValuesTest, AShortColourValueFillsOnlyTheLeadingSlots) {
  SetValue(kSettings, u"kolory", REG_BINARY, {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x00, 0x77, 0x88});
  ColourTable table;
  table.fill(0xAABBCCDD);
  RegCzytajKolory(table);
  EXPECT_EQ(table[0], 0x00332211u);
  EXPECT_EQ(table[1], 0x00665544u);
  EXPECT_EQ(table[2], 0xAABB8877u);  // its two low bytes only
  for (int i = 3; i < COLOUR_COUNT; ++i) EXPECT_EQ(table[i], 0xAABBCCDDu) << i;
}

// A value that is too large is refused as a whole; its first 96 bytes are not used either.
TEST_F(ConfigValuesTest, UnreadableColoursKeepTheTable) {
  ColourTable table;
  table.fill(0x00ABCDEF);
  RegCzytajKolory(table);  // no key
  SetValue(kSettings, u"kolory", REG_BINARY, std::vector<BYTE>(100, 1));
  RegCzytajKolory(table);  // larger than 96 bytes
  for (COLORREF c : table) EXPECT_EQ(c, 0x00ABCDEFu);
}

// A separator is added when the folder ends in neither kind of slash, so file names can be
// appended directly. The empty text becomes the root, and the path of 300 characters shows that
// long folders are not cut.
TEST_F(ConfigValuesTest, TheInstallationFolderEndsWithOneSeparator) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"/home/u/.local/share/zorby/", u"/home/u/.local/share/zorby/"},
      {u"/home/u/.local/share/zorby", u"/home/u/.local/share/zorby/"},
      {u"\\Program Files\\Zorby\\", u"\\Program Files\\Zorby\\"},
      {u"", u"/"},
      {u"/" + std::u16string(300, u'd'), u"/" + std::u16string(300, u'd') + u"/"},
  };
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(ToUtf8(stored));
    SetText(kApp, u"InstallDir", stored);
    SetText(kSettings, u"dictpath", stored);
    EXPECT_EQ(RegCzytajInstallDir(), read);
    EXPECT_EQ(RegCzytajDictPath(), read);
  }
}

TEST_F(ConfigValuesTest, AMissingInstallationFolderIsTheRoot) {
  EXPECT_EQ(RegCzytajInstallDir(), u"/");
  EXPECT_EQ(RegCzytajDictPath(), u"/");
}

}  // namespace

/*
 * Exercises the registry calls against a store kept in a text file: round trips of several value
 * types, buffer sizes, creation, deletion, enumeration and the file format itself. Tests work
 * through key handles, and ReloadRegistryForTests separates what reached the file from what was
 * merely in memory. Diagnostics collect in reports, which has to stay empty after a sound file is
 * loaded.
 */
#include <cstring>

#include "platform/textconv.h"
#include "registry_fixture.h"

using namespace platform;

namespace {

// Gives exactly size bytes, padded with zeros or cut off. Bytes(u"abc", 6) therefore has no
// terminator, while Bytes(u"zorby42", 128) is 14 bytes of text and 114 zeros.
std::vector<BYTE> Bytes(const std::u16string& text, std::size_t size) {
  std::vector<BYTE> data(size, 0);
  std::memcpy(data.data(), text.data(), std::min(size, text.size() * 2));
  return data;
}

// data holds the raw bytes including terminator and padding, because a reload has to return all of
// them and not just the text.
struct StoredValue {
  std::u16string name;
  DWORD type;
  std::vector<BYTE> data;
};

TEST_F(RegistryTest, EveryKindOfValueSurvivesAReload) {
  // Mixes characters that a quoted line must escape with a proper surrogate pair (D83D DE00) and a
  // lone low surrogate (DC00). The lone one has no valid UTF-8 form, so a plain conversion to
  // UTF-8 would lose it.
  const std::u16string awkward = {u'q', u'"', u'\\',  u'\n',  u'\r',  u'\t', 0x01,
                                  0x7F, u'ż', 0xD83D, 0xDE00, 0xDC00, u' '};
  // The sizes matter as much as the text: "noterminator" has no closing zero, "odd" ends in half a
  // code unit, and "short dword" has 2 bytes instead of 4. The store must keep such values as they
  // are rather than tidy them up.
  const std::vector<StoredValue> values = {
      {u"nick", REG_SZ, Bytes(u"zorby42", 128)},
      {u"fullname", REG_SZ, Bytes(u"Larkspire Zorby v1.0", 42)},
      {u"ignore", REG_SZ, Bytes(u"alice bob ", 2002)},
      {u"awkward \"name\"", REG_SZ, Bytes(awkward, (awkward.size() + 1) * 2)},
      {u"", REG_SZ, Bytes(u"default", 16)},
      {u"noterminator", REG_SZ, Bytes(u"abc", 6)},
      {u"odd", REG_SZ, {0x41, 0x00, 0x00}},
      {u"server", REG_DWORD, {0x2a, 0, 0, 0}},
      {u"short dword", REG_DWORD, {0x01, 0x02}},
      {u"kolory", REG_BINARY, {0xFF, 0xE9, 0xD9, 0x00, 0x00, 0x80}},
      {u"empty", REG_BINARY, {}},
      {u"multi", REG_MULTI_SZ, Bytes(u"a\0b\0", 10)},
  };
  HKEY key = Key(u"\\SOFTWARE\\Larkspire\\Zorby\\");
  for (const auto& v : values) {
    // The "empty" entry passes size 0 and a pointer that may be null, and this still has to
    // succeed.
    ASSERT_EQ(RegSetValueEx(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())),
              0)
        << ToUtf8(v.name);
  }
  RegCloseKey(key);
  ReloadRegistryForTests();
  // The path differs in case and lacks the outer backslashes used at creation, so the lookup has
  // to disregard both.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"software\\LARKSPIRE\\zorby", 0, 0, &key), 0);
  for (const auto& v : values) {
    // 99 is not a type in the table, so a query that leaves type untouched is noticed.
    DWORD type = 99;
    EXPECT_EQ(Get(key, v.name.c_str(), &type), v.data) << ToUtf8(v.name);
    EXPECT_EQ(type, v.type) << ToUtf8(v.name);
  }
  RegCloseKey(key);
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryTest, QueryHonoursTheCallersByteSize) {
  HKEY key = Key(u"SOFTWARE\\Test");
  ASSERT_EQ(SetText(key, u"nick", u"zorby7", 128), 0);
  // A null data pointer asks for size and type. The answer is the 128 bytes stored, not the 14
  // that "zorby7" and its terminator need.
  DWORD size = 0, type = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"nick", nullptr, &type, nullptr, &size), 0);
  EXPECT_EQ(size, 128u);
  EXPECT_EQ(type, REG_SZ);

  char16_t small[10];
  std::fill(std::begin(small), std::end(small), u'#');
  // These 20 bytes could hold the text, but the stored value has 128. The call fails and size
  // comes back as the amount needed, ready for a second try.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, u"nick", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 128u);
  for (char16_t c : small) EXPECT_EQ(c, u'#');  // the caller's text stays as prepared

  char16_t big[64] = {};
  size = sizeof big;
  // Value names ignore case, and the buffer of 64 characters is exactly the 128 bytes required.
  EXPECT_EQ(RegQueryValueEx(key, u"NICK", nullptr, nullptr, reinterpret_cast<BYTE*>(big), &size), 0);
  EXPECT_EQ(std::u16string(big), u"zorby7");

  size = sizeof big;
  EXPECT_EQ(RegQueryValueEx(key, u"missing", nullptr, &type, reinterpret_cast<BYTE*>(big), &size),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // A buffer without a size is refused, since its length is unknown. Leaving out both is a plain
  // existence check and succeeds.
  EXPECT_EQ(RegQueryValueEx(key, u"nick", nullptr, nullptr, reinterpret_cast<BYTE*>(big), nullptr),
            static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(RegQueryValueEx(key, u"nick", nullptr, nullptr, nullptr, nullptr), 0);
  RegCloseKey(key);
}

TEST_F(RegistryTest, CreateReportsNewThenExistingAndKeepsTheFirstClass) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char16_t soundsClass[] = u"aaa";
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Larkspire\\Zorby\\sounds\\", 0, soundsClass, 0,
                           0, nullptr, &key, &disposition),
            0);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  ReloadRegistryForTests();
  char16_t otherClass[] = u"bbb";
  // Creating a key that exists just opens it and keeps its first spelling and class, so the
  // enumeration below still finds "sounds" and "aaa" rather than "Sounds" and "bbb".
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby\\Sounds", 0, otherClass, 0, 0,
                           nullptr, &key, &disposition),
            0);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &key), 0);
  char16_t name[32], keyClass[32];
  // The counts go in as buffer sizes in characters, and the name's count comes back as its length
  // without the terminator.
  DWORD nameChars = 32, classChars = 32;
  ASSERT_EQ(RegEnumKeyEx(key, 0, name, &nameChars, nullptr, keyClass, &classChars, nullptr), 0);
  EXPECT_EQ(std::u16string(name), u"sounds");
  EXPECT_EQ(nameChars, 6u);
  EXPECT_EQ(std::u16string(keyClass), u"aaa");
  RegCloseKey(key);
}

TEST_F(RegistryTest, OpeningAMissingKeyFailsAndGivesNoHandle) {
  // Starts as a non-null dummy, so the later check proves that the failed open clears the handle.
  HKEY key = reinterpret_cast<HKEY>(&reports);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Apps\\Larkspire Zorby\\", 0, 0, &key),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(std::filesystem::exists(StorePath()));  // reading writes nothing
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  HKEY zorby = Key(u"SOFTWARE\\Larkspire\\Zorby");
  HKEY sounds = Key(u"SOFTWARE\\Larkspire\\Zorby\\sounds");
  ASSERT_EQ(SetDword(zorby, u"server", 0), 0);
  ASSERT_EQ(SetText(sounds, u"join", u"join.wav"), 0);
  EXPECT_EQ(RegDeleteValue(zorby, u"SERVER"), 0);
  EXPECT_EQ(RegDeleteValue(zorby, u"server"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire"), 0);  // with everything below
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire"),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // An empty subkey would mean the root itself, so the call is refused.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u""), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  // Handles of deleted keys fail cleanly.
  LONG code = 0;
  Get(sounds, u"join", nullptr, &code);
  EXPECT_EQ(code, static_cast<LONG>(ERROR_KEY_DELETED));
  EXPECT_EQ(SetDword(zorby, u"server", 1), static_cast<LONG>(ERROR_KEY_DELETED));
  // A handle outlives its deleted key and still has to be closed. That works once; closing zorby
  // again gives ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(sounds), 0);
  EXPECT_EQ(RegCloseKey(zorby), 0);
  EXPECT_EQ(RegCloseKey(zorby), static_cast<LONG>(ERROR_INVALID_HANDLE));
  ReloadRegistryForTests();
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire", 0, 0, &key),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // Deletion ends at the named key, so the parent SOFTWARE is still there after the reload.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, 0, &key), 0);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationWalksValuesInOrderAndStops) {
  HKEY key = Key(u"SOFTWARE\\Larkspire\\Zorby\\sounds");
  const std::u16string names[] = {u"join", u"part", u"query"};
  for (const auto& n : names) ASSERT_EQ(SetText(key, n.c_str(), n + u".wav"), 0);
  ASSERT_EQ(SetText(key, u"join", u"other.wav"), 0);  // rewriting keeps the place
  for (DWORD i = 0; i < 3; ++i) {
    char16_t name[16];
    DWORD chars = 16, type = 0, size = 0;
    ASSERT_EQ(RegEnumValue(key, i, name, &chars, nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(std::u16string(name), names[i]);
    EXPECT_EQ(type, REG_SZ);
  }
  char16_t name[16];
  DWORD chars = 16;
  // Index 3 is one past the last value; this code is how a caller's loop learns that it is done.
  EXPECT_EQ(RegEnumValue(key, 3, name, &chars, nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_NO_MORE_ITEMS));
  chars = 4;  // "join" needs 5 with its terminator
  EXPECT_EQ(RegEnumValue(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_MORE_DATA));
  // Values are not listed as subkeys, so the key enumeration ends at index 0 already.
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_NO_MORE_ITEMS));
  RegCloseKey(key);
}

TEST_F(RegistryTest, TheFileIsReadableText) {
  HKEY zorby = Key(u"SOFTWARE\\Larkspire\\Zorby");
  ASSERT_EQ(SetDword(zorby, u"server", 42), 0);
  ASSERT_EQ(SetText(zorby, u"nick", u"zorby7", 128), 0);
  ASSERT_EQ(SetText(zorby, u"partmsg", u"bye \"all\"\\"), 0);
  const BYTE colours[] = {0xFF, 0xE9, 0xD9, 0x00};
  ASSERT_EQ(RegSetValueEx(zorby, u"kolory", 0, REG_BINARY, colours, 4), 0);
  HKEY sounds = nullptr;
  char16_t aaa[] = u"aaa";
  ASSERT_EQ(RegCreateKeyEx(zorby, u"sounds", 0, aaa, 0, 0, nullptr, &sounds, nullptr), 0);
  ASSERT_EQ(SetText(sounds, u"join", u"join.wav"), 0);
  RegCloseKey(sounds);
  RegCloseKey(zorby);
  const std::string text = FileText(StorePath());
  // Parents come before children and values keep the order of writing. The dword 42 appears as
  // 0000002a. A size is written when it differs from text plus terminator: "nick" has 128 bytes
  // instead of 14, while "join" needs no number.
  const std::string expected =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire]\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire\\Zorby]\n"
      "\"server\"=dword:0000002a\n"
      "\"nick\"=sz(128):\"zorby7\"\n"
      "\"partmsg\"=sz:\"bye \\\"all\\\"\\\\\"\n"
      "\"kolory\"=hex:ff,e9,d9,00\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire\\Zorby\\sounds]\n"
      "class=\"aaa\"\n"
      "\"join\"=sz:\"join.wav\"\n";
  // Searching for the block instead of comparing the whole file leaves room for other lines around
  // it.
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(RegistryTest, EachHomeHasItsOwnStore) {
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"server", 3), 0);
  RegCloseKey(key);
  TempDir other;
  SetHomeDir(other.path());
  // The first home's key must not show through in the second, and going back has to find it with
  // its value intact.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Z", 0, 0, &key),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  SetHomeDir(home.path());
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Z", 0, 0, &key), 0);
  EXPECT_EQ(GetDword(key, u"server"), 3u);
  RegCloseKey(key);
}

}  // namespace

// The word-completion dictionary on disk: dict.dat byte for byte, learning,
// the order of completions, characters beyond ASCII, damaged files, appends
// cut short, the backup, and the dictionary's start-up.
#include "whisper/dictionary.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_home_fixture.h"
#include "app/mainwindow_fixture.h"

using namespace platform;

namespace {

// Checks the word dictionary both through its functions and through the raw bytes of dict.dat. A
// header of offsets, one slot for each first character, leads to nodes of five bytes: the offset
// of an alternative for the same position, then a character. The node that continues a word lies
// directly behind its predecessor, and character 0 ends the word. Learning appends a chain at the
// end of the file and then links it, which the tests on damage and on interrupted appends rely on.
// Expected images come from Header(), Node() and Chain(), and StoredWords() reads a file without
// the code under test.
constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";

// ---------------------------------------------------------------------------
// Byte images, built by hand.

std::string Le32(DWORD v) {
  // Lowest byte first: 1054 is 0x041E and gives 1E 04 00 00.
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// Five bytes: the offset of the next alternative, 0 for none, and the character.
std::string Node(DWORD next, unsigned char ch) {
  return Le32(next) + static_cast<char>(ch);
}

// A header with the given slots set, every other slot 0.
std::string Header(std::initializer_list<std::pair<int, DWORD>> slots = {}) {
  std::string h(kDictHeaderBytes, '\0');
  // Slot n lies at byte 4 * n, so '/' (0x2F, 47) is at byte 188. The string already has its full
  // length, and replacing four bytes by four keeps it.
  for (const auto& [slot, offset] : slots) h.replace(4 * slot, 4, Le32(offset));
  return h;
}

// One appended chain: a node per byte of text, then the end node.
std::string Chain(std::string_view text) {
  // The first character of a word is not part of the text, since the header slot stands for it:
  // "join" is slot 'j' and Chain("oin"), four nodes or 20 bytes.
  std::string out;
  for (char c : text) out += Node(0, static_cast<unsigned char>(c));
  return out + Node(0, 0);
}

DWORD DwordAt(const std::string& bytes, std::size_t at) {
  DWORD v = 0;
  // Built from the highest byte down. at() throws when the file is too short, so a missing header
  // cannot pass for zeros.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

// Every word a well-formed file stores, read straight from its bytes.
std::set<std::u16string> StoredWords(const std::string& bytes) {
  std::set<std::u16string> out;
  // Recursion goes down to the next character, the loop goes across the alternatives for the same
  // one.
  std::function<void(DWORD, const std::u16string&)> walk = [&](DWORD at, const std::u16string& word) {
    while (at != 0) {
      // Stored words have at most 250 characters, so 300 is reached just by a chain that has lost
      // its end.
      if (at < kDictHeaderBytes || at + kDictNodeBytes > bytes.size() || word.size() > 300) {
        ADD_FAILURE() << "malformed node at " << at;
        return;
      }
      const DWORD next = DwordAt(bytes, at);
      const auto ch = static_cast<unsigned char>(bytes[at + 4]);
      // An end node has no continuation, but its own next may still lead to longer words.
      if (ch == 0) {
        out.insert(word);
      } else {
        walk(at + kDictNodeBytes, word + static_cast<char16_t>(ch));
      }
      // New nodes are appended, so a sound next points forward. This also guarantees that the loop
      // ends.
      if (next != 0 && next <= at) {
        ADD_FAILURE() << "next points back at " << at;
        return;
      }
      at = next;
    }
  };
  for (DWORD slot = 0; slot < kDictHeaderSlots; ++slot) {
    // The slot number itself is the first character of the words below it.
    if (const DWORD at = DwordAt(bytes, 4 * slot)) walk(at, std::u16string(1, static_cast<char16_t>(slot)));
  }
  return out;
}

std::set<std::u16string> SeedWords() {
  std::set<std::u16string> out;
  const std::u16string_view line = kDictSeedLine;
  std::size_t start = 0;
  while (start < line.size()) {
    // After the last word find() gives npos, which min() turns into the end of the line; start
    // then lies past it and the loop ends.
    const std::size_t blank = std::min(line.find(u' ', start), line.size());
    out.emplace(line.substr(start, blank - start));
    start = blank + 1;
  }
  return out;
}

std::string Utf8(const std::u16string& s) {
  return platform::ToUtf8(s);
}

class DictionaryTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    // Failures go to errors.log, where LogCount() finds them.
    InstallWithDebug();
  }
  void TearDown() override {
    // The hook is global; one left behind would run in later tests.
    SetDictBeforeLinkHookForTests({});
    AppHomeTest::TearDown();
  }

  std::string DictPath() const { return DataPath("dict.dat"); }
  std::string Dict() const { return FileText(DictPath()); }
  void PutDict(const std::string& bytes) const { WriteFile(DictPath(), bytes); }
  // A dictionary that holds nothing: the header alone.
  void EmptyDict() const { PutDict(Header()); }

  static std::vector<std::u16string> Complete(std::u16string_view typed, int maximum) {
    CompletionList list;
    // An old row that a lookup must clear; if it stayed, each comparison with an expected list
    // would fail.
    list.words = {u"stale row"};
    const DictLookup result = DbLookup(list, typed, maximum, u"DbMonitorujSlowo");
    // No match, damage and a file that cannot be opened all come out as an empty list, so tests
    // that care about the reason read the log or call DbLookup() themselves.
    if (result != DictLookup::Matched) return {};
    return list.words;
  }

  int LogCount(std::string_view what) const {
    const std::string log = ErrorLog();
    int n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
};

// ---------------------------------------------------------------------------
// The file format.

TEST_F(DictionaryTest, TheWorkedExampleGivesItsBytes) {
  EmptyDict();
  DbDodajSlowo(u"/whois");
  EXPECT_EQ(Dict(), Header({{0x2F, 1024}}) + Chain("whois"));
  // "whois" takes five nodes and an end node, 30 bytes after the header of 1024.
  ASSERT_EQ(Dict().size(), 1054u);

  DbDodajSlowo(u"/whowas");
  const std::string bytes = Dict();
  ASSERT_EQ(bytes.size(), 1074u);
  // "/whowas" shares the nodes of 'w', 'h' and 'o'. The 'i' at 1024 + 3 * 5 = 1039 gets the new
  // chain at 1054 as its alternative, and its character stays 'i' (0x69).
  EXPECT_EQ(bytes.substr(1039, 5), std::string("\x1E\x04\x00\x00\x69", 5));
  // The slot keeps its offset 1024, since the shared part has not moved.
  EXPECT_EQ(bytes.substr(188, 4), std::string("\x00\x04\x00\x00", 4));
  EXPECT_EQ(bytes, Header({{0x2F, 1024}}) + Node(0, 'w') + Node(0, 'h') + Node(0, 'o') + Node(1054, 'i') +
                       Node(0, 's') + Node(0, 0) + Chain("was"));
  EXPECT_EQ(StoredWords(bytes), (std::set<std::u16string>{u"/whois", u"/whowas"}));
}

TEST_F(DictionaryTest, AShorterFormLinksOneEndNodeAfterTheLongerOne) {
  EmptyDict();
  DbDodajSlowo(u"join");
  const std::string before = Dict();
  ASSERT_EQ(before, Header({{'j', 1024}}) + Chain("oin"));
  DbDodajSlowo(u"jo");
  const std::string after = Dict();
  // "jo" needs no new letters: one end node at 1044 becomes the alternative to the 'i' at 1029.
  ASSERT_EQ(after.size(), before.size() + 5);
  EXPECT_EQ(after.substr(1029, 5), Node(1044, 'i'));  // the 'i' node now has an alternative
  EXPECT_EQ(after.substr(1044), Node(0, 0));
  EXPECT_EQ(after.substr(0, 1029), before.substr(0, 1029));
}

TEST_F(DictionaryTest, LearningAStoredWordChangesNothing) {
  EmptyDict();
  // The mix covers a shared start, a word that is the beginning of another, and a first character
  // of its own.
  DbDodajLinie(u"join jo /whois /whowas x1");
  const std::string before = Dict();
  for (const char16_t* word : {u"join", u"jo", u"/whois", u"/whowas", u"x1"}) {
    SCOPED_TRACE(Utf8(word));
    DbDodajSlowo(word);
    EXPECT_EQ(Dict(), before);
  }
}

TEST_F(DictionaryTest, AFreshDictionaryHoldsTheSeedWordsAndAStartUpAgainChangesNothing) {
  ASSERT_FALSE(Exists(DictPath()));
  EXPECT_EQ(std::u16string_view(kDictSeedLine).size(), 125u);
  ASSERT_EQ(SeedWords().size(), 20u);
  DbTworzSlownik(0);
  const std::string bytes = Dict();
  ASSERT_GE(bytes.size(), kDictHeaderBytes);
  EXPECT_EQ(StoredWords(bytes), SeedWords());
  // 1024 + 92 * 5 = 1484.
  EXPECT_EQ(bytes.size(), 1484u);  // the header and 92 nodes
  for (DWORD slot = 0; slot < kDictHeaderSlots; ++slot) {
    // The seed words all begin with '/', so one slot is in use.
    EXPECT_EQ(DwordAt(bytes, 4 * slot), slot == '/' ? 1024u : 0u) << "slot " << slot;
  }
  // Seeding goes through learning, which skips stored words, so a second start adds nothing.
  DbTworzSlownik(0);
  EXPECT_EQ(Dict(), bytes);
}

TEST_F(DictionaryTest, AnEmptyFileIsGivenItsHeaderAndAnUntouchedOneKeepsItsWords) {
  PutDict("");
  DbTworzSlownik(0);
  const std::string seeded = Dict();
  EXPECT_EQ(StoredWords(seeded), SeedWords());

  // Learning a word on its own gives an empty file its header as well, but no seed words.
  PutDict("");
  DbDodajSlowo(u"hello");
  EXPECT_EQ(Dict(), Header({{'h', 1024}}) + Chain("ello"));

  // Argument 0 keeps what is there and adds the seed words that are missing.
  DbTworzSlownik(0);
  std::set<std::u16string> expected = SeedWords();
  expected.insert(u"hello");
  EXPECT_EQ(StoredWords(Dict()), expected);
}

TEST_F(DictionaryTest, FlushLeavesOnlyTheSeedWords) {
  DbTworzSlownik(0);
  const std::string fresh = Dict();
  DbDodajLinie(u"hello /whatever /w");
  ASSERT_NE(Dict(), fresh);
  // Argument 1 starts over: learnt words go and the seed words are written afresh, to the same
  // bytes as at first.
  DbTworzSlownik(1);
  EXPECT_EQ(Dict(), fresh);
  EXPECT_TRUE(Complete(u"he", 5).empty());
  EXPECT_EQ(Complete(u"/w", 5), (std::vector<std::u16string>{u"/who", u"/whowas", u"/whois"}));
}

TEST_F(DictionaryTest, TheHeaderOperationsGiveTheBytesTransferred) {
  // 500 bytes fill 125 slots, 0 to 124, and leave the rest of the header unread.
  PutDict(std::string(500, '\x01'));
  HANDLE file = DictOpen(u"test", u"CreateFile");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DictHeader header{};
  EXPECT_EQ(DbCzytajNaglowek(file, header), 500u);
  EXPECT_EQ(header[124], 0x01010101u);
  EXPECT_EQ(header[125], 0u);  // beyond the short file
  header.fill(0);
  header[0x2F] = 0x01020304;
  // The read before has moved the file position, yet the header must land at byte 0 and bring the
  // file to its full length.
  EXPECT_EQ(DbZapiszNaglowek(file, header), kDictHeaderBytes);
  CloseHandle(file);
  EXPECT_EQ(Dict(), Header({{0x2F, 0x01020304}}));
}

// ---------------------------------------------------------------------------
// Learning lines.

TEST_F(DictionaryTest, ALineTeachesItsPiecesOfTwoOrMoreCharacters) {
  struct Case {
    const char16_t* line;
    std::set<std::u16string> words;
  };
  // A blank is the one separator: double blanks give empty pieces, which are skipped, and a tab
  // stays inside its word. Letters, digits and signs are kept as they are.
  const Case cases[] = {
      {u"a  bc def", {u"bc", u"def"}},
      {u"  lead trail  ", {u"lead", u"trail"}},
      {u"tab\there x", {u"tab\there"}},
      {u"#chan /Cmd 42! ??", {u"#chan", u"/Cmd", u"42!", u"??"}},
      {u"", {}},
      {u"q", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    EmptyDict();
    DbDodajLinie(c.line);
    EXPECT_EQ(StoredWords(Dict()), c.words);
  }
}

TEST_F(DictionaryTest, ALongWordIsStoredAsItsFirst250Characters) {
  std::u16string word;
  // The alphabet repeats, so a piece taken from the wrong place would differ from the first 250
  // characters.
  for (int i = 0; i < 300; ++i) word.push_back(static_cast<char16_t>(u'a' + i % 26));
  EmptyDict();
  DbDodajLinie(u"x " + word + u" y");
  // "x" and "y" are too short to be learnt, so the cut word stands alone.
  EXPECT_EQ(StoredWords(Dict()), (std::set<std::u16string>{word.substr(0, 250)}));

  // A single word past the limit is left out rather than cut.
  EmptyDict();
  DbDodajSlowo(word.substr(0, 251));
  EXPECT_EQ(Dict(), Header());
}

TEST_F(DictionaryTest, TeachingASentLineFollowsTheSetting) {
  struct Case {
    bool set;
    DWORD value;
    bool learns;
  };
  // Just a stored 0 turns learning off; other values and a missing one leave it on.
  for (const Case& c :
       {Case{true, 0, false}, Case{true, 1, true}, Case{true, 7, true}, Case{false, 0, true}}) {
    SCOPED_TRACE(c.set ? std::to_string(c.value) : "missing");
    EmptyDict();
    if (c.set) SetDword(kSettings, u"whspteach", c.value);
    TeachSentLine(u"/msg friend hello");
    // "/msg", "friend" and "hello".
    EXPECT_EQ(StoredWords(Dict()).size(), c.learns ? 3u : 0u);
    if (c.set) {
      HKEY key = nullptr;
      ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
      // Removed after each case, so that the last one really finds no value.
      RegDeleteValue(key, u"whspteach");
      RegCloseKey(key);
    }
  }
}

// ---------------------------------------------------------------------------
// The order of completions.

TEST_F(DictionaryTest, CompletionsOverTheSeedWordsComeInTheWalksOrder) {
  struct Case {
    const char16_t* typed;
    int maximum;
    std::vector<std::u16string> expected;
  };
  // Each completion found goes to the front of the list, and the walk stops when the maximum is
  // reached. For "/w" it finds "/whois", then "/whowas", then "/who": a maximum of 1 gives
  // "/whois", 2 puts "/whowas" before it, and 3 puts "/who" first. A small maximum therefore drops
  // the rows from the top of the full list.
  const Case cases[] = {
      {u"/w", 3, {u"/who", u"/whowas", u"/whois"}},
      {u"/w", 5, {u"/who", u"/whowas", u"/whois"}},
      {u"/w", 2, {u"/whowas", u"/whois"}},
      {u"/w", 1, {u"/whois"}},
      {u"/n", 2, {u"/nick", u"/names"}},
      {u"/n", 1, {u"/names"}},
      {u"/n", 5, {u"/notice", u"/nick", u"/names"}},
      {u"/q", 1, {u"/quit"}},
      {u"/q", 2, {u"/query", u"/quit"}},
      {u"/", 3, {u"/msg", u"/part", u"/join"}},
      {u"/who", 5, {u"/whowas", u"/whois"}},
      {u"/who", 1, {u"/whois"}},
      {u"/whois", 5, {}},
      {u"/x", 5, {}},
      {u"/w", 0, {}},
      {u"who", 5, {}},
  };
  DbTworzSlownik(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.typed) + " max " + std::to_string(c.maximum));
    EXPECT_EQ(Complete(c.typed, c.maximum), c.expected);
  }
}

TEST_F(DictionaryTest, TheTypedWordStoredFirstTakesNoPlaceButIsNeverOffered) {
  EmptyDict();
  DbDodajLinie(u"ab abc abd");
  EXPECT_TRUE(Complete(u"ab", 1).empty());
  EXPECT_EQ(Complete(u"ab", 2), (std::vector<std::u16string>{u"abd", u"abc"}));
  EXPECT_EQ(Complete(u"ab", 3), (std::vector<std::u16string>{u"abd", u"abc"}));
  // For "a" the word "ab" is a longer word like the others, and it comes last because it is found
  // first.
  EXPECT_EQ(Complete(u"a", 3), (std::vector<std::u16string>{u"abd", u"abc", u"ab"}));
}

TEST_F(DictionaryTest, TheNewestAlternativeComesFirst) {
  EmptyDict();
  DbDodajLinie(u"ka kb kc");
  EXPECT_EQ(Complete(u"k", 5), (std::vector<std::u16string>{u"kc", u"kb", u"ka"}));
  // The walk begins at the oldest alternative, so that one remains when there is room for one row.
  EXPECT_EQ(Complete(u"k", 1), (std::vector<std::u16string>{u"ka"}));
}

TEST_F(DictionaryTest, LetterCaseMakesTwoWords) {
  DbTworzSlownik(0);
  DbDodajSlowo(u"/Join");
  EXPECT_EQ(Complete(u"/J", 5), (std::vector<std::u16string>{u"/Join"}));
  // 'J' and 'j' are different bytes and so alternatives below the same '/'.
  EXPECT_EQ(Complete(u"/j", 5), (std::vector<std::u16string>{u"/join"}));
}

// Over many words, a large enough maximum lists every longer stored word that
// begins with the typed one, each once.
TEST_F(DictionaryTest, ALargeMaximumListsEveryLongerStoredWord) {
  EmptyDict();
  // A fixed start value gives the same words in each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::u16string line;
  for (int i = 0; i < 400; ++i) {
    const int length = 2 + static_cast<int>(next() % 6);
    // Four letters make many words share their beginnings, or come up twice.
    for (int j = 0; j < length; ++j) line.push_back(static_cast<char16_t>(u'a' + next() % 4));
    line.push_back(u' ');
  }
  DbDodajLinie(line);
  const std::set<std::u16string> stored = StoredWords(Dict());
  // Repeated words are stored once, so fewer than 400 are left; this guards against a test over
  // too few words.
  ASSERT_GT(stored.size(), 200u);
  for (const char16_t* typed : {u"a", u"ab", u"bca", u"dddd", u"c"}) {
    SCOPED_TRACE(Utf8(typed));
    const std::u16string_view t = typed;
    // A multiset, so that a word listed twice would make the comparison fail.
    std::multiset<std::u16string> expected;
    for (const std::u16string& w : stored) {
      if (w.size() > t.size() && w.starts_with(t)) expected.insert(w);
    }
    const std::vector<std::u16string> got = Complete(typed, kDictMaxCompletions);
    // One place is kept free for the typed word's own end node, so the maximum cannot have cut the
    // list.
    ASSERT_LT(expected.size() + 1, static_cast<std::size_t>(kDictMaxCompletions));
    EXPECT_EQ(std::multiset<std::u16string>(got.begin(), got.end()), expected);
    // The typed word's own end node can take a place without giving a word,
    // so only a typed word that is not stored fills every place it can.
    const bool typedStored = stored.count(std::u16string(t)) != 0;
    for (int maximum : {1, 2, 5}) {
      SCOPED_TRACE(maximum);
      const std::vector<std::u16string> few = Complete(typed, maximum);
      EXPECT_LE(few.size(), static_cast<std::size_t>(maximum));
      for (const std::u16string& w : few) EXPECT_EQ(expected.count(w), 1u) << Utf8(w);
      if (!typedStored) {
        EXPECT_EQ(few.size(), std::min<std::size_t>(expected.size(), static_cast<std::size_t>(maximum)));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Characters beyond ASCII.

TEST_F(DictionaryTest, LatinOneLettersAreStoredAsTheirByteAndCompleteAsThemselves) {
  EmptyDict();
  DbDodajLinie(u"café ÿes");
  // "caf" and its last letter fill 1024 to 1043, so the second chain starts at 1044. 0xFF is the
  // highest slot; taken as a signed char it would be -1.
  EXPECT_EQ(Dict(), Header({{'c', 1024}, {0xFF, 1044}}) + Chain("af\xE9") + Chain("es"));
  EXPECT_EQ(Complete(u"caf", 5), (std::vector<std::u16string>{u"café"}));
  EXPECT_EQ(Complete(u"ÿ", 5), (std::vector<std::u16string>{u"ÿes"}));
}

TEST_F(DictionaryTest, WordsWithCharactersTheFileCannotHoldAreNotLearnt) {
  // One byte per character cannot hold these. U+0100 would shrink to 0, which is the end mark, and
  // U+0105 to 5, which is another character. A real NUL is refused for the same reason as the
  // first.
  for (const std::u16string& word :
       {std::u16string(u"zażółć"), std::u16string(u"a\u0100b"), std::u16string(u"\u0105bc"),
        std::u16string(u"ab\0c", 4), std::u16string(u"\U0001F600x")}) {
    SCOPED_TRACE(Utf8(word));
    EmptyDict();
    DbDodajSlowo(word);
    DbDodajLinie(word + u" " + word);
    // Not even the letters before the bad one may be written, so the file is still the bare
    // header.
    EXPECT_EQ(Dict(), Header());
  }
}

TEST_F(DictionaryTest, ATypedCharacterBeyondLatinOneFindsNoCompletion) {
  EmptyDict();
  // Words whose bytes a character above U+00FF would collide with.
  DbDodajLinie(u"\u0005xy x\u0005yz");
  ASSERT_EQ(StoredWords(Dict()).size(), 2u);
  // Shows that the word can be found by its true character, so the empty results below are not due
  // to a missing word.
  ASSERT_EQ(Complete(u"\u0005", 5), (std::vector<std::u16string>{u"\u0005xy"}));
  // Cut down to a byte, U+0105 would be 5 and wrongly match the word above.
  EXPECT_TRUE(Complete(u"\u0105", 5).empty());
  EXPECT_TRUE(Complete(u"\u0105x", 5).empty());
  EXPECT_TRUE(Complete(u"x\u0105", 5).empty());
  EXPECT_EQ(Complete(u"x\u0005", 5), (std::vector<std::u16string>{u"x\u0005yz"}));
  // A typed NUL must not match an end node, whose character is 0.
  EXPECT_TRUE(Complete(std::u16string(u"x\0", 2), 5).empty());
}

// ---------------------------------------------------------------------------
// Damaged files.

struct DamagedImage {
  const char* name;
  std::string bytes;
  // The lookup has to run into the damage with this text.
  std::u16string typed;
  std::u16string learnt;  // a word whose learning meets the damage: the file stays as it is
};

// Each image is built to break one rule of the format, with a typed word whose lookup gets that
// far. An empty learnt word means that learning is not tried on it.
std::vector<DamagedImage> DamagedImages() {
  std::string manyAlternatives = Header({{'a', 1024}});
  // 300 alternatives for one position, the last one ending the list.
  for (DWORD i = 0; i < 300; ++i)
    manyAlternatives += Node(i < 299 ? 1024 + 10 * (i + 1) : 0, 'x') + Node(0, 0);
  std::string noEnd = Header({{'a', 1024}});
  // 300 letters without an end, more than the 250 a stored word can have.
  for (int i = 0; i < 300; ++i) noEnd += Node(0, 'b');
  // The newer alternative "az" is found before the older chain runs out of its block.
  std::string lateDamage = Header({{'a', 1024}}) + Node(1024 + 5 * 257, 'b');
  for (int i = 0; i < 256; ++i) lateDamage += Node(0, 'c');
  lateDamage += Chain("z");
  // Two of the loops: with slot 'a' at 1024, a node there whose next is 1024 leads to itself; in
  // the pair, 1024 leads to 1034 and 1034 back to 1024. In the doubled word, 'b' at 1024 is
  // followed by end nodes at 1029 and 1034, where one position may have a single end. In the node
  // cut short, just two of the five bytes at 1029 exist.
  return {
      {"a file shorter than its header", std::string(500, '\0'), u"ab", u"abc"},
      {"a slot into the header", Header({{'a', 16}}) + Chain("bc"), u"ab", u"abz"},
      {"a slot into the header, one character typed", Header({{'a', 16}}) + Chain("bc"), u"a", u""},
      {"a slot beyond the end", Header({{'a', 5000}}) + Chain("bc"), u"ab", u"abz"},
      {"a next to itself", Header({{'a', 1024}}) + Node(1024, 'x') + Node(0, 0), u"ab", u"abz"},
      {"a next back to an earlier chain",
       Header({{'a', 1024}}) + Node(1034, 'x') + Node(0, 0) + Node(1024, 'y') + Node(0, 0), u"ab", u"abz"},
      {"a next beyond the end", Header({{'a', 1024}}) + Node(99999, 'x') + Node(0, 0), u"ab", u"abz"},
      {"a node cut short", Header({{'a', 1024}}) + Node(0, 'b') + std::string(2, '\0'), u"ab", u"abc"},
      {"a chain without an end node", noEnd, u"ab", u""},
      {"damage met after a completion", lateDamage, u"a", u""},
      {"more alternatives than bytes", manyAlternatives, u"ab", u"abz"},
      {"the typed word stored twice",
       Header({{'a', 1024}}) + Node(0, 'b') + Node(1034, 0) + Node(1039, 0) + Chain("c"), u"ab", u""},
  };
}

TEST_F(DictionaryTest, ADamagedFileGivesNoCompletionAndIsLoggedOnce) {
  for (const DamagedImage& image : DamagedImages()) {
    SCOPED_TRACE(image.name);
    // Starts the counts again for each image.
    std::filesystem::remove(DataPath("errors.log"));
    PutDict(image.bytes);
    EXPECT_TRUE(Complete(image.typed, 5).empty());
    EXPECT_TRUE(Complete(image.typed, 1).empty());
    // Two lookups have met the damage, but one entry is written.
    EXPECT_EQ(LogCount("damaged at"), 1) << ErrorLog();
    // 13 is the system's code for invalid data.
    EXPECT_EQ(LogCount(" : 13\t\t"), 1);
    if (!image.learnt.empty()) {
      DbDodajSlowo(image.learnt);
      // A file with damage on the word's way must not be written to, or the new link could make it
      // worse.
      EXPECT_EQ(Dict(), image.bytes);
    }
    EXPECT_EQ(LogCount("damaged at"), image.learnt.empty() ? 1 : 2);
  }
}

TEST_F(DictionaryTest, DamageElsewhereLeavesTheSoundPartsWorking) {
  // Slot 'a' points past the end, while slot 'b' leads to a sound chain.
  PutDict(Header({{'a', 5000}, {'b', 1024}}) + Chain("cd"));
  EXPECT_EQ(Complete(u"b", 5), (std::vector<std::u16string>{u"bcd"}));
  DbDodajSlowo(u"bce");
  // StoredWords() would report the bad slot 'a', so the nodes are read behind a header that has
  // slot 'b' alone. "bce" shares the 'c', and slot 'b' is still 1024.
  EXPECT_EQ(StoredWords(Header({{'b', 1024}}) + Dict().substr(kDictHeaderBytes)),
            (std::set<std::u16string>{u"bcd", u"bce"}));
  // Damage counts when a walk meets it, and nothing here followed slot 'a'.
  EXPECT_EQ(LogCount("damaged at"), 0);
}

// ---------------------------------------------------------------------------
// Appends cut short: the chain is written before anything links to it.

struct CutAppend {
  const char* name;
  std::u16string word;
  std::size_t chainBytes;  // what the append writes before its link
};

// The two places a link can be written: a header slot or the next of an existing node. "qwerty"
// needs five letters and an end node below slot 'q'; "/joinx" adds 'x' and an end node after the
// seed word "/join".
const CutAppend kCutAppends[] = {
    {"under an empty slot", u"qwerty", 6 * kDictNodeBytes},
    {"as a new alternative", u"/joinx", 2 * kDictNodeBytes},
};

// Runs fn in a child process and returns how it ended (waitpid's status).
int InChild(const std::function<void()>& fn) {
  // The child works on its own copy of the memory, so hooks, signal settings and limits made in fn
  // do not touch the parent. What it writes to files stays.
  const pid_t pid = fork();
  if (pid == 0) {
    fn();
    // _exit() skips the exit handlers, which belong to the parent's test run.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(DictionaryTest, AProcessKilledBeforeTheLinkLeavesNoLinkToItsChain) {
  for (const CutAppend& cut : kCutAppends) {
    SCOPED_TRACE(cut.name);
    // Begins each case with the seed words alone, whatever the previous one left.
    DbTworzSlownik(1);
    const std::string before = Dict();
    const int status = InChild([&] {
      // The hook runs after the chain is written and before the link. SIGKILL cannot be caught, so
      // the process gets no chance to tidy up.
      SetDictBeforeLinkHookForTests([] { raise(SIGKILL); });
      DbDodajSlowo(cut.word);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    const std::string after = Dict();
    // The chain is there, in full, and nothing points at it.
    ASSERT_EQ(after.size(), before.size() + cut.chainBytes);
    // No old byte has changed, so neither a slot nor a next leads to the new chain.
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(after.size() - kDictNodeBytes), Node(0, 0));
    EXPECT_EQ(StoredWords(after), SeedWords());
    // The word without its last letter, which would offer the word if it were linked.
    const std::u16string typed = cut.word.substr(0, cut.word.size() - 1);
    EXPECT_TRUE(Complete(typed, 5).empty());

    // Learnt again, the word gets a chain of its own after the orphan.
    DbDodajSlowo(cut.word);
    std::set<std::u16string> expected = SeedWords();
    expected.insert(cut.word);
    EXPECT_EQ(StoredWords(Dict()), expected);
    // The orphan's bytes are not used again; the file grows by a second chain of the same length.
    EXPECT_EQ(Dict().size(), after.size() + cut.chainBytes);
    EXPECT_EQ(Complete(typed, 5), (std::vector<std::u16string>{cut.word}));
  }
}

TEST_F(DictionaryTest, AChainWriteThatFailsLinksNothing) {
  for (const CutAppend& cut : kCutAppends) {
    SCOPED_TRACE(cut.name);
    DbTworzSlownik(1);
    const std::string before = Dict();
    // The file may grow by 7 bytes only: the chain's write stops part way.
    const int status = InChild([&] {
      // By default this signal ends the process. Ignored, it lets the write fail with an error,
      // which is the case to test.
      signal(SIGXFSZ, SIG_IGN);
      // Seven bytes are one whole node and two bytes of the second, so the write stops inside a
      // node. The limit holds for each file the child writes, and the log stays well below it.
      rlimit limit{before.size() + 7, before.size() + 7};
      // A status of its own, so that a limit that could not be set is not taken for a good run.
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
      DbDodajSlowo(cut.word);
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string after = Dict();
    ASSERT_EQ(after.size(), before.size() + 7);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(StoredWords(after), SeedWords());
    EXPECT_EQ(LogCount("DbDodajFraze\t\tWriteFile"), 1);

    // The new chain starts after the seven stray bytes, which shows that chains need not lie at
    // multiples of five from the header.
    DbDodajSlowo(cut.word);
    std::set<std::u16string> expected = SeedWords();
    expected.insert(cut.word);
    EXPECT_EQ(StoredWords(Dict()), expected);
    // The entry is counted in each case, so the next one needs an empty log.
    std::filesystem::remove(DataPath("errors.log"));
  }
}

// ---------------------------------------------------------------------------
// The folder, the backup and failures.

TEST_F(DictionaryTest, TheFolderIsDictpathOrElseTheInstallationFolder) {
  const std::string other = home.path() + "/dictionaries";
  std::filesystem::create_directories(other);
  struct Case {
    const char* name;
    bool set;
    std::u16string value;
    std::string folder;
  };
  // The order matters: "dictpath" is not removed between cases, so the one without it comes first.
  const Case cases[] = {
      {"absent", false, u"", DataPath("")},
      {"empty", true, u"", DataPath("")},
      {"without a separator", true, platform::FromUtf8(other), other + "/"},
      {"with a separator", true, platform::FromUtf8(other) + u"/", other + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.set) SetText(kSettings, u"dictpath", c.value);
    // Both places are cleared, since a dictionary from the case before would hide that the new one
    // went elsewhere.
    std::filesystem::remove(DataPath("dict.dat"));
    std::filesystem::remove(other + "/dict.dat");
    DbTworzSlownik(0);
    EXPECT_EQ(StoredWords(FileText(c.folder + "dict.dat")), SeedWords());
    // The installation folder must stay empty when another folder is set.
    EXPECT_EQ(Exists(DataPath("dict.dat")), c.folder == DataPath(""));
  }
}

TEST_F(DictionaryTest, PreviousBringsBackTheBackupAndWithoutOneChangesNothing) {
  DbTworzSlownik(0);
  DbDodajSlowo(u"before");
  DbBackup();
  const std::string backup = Dict();
  EXPECT_EQ(FileText(DataPath("dict_old.dat")), backup);
  // Learnt after the backup, so it has to be gone once the backup is back.
  DbDodajSlowo(u"after");
  ASSERT_EQ(Complete(u"aft", 5), (std::vector<std::u16string>{u"after"}));
  DbRestore();
  EXPECT_EQ(Dict(), backup);
  EXPECT_TRUE(Complete(u"aft", 5).empty());
  EXPECT_EQ(Complete(u"bef", 5), (std::vector<std::u16string>{u"before"}));

  // With no backup the copy fails with code 2, file not found, and the present dictionary must
  // survive it.
  std::filesystem::remove(DataPath("dict_old.dat"));
  DbRestore();
  EXPECT_EQ(Dict(), backup);
  EXPECT_EQ(LogCount("DbCopy\t\tCopyFile : 2\t\t"), 1) << ErrorLog();
}

TEST_F(DictionaryTest, AFolderThatCannotHoldTheFileIsLoggedByEachOperation) {
  // A folder that does not exist, so opening fails with 3, path not found.
  SetText(kSettings, u"dictpath", platform::FromUtf8(home.path() + "/missing"));
  struct Case {
    const char* entry;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"DbDodajSlowo\t\tCreateFile : 3\t\t", [] { DbDodajSlowo(u"hello"); }},
      {"DbTworzSlownik\t\tCreateFile : 3\t\t", [] { DbTworzSlownik(1); }},
      {"DbTworzSlownik\t\tCreateFile2 : 3\t\t", [] { DbTworzSlownik(0); }},
      {"DbMonitorujSlowo\t\tCreateFile : 3\t\t",
       [] {
         CompletionList list;
         EXPECT_EQ(DbLookup(list, u"/w", 3, u"DbMonitorujSlowo"), DictLookup::NotOpened);
       }},
      {"DbCopy\t\tCopyFile : 3\t\t", [] { DbBackup(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::filesystem::remove(DataPath("errors.log"));
    c.run();
    EXPECT_EQ(LogCount(c.entry), 1) << ErrorLog();
    // One line end means one entry in all: a start that cannot open its file stops there and does
    // not report each seed word.
    EXPECT_EQ(LogCount("\r\n"), 1) << ErrorLog();
  }
  // None of the operations creates the folder to help itself.
  EXPECT_FALSE(Exists(home.path() + "/missing"));
}

// ---------------------------------------------------------------------------
// Start-up.

struct StartUpCase {
  const char* name;
  bool dictionaryBefore;  // a dict.dat with "hello" exists before the start
  int whspback;           // -1: no such value
  // Whether dict_old.dat is expected after the start.
  bool backedUp;
};

// GoogleTest prints this name for a parameter in place of its raw bytes.
void PrintTo(const StartUpCase& c, std::ostream* os) {
  *os << c.name;
}

// Test names may hold just letters, digits and underscores and must differ, which the names in the
// list below keep to.
std::string StartUpCaseName(const ::testing::TestParamInfo<StartUpCase>& test) {
  return test.param.name;
}

// Takes the main window's fixture, because the start-up belongs to the window and not to the
// dictionary functions.
class DictionaryStartUpTest : public MainWindowTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(DictionaryStartUpTest, TheMainWindowOpensTheDictionaryAndBacksItUpWhenAsked) {
  const StartUpCase& c = GetParam();
  if (c.whspback >= 0) {
    RegZapiszLONG(u"whspback", static_cast<DWORD>(c.whspback));
  } else {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
    // Removing the value tests the default, which a stored 0 or 1 would hide.
    RegDeleteValue(key, u"whspback");
    RegCloseKey(key);
  }
  std::set<std::u16string> expected = SeedWords();
  std::string before;
  if (c.dictionaryBefore) {
    // Learning alone creates the file without seed words, so what the start adds can be told
    // apart.
    DbDodajSlowo(u"hello");
    before = FileText(DataPath("dict.dat"));
    ASSERT_EQ(StoredWords(before), (std::set<std::u16string>{u"hello"}));
    expected.insert(u"hello");
  }
  Start();
  EXPECT_EQ(StoredWords(FileText(DataPath("dict.dat"))), expected);
  ASSERT_EQ(Exists(DataPath("dict_old.dat")), c.backedUp);
  if (c.backedUp) {
    // The backup equals the file as it was before the start, without seed words, so it must be
    // taken before the seeding.
    EXPECT_EQ(FileText(DataPath("dict_old.dat")), before);
  }
}

// A missing "whspback" backs up just like 1. The fresh case has no earlier dictionary and backups
// off.
INSTANTIATE_TEST_SUITE_P(Cases, DictionaryStartUpTest,
                         ::testing::Values(StartUpCase{"FreshByDefault", false, 0, false},
                                           StartUpCase{"BackupsOff", true, 0, false},
                                           StartUpCase{"BackupsOn", true, 1, true},
                                           StartUpCase{"BackupValueMissing", true, -1, true}),
                         StartUpCaseName);

}  // namespace

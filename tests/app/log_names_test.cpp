// Chat log file names: ordinary names as they are, unsafe characters
// escaped so that names never share a file and can be read back, and long
// names cut to the file system's limit with a hash.
#include "display/log_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/textconv.h"

namespace {

using platform::FromUtf8;
using platform::ToUtf8;

constexpr char16_t kDate[] = u"2006-05-17";
constexpr std::size_t kSuffixBytes = 15;  // ".2006-05-17.txt"

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads a safe name back, as anyone looking at the log folder would: each
// run of %XX is UTF-8 (lone surrogates as their own three bytes).
std::u16string ReadBack(std::u16string_view safe) {
  if (safe == u"%") return u"";
  std::u16string name;
  std::string bytes;
  auto flush = [&] {
    // The bytes of one character at a time: three bytes of a surrogate
    // would not survive a UTF-8 decoder.
    std::size_t at = 0;
    while (at < bytes.size()) {
      const unsigned char lead = static_cast<unsigned char>(bytes[at]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (n == 3 && lead == 0xED && static_cast<unsigned char>(bytes[at + 1]) >= 0xA0) {
        name += static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) |
                                      (bytes[at + 2] & 0x3F));
      } else {
        name += FromUtf8(bytes.substr(at, n));
      }
      at += n;
    }
    bytes.clear();
  };
  for (std::size_t i = 0; i < safe.size(); ++i) {
    if (safe[i] == u'%' && i + 2 < safe.size() && HexValue(safe[i + 1]) >= 0 && HexValue(safe[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(safe[i + 1]) * 16 + HexValue(safe[i + 2])));
      i += 2;
    } else {
      flush();
      name += safe[i];
    }
  }
  flush();
  return name;
}

struct Case {
  std::u16string name;
  std::u16string safe;
};

const Case kNames[] = {
    // Ordinary names: exactly as before.
    {u"#test", u"#test"},
    {u"&local", u"&local"},
    {u"alice", u"alice"},
    {u"john|away", u"john|away"},
    {u"[nick]^`{}-_", u"[nick]^`{}-_"},
    {u"#a.b", u"#a.b"},
    {u"#c++ :-)", u"#c++ :-)"},
    {u"#zażółć", u"#zażółć"},
    {u"#日本語", u"#日本語"},
    {u"#\U0001F600", u"#\U0001F600"},
    {u"Status", u"Status"},
    // Separators, the escape itself, dots beside dots.
    {u"#a/b", u"#a%2Fb"},
    {u"#a\\b", u"#a%5Cb"},
    {u"#100%", u"#100%25"},
    {u"#a%2Fb", u"#a%252Fb"},
    {u"..", u".%2E"},
    {u".", u"%2E"},
    {u"#end.", u"#end%2E"},
    {u"#x...y", u"#x.%2E%2Ey"},
    {u"../../etc/passwd", u".%2E%2F.%2E%2Fetc%2Fpasswd"},
    {u"", u"%"},
    // Control characters, C1 ones too, and lone surrogates.
    {u"#bell\u0007\r\n", u"#bell%07%0D%0A"},
    {std::u16string(u"#nul") + u'\0', u"#nul%00"},
    {u"#esc\u001B[2J", u"#esc%1B[2J"},
    {u"#del\u007F", u"#del%7F"},
    {u"#csi\u009B", u"#csi%C2%9B"},
    {u"#\xD800x", u"#%ED%A0%80x"},
    {u"#x\xDFFF", u"#x%ED%BF%BF"},
};

TEST(LogNames, SafeNamesAsATable) {
  for (const Case& c : kNames) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(SafeLogName(c.name), c.safe);
    EXPECT_EQ(LogFileName(c.name, kDate), c.safe + u"." + kDate + u".txt");
  }
}

TEST(LogNames, EveryNameReadsBackAndNoTwoShareAFile) {
  std::vector<std::u16string> names;
  for (const Case& c : kNames) names.push_back(c.name);
  // Names that once shared "#a_b" or "._", and names that look like escapes.
  for (const char16_t* n :
       {u"#a_b", u"._", u"_", u"%", u"%25", u"%2E", u"%~", u"#a%5Cb", u".%2E", u"#a..", u"#a.%"})
    names.push_back(n);
  std::set<std::u16string> files;
  for (const std::u16string& n : names) {
    SCOPED_TRACE(ToUtf8(n));
    const std::u16string safe = SafeLogName(n);
    EXPECT_EQ(ReadBack(safe), n);
    EXPECT_EQ(safe.find(u'/'), std::u16string::npos);
    EXPECT_EQ(safe.find(u'\\'), std::u16string::npos);
    const std::u16string file = LogFileName(n, kDate);
    EXPECT_EQ(file.find(u".."), std::u16string::npos);
    for (char16_t c : file) EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << int(c);
    EXPECT_TRUE(files.insert(file).second) << "shared: " << ToUtf8(file);
  }
}

std::size_t Bytes(const std::u16string& s) {
  return ToUtf8(s).size();
}

TEST(LogNames, LongNamesAreCutToTheLimitWithAHashOfTheWholeName) {
  const std::u16string date = kDate;
  const std::size_t room = kFileNameBytes - kSuffixBytes;
  // Exactly the room: kept whole; one byte more: cut.
  const std::u16string fits = u"#" + std::u16string(room - 1, u'a');
  EXPECT_EQ(LogFileName(fits, date), fits + u"." + date + u".txt");
  EXPECT_EQ(Bytes(LogFileName(fits, date)), kFileNameBytes);

  struct Long {
    const char* what;
    std::u16string name;
    std::u16string unit;  // what the kept start is made of, after "#"
  };
  const Long longs[] = {
      {"one byte over", fits + u"a", u"a"},
      {"300 characters", u"#" + std::u16string(299, u'a'), u"a"},
      {"two-byte characters",
       u"#" +
           [] {
             std::u16string s;
             for (int i = 0; i < 200; ++i) s += u"ż";
             return s;
           }(),
       u"ż"},
      {"four-byte characters",
       u"#" +
           [] {
             std::u16string s;
             for (int i = 0; i < 100; ++i) s += u"\U0001F600";
             return s;
           }(),
       u"\U0001F600"},
      {"escapes", u"#" + std::u16string(200, u'/'), u"%2F"},
  };
  std::set<std::u16string> files;
  for (const Long& l : longs) {
    SCOPED_TRACE(l.what);
    const std::u16string file = LogFileName(l.name, date);
    EXPECT_LE(Bytes(file), kFileNameBytes);
    EXPECT_GT(Bytes(file), kFileNameBytes - 4);  // as much as fits, within one character
    ASSERT_EQ(file.substr(file.size() - kSuffixBytes), u"." + date + u".txt");
    const std::size_t mark = file.find(kCutMark);
    ASSERT_NE(mark, std::u16string::npos);
    // Hex hash, then the suffix.
    EXPECT_EQ(file.size() - kSuffixBytes - mark, 2u + 16u);
    // The kept start: whole characters and whole escapes of the name's start.
    const std::u16string kept = file.substr(1, mark - 1);
    ASSERT_EQ(kept.size() % l.unit.size(), 0u);
    for (std::size_t i = 0; i < kept.size(); i += l.unit.size())
      EXPECT_EQ(kept.substr(i, l.unit.size()), l.unit);
    EXPECT_EQ(FromUtf8(ToUtf8(file)), file);  // no character split
    EXPECT_TRUE(files.insert(file).second);
  }
  // Long names alike up to their end still get files of their own.
  const std::u16string base = u"#" + std::u16string(400, u'x');
  std::set<std::u16string> cut;
  for (const char16_t* end : {u"1", u"2", u"3", u"", u"x"}) cut.insert(LogFileName(base + end, date));
  EXPECT_EQ(cut.size(), 5u);
  // And the same name, the same file.
  EXPECT_EQ(LogFileName(base, date), LogFileName(base, date));
}

}  // namespace

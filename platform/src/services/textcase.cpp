// Simple case mapping built once from a few range rules into two tables.
#include "platform/textcase.h"

#include <array>
#include <memory>

namespace platform {

namespace {

// Tells ApplyRule whether to map each unit of a range or every second one.
enum class Kind { Delta, Pairs };

// Pairs: from first to last, each unit at an even distance from first is a
// capital whose small letter follows it. Delta: capital + delta = small.
struct Rule {
  Kind kind;
  char16_t first;
  // Inclusive: the last unit is mapped too, if its distance from first allows it.
  char16_t last;
  int delta;
};

constexpr Rule D(char16_t first, char16_t last, int delta) {
  return {Kind::Delta, first, last, delta};
}
// P(0x0100, 0x012F) maps 0x0100 to 0x0101 and 0x0102 to 0x0103, while 0x0101 is skipped and keeps
// its own value.
constexpr Rule P(char16_t first, char16_t last) {
  return {Kind::Pairs, first, last, 1};
}
// A range of one unit. The delta may be negative: S(0x0178, 0x00FF) stores 255 - 376 = -121.
constexpr Rule S(char16_t capital, char16_t small) {
  return {Kind::Delta, capital, capital, small - capital};
}

// clang-format off
constexpr Rule kLowerRules[] = {
    // Basic Latin, Latin-1, Latin Extended-A.
    D(0x41, 0x5A, 32), D(0xC0, 0xD6, 32), D(0xD8, 0xDE, 32),
    P(0x0100, 0x012F), S(0x0130, 0x0069), P(0x0132, 0x0137), P(0x0139, 0x0148),
    P(0x014A, 0x0177), S(0x0178, 0x00FF), P(0x0179, 0x017E),
    // Latin Extended-B.
    S(0x0181, 0x0253), P(0x0182, 0x0185), S(0x0186, 0x0254), S(0x0187, 0x0188),
    S(0x0189, 0x0256), S(0x018A, 0x0257), S(0x018B, 0x018C), S(0x018E, 0x01DD),
    S(0x018F, 0x0259), S(0x0190, 0x025B), S(0x0191, 0x0192), S(0x0193, 0x0260),
    S(0x0194, 0x0263), S(0x0196, 0x0269), S(0x0197, 0x0268), S(0x0198, 0x0199),
    S(0x019C, 0x026F), S(0x019D, 0x0272), S(0x019F, 0x0275), P(0x01A0, 0x01A5),
    S(0x01A6, 0x0280), S(0x01A7, 0x01A8), S(0x01A9, 0x0283), S(0x01AC, 0x01AD),
    S(0x01AE, 0x0288), S(0x01AF, 0x01B0), S(0x01B1, 0x028A), S(0x01B2, 0x028B),
    S(0x01B3, 0x01B4), S(0x01B5, 0x01B6), S(0x01B7, 0x0292), S(0x01B8, 0x01B9),
    S(0x01BC, 0x01BD), S(0x01C4, 0x01C6), S(0x01C5, 0x01C6), S(0x01C7, 0x01C9),
    S(0x01C8, 0x01C9), S(0x01CA, 0x01CC), S(0x01CB, 0x01CC), P(0x01CD, 0x01DC),
    P(0x01DE, 0x01EF), S(0x01F1, 0x01F3), S(0x01F2, 0x01F3), S(0x01F4, 0x01F5),
    S(0x01F6, 0x0195), S(0x01F7, 0x01BF), P(0x01F8, 0x021F), S(0x0220, 0x019E),
    P(0x0222, 0x0233), S(0x023A, 0x2C65), S(0x023B, 0x023C), S(0x023D, 0x019A),
    S(0x023E, 0x2C66), S(0x0241, 0x0242), S(0x0243, 0x0180), S(0x0244, 0x0289),
    S(0x0245, 0x028C), P(0x0246, 0x024F),
    // Greek and Coptic.
    P(0x0370, 0x0373), S(0x0376, 0x0377), S(0x037F, 0x03F3), S(0x0386, 0x03AC),
    D(0x0388, 0x038A, 37), S(0x038C, 0x03CC), D(0x038E, 0x038F, 63),
    D(0x0391, 0x03A1, 32), D(0x03A3, 0x03AB, 32), S(0x03CF, 0x03D7), P(0x03D8, 0x03EF),
    S(0x03F4, 0x03B8), S(0x03F7, 0x03F8), S(0x03F9, 0x03F2), S(0x03FA, 0x03FB),
    D(0x03FD, 0x03FF, -130),
    // Cyrillic, Armenian, Georgian.
    D(0x0400, 0x040F, 80), D(0x0410, 0x042F, 32), P(0x0460, 0x0481), P(0x048A, 0x04BF),
    S(0x04C0, 0x04CF), P(0x04C1, 0x04CE), P(0x04D0, 0x052F), D(0x0531, 0x0556, 48),
    D(0x10A0, 0x10C5, 0x2D00 - 0x10A0),
    // Latin Extended Additional, Greek Extended.
    P(0x1E00, 0x1E95), S(0x1E9E, 0x00DF), P(0x1EA0, 0x1EFF),
    D(0x1F08, 0x1F0F, -8), D(0x1F18, 0x1F1D, -8), D(0x1F28, 0x1F2F, -8), D(0x1F38, 0x1F3F, -8),
    D(0x1F48, 0x1F4D, -8), S(0x1F59, 0x1F51), S(0x1F5B, 0x1F53), S(0x1F5D, 0x1F55),
    S(0x1F5F, 0x1F57), D(0x1F68, 0x1F6F, -8), D(0x1F88, 0x1F8F, -8), D(0x1F98, 0x1F9F, -8),
    D(0x1FA8, 0x1FAF, -8), D(0x1FB8, 0x1FB9, -8), D(0x1FBA, 0x1FBB, -74), S(0x1FBC, 0x1FB3),
    D(0x1FC8, 0x1FCB, -86), S(0x1FCC, 0x1FC3), D(0x1FD8, 0x1FD9, -8), D(0x1FDA, 0x1FDB, -100),
    D(0x1FE8, 0x1FE9, -8), D(0x1FEA, 0x1FEB, -112), S(0x1FEC, 0x1FE5), D(0x1FF8, 0x1FF9, -128),
    D(0x1FFA, 0x1FFB, -126), S(0x1FFC, 0x1FF3),
    // Letterlike symbols, number forms, enclosed letters, Glagolitic, full width.
    S(0x2126, 0x03C9), S(0x212A, 0x006B), S(0x212B, 0x00E5), S(0x2132, 0x214E),
    D(0x2160, 0x216F, 16), S(0x2183, 0x2184), D(0x24B6, 0x24CF, 26), D(0x2C00, 0x2C2E, 48),
    D(0xFF21, 0xFF3A, 32),
};
// clang-format on

// Small letters whose capital is not found by reversing the rules above.
struct Pair {
  char16_t small;
  char16_t capital;
};
// clang-format off
constexpr Pair kUpperExtras[] = {
    {0x00B5, 0x039C}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x01C5, 0x01C4}, {0x01C8, 0x01C7},
    {0x01CB, 0x01CA}, {0x01F2, 0x01F1}, {0x03C2, 0x03A3}, {0x03D0, 0x0392}, {0x03D1, 0x0398},
    {0x03D5, 0x03A6}, {0x03D6, 0x03A0}, {0x03F0, 0x039A}, {0x03F1, 0x03A1}, {0x03F5, 0x0395},
    {0x1E9B, 0x1E60}, {0x1FBE, 0x0399},
};
// clang-format on

struct Tables {
  // Each table has an entry for every 16-bit unit, so a lookup by char16_t needs no range check.
  // Together they take 256 KiB.
  std::array<char16_t, 0x10000> lower;
  std::array<char16_t, 0x10000> upper;
};

// The counter is wider than char16_t, so the loop would end even with last at 0xFFFF. With D(0x41,
// 0x5A, 32), 0x41 is stored as 0x61.
void ApplyRule(const Rule& r, std::array<char16_t, 0x10000>& lower) {
  for (unsigned c = r.first; c <= r.last; ++c) {
    if (r.kind == Kind::Pairs && (c - r.first) % 2 != 0) continue;
    lower[c] = static_cast<char16_t>(static_cast<int>(c) + r.delta);
  }
}

// The order of the steps matters: identity first, then the lower-case rules, then the upper table
// as their inverse, and last the extras that the inverse cannot give.
std::unique_ptr<Tables> BuildTables() {
  auto t = std::make_unique<Tables>();
  // Units without a rule, such as digits and surrogates, map to themselves.
  for (unsigned c = 0; c < 0x10000; ++c) t->lower[c] = t->upper[c] = static_cast<char16_t>(c);
  for (const Rule& r : kLowerRules) ApplyRule(r, t->lower);
  // The first capital (lowest unit) of each small letter is its capital;
  // the capital sharp s stays a lower-case-only mapping.
  std::array<bool, 0x10000> taken{};
  // Going upwards lets the lowest capital win: 0x004B claims 0x006B before 0x212A, which has the
  // same small letter, is reached. Likewise 0x01C6 gets 0x01C4 and not 0x01C5.
  for (unsigned c = 0; c < 0x10000; ++c) {
    const char16_t small = t->lower[c];
    // A unit that is its own small letter is no capital and must not claim an entry.
    if (small == c || c == 0x1E9E || taken[small]) continue;
    t->upper[small] = static_cast<char16_t>(c);
    taken[small] = true;
  }
  // These go into the upper table alone. Several small letters may share a capital: 0x03C2 and
  // 0x03C3 both give 0x03A3, whose small letter remains 0x03C3.
  for (const Pair& p : kUpperExtras) t->upper[p.small] = p.capital;
  return t;
}

// The first call builds the tables; a local static makes other threads wait until they are
// complete. They are not changed afterwards.
const Tables& CaseTables() {
  static const std::unique_ptr<Tables> tables = BuildTables();
  return *tables;
}

// Both spellings of a letter fold to one unit: small(capital(c)).
char16_t Fold(const Tables& t, char16_t c) {
  // Lowering alone would keep variants apart. 0x03C2 goes to 0x03A3 and then 0x03C3, the same as
  // 0x03C3 itself; 0x212A has no other capital and is lowered to 0x006B, so it equals k.
  return t.lower[t.upper[c]];
}

// Orders by the value of the folded units, not by any language's rules. As letters fold to small
// ones, an underscore (0x5F) sorts before A, which counts as 0x61.
int CompareFolded(const char16_t* a, std::size_t na, const char16_t* b, std::size_t nb) {
  const Tables& t = CaseTables();
  const std::size_t n = na < nb ? na : nb;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t fa = Fold(t, a[i]);
    const char16_t fb = Fold(t, b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // All shared units are equal here, so a proper prefix sorts before the longer text.
  if (na == nb) return 0;
  return na < nb ? -1 : 1;
}

// Null counts as empty. At most max units are looked at, so a text at least that long needs no
// terminator.
std::size_t Length(const char16_t* s, std::size_t max) {
  std::size_t n = 0;
  if (s == nullptr) return 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

}  // namespace

char16_t ToLower16(char16_t c) {
  return CaseTables().lower[c];
}
char16_t ToUpper16(char16_t c) {
  return CaseTables().upper[c];
}

// One unit goes in and one comes out, so the length never changes; ToUpper16 thus leaves 0x00DF as
// it is instead of writing two letters.
std::u16string ToLower16(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToLower16(c);
  return out;
}

std::u16string ToUpper16(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToUpper16(c);
  return out;
}

// The views carry their lengths, so zero units inside them are compared like others, whereas
// wcsicmp16 stops at the first one.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  return CompareFolded(a.data(), a.size(), b.data(), b.size());
}

// A null pointer compares equal to an empty text and before any other.
int wcsicmp16(const char16_t* a, const char16_t* b) {
  const std::size_t kUnbounded = static_cast<std::size_t>(-1);
  return CompareFolded(a ? a : u"", Length(a, kUnbounded), b ? b : u"", Length(b, kUnbounded));
}

// With maxChars 3, "ABCx" and "abcY" are equal; with 0, everything is.
int wcsnicmp16(const char16_t* a, const char16_t* b, std::size_t maxChars) {
  return CompareFolded(a ? a : u"", Length(a, maxChars), b ? b : u"", Length(b, maxChars));
}

}  // namespace platform

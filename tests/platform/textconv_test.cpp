/*
 * Exercises conversion between UTF-8 and UTF-16 at two levels: the FromUtf8, ToUtf8 and
 * Utf8StreamDecoder interface, and the Windows-style WideCharToMultiByte and MultiByteToWideChar.
 * The stream tests cut the same bytes in different places and require the joined output to equal
 * the one-shot text, so an unfinished sequence has to survive from one Feed to the next until
 * Flush gives it up. Bytes that form no valid UTF-8 are expected as CP1252 characters, while an
 * unpaired surrogate going the other way becomes U+FFFD. The Windows-style tests check returned
 * counts, last-error codes and that memory beyond the given size keeps its filler.
 */
#include "platform/textconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "platform/error.h"

using namespace platform;

namespace {

// "zażółć €, 𝄞 and 日本" in UTF-8: 2-, 3- and 4-byte sequences.
const std::string kMixed =
    "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC, \xF0\x9D\x84\x9E and \xE6\x97\xA5\xE6\x9C\xAC";
// The clef lies above U+FFFF, so it takes two char16_t units here and four bytes in kMixed.
const std::u16string kMixed16 = u"zażółć €, \U0001D11E and 日本";

TEST(Utf8StreamDecoder, SplitAtEveryByteGivesTheSameText) {
  // Both ends are included: at cut 0 the first piece is empty, at cut size() the second one is.
  for (std::size_t cut = 0; cut <= kMixed.size(); ++cut) {
    Utf8StreamDecoder d;
    std::u16string text = d.Feed(kMixed.data(), cut);
    text += d.Feed(kMixed.data() + cut, kMixed.size() - cut);
    // The text ends on a complete sequence, so nothing may be left over and no Flush is needed
    // before comparing.
    EXPECT_FALSE(d.HasPending()) << "cut " << cut;
    EXPECT_EQ(text, kMixed16) << "cut " << cut;
  }
}

TEST(Utf8StreamDecoder, ByteByByteGivesTheSameText) {
  Utf8StreamDecoder d;
  std::u16string text;
  for (char c : kMixed) text += d.Feed(&c, 1);
  EXPECT_EQ(text, kMixed16);
}

TEST(Utf8StreamDecoder, RandomPiecesOfMixedBytesMatchOneShotDecoding) {
  // Valid UTF-8, stray continuation bytes, cut sequences and Latin-1 text.
  std::mt19937 rng(7);
  // Neighbouring entries can join into something valid: "\xE2\x82" followed by "\x80" is the
  // three-byte form of U+2080. The expected text therefore comes from decoding the whole string,
  // not from adding up entries.
  const std::string alphabet[] = {"a",        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xE9",
                                  "\xE2\x82", "\xF0\x9F", "\xC0\xAF",     "\xED\xA0\x80",     "\xFF"};
  // The generator starts from a fixed seed, so the round number in a failure message leads back to
  // the same bytes.
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < 20; ++i) bytes += alphabet[rng() % std::size(alphabet)];
    const std::u16string whole = FromUtf8(bytes);
    Utf8StreamDecoder d;
    std::u16string pieces;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      // Pieces are 1 to 5 bytes long, both shorter and longer than a four-byte sequence, and the
      // last is clipped to what remains.
      const std::size_t n = std::min<std::size_t>(1 + rng() % 5, bytes.size() - pos);
      pieces += d.Feed(bytes.data() + pos, n);
      pos += n;
    }
    // The string may end in a cut sequence, which Feed holds back; without Flush those characters
    // would be missing from pieces.
    pieces += d.Flush();
    ASSERT_EQ(pieces, whole) << "round " << round;
  }
}

TEST(Utf8StreamDecoder, FlushReadsAnUnfinishedSequenceAsCp1252) {
  Utf8StreamDecoder d;
  // The four bytes are o, k, E2 and 82. The last two could still begin a three-byte character, so
  // only "ok" comes out; Flush then reads them singly, E2 as U+00E2 and 82 as U+201A.
  EXPECT_EQ(d.Feed("ok\xE2\x82", 4), u"ok");
  EXPECT_TRUE(d.HasPending());
  EXPECT_EQ(d.Flush(), u"\u00E2\u201A");
  EXPECT_FALSE(d.HasPending());
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits. Because
// bytes is built from a plain literal, it would stop at an embedded NUL.
struct InvalidCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

class InvalidBytes : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidBytes, AreReadAsCp1252) {
  EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().text);
  Utf8StreamDecoder d;
  std::u16string text = d.Feed(GetParam().bytes);
  text += d.Flush();
  EXPECT_EQ(text, GetParam().text);
}

// The five bytes CP1252 leaves undefined keep their own value, as 81 gives U+0081. A rejected
// sequence is read byte by byte: E0 80 AF gives U+00E0, U+20AC, U+00AF. Decoding then picks up
// again at the next valid sequence, as validAfterStray shows.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidBytes,
    ::testing::Values(
        InvalidCase{"euro", "\x80", u"\u20AC"}, InvalidCase{"undefined81", "\x81", u"\u0081"},
        InvalidCase{"undefined8D", "\x8D", u"\u008D"}, InvalidCase{"undefined8F", "\x8F", u"\u008F"},
        InvalidCase{"undefined90", "\x90", u"\u0090"}, InvalidCase{"undefined9D", "\x9D", u"\u009D"},
        InvalidCase{"quotes", "\x93hi\x94", u"\u201Chi\u201D"},
        InvalidCase{"ydiaeresis9F", "\x9F", u"\u0178"}, InvalidCase{"latin1Word", "caf\xE9", u"caf\u00E9"},
        InvalidCase{"overlongSlash", "\xC0\xAF", u"\u00C0\u00AF"},
        InvalidCase{"overlong3", "\xE0\x80\xAF", u"\u00E0\u20AC\u00AF"},
        InvalidCase{"surrogateInUtf8", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        InvalidCase{"above10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
        InvalidCase{"leadF5", "\xF5", u"\u00F5"}, InvalidCase{"cutThenAscii", "\xE2\x82x", u"\u00E2\u201Ax"},
        InvalidCase{"validAfterStray", "\x80\xC3\xA9", u"\u20AC\u00E9"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ToUtf8, RoundTripsSurrogatePairsAndReplacesUnpairedOnes) {
  EXPECT_EQ(ToUtf8(kMixed16), kMixed);
  EXPECT_EQ(FromUtf8(ToUtf8(kMixed16)), kMixed16);
  const std::u16string lone = {u'a', 0xD800, u'b', 0xDC00};
  // The expected literal is split before b because b is a hex digit and would otherwise be taken
  // into the \xBD escape.
  EXPECT_EQ(ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  const std::u16string highAtEnd = {u'x', 0xD83D};
  EXPECT_EQ(ToUtf8(highAtEnd), "x\xEF\xBF\xBD");
}

TEST(WideCharToMultiByte, ZeroSizeAsksForTheSizeIncludingTheTerminator) {
  // Length -1 means up to and including the terminator: 3 bytes for the euro, 1 for the digit, 1
  // for the NUL. With an explicit length of 2 no terminator is counted, which leaves 4.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC1", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC1", 2, nullptr, 0, nullptr, nullptr), 4);
}

TEST(WideCharToMultiByte, TooSmallFailsWithoutWritingPastTheBuffer) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  SetLastError(0);
  // The full result needs 3 + 3 + 1 = 7 bytes and only 4 are offered. The test leaves open what
  // the first four bytes hold and checks just those after them.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC\u20AC", -1, buf, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(buf[i], 'Z');
}

TEST(WideCharToMultiByte, ExactSizeWritesTextAndTerminator) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9t\u00E9", -1, buf, 6, nullptr, nullptr), 6);
  // The explicit length 6 keeps the terminator in the comparison. The expected bytes also show
  // that CP_ACP means UTF-8 here.
  EXPECT_EQ(std::string(buf, 6), std::string("\xC3\xA9t\xC3\xA9\0", 6));
  EXPECT_EQ(buf[6], 'Z');
}

TEST(WideCharToMultiByte, RejectsBadArgumentsAndInvalidCharsOnRequest) {
  char buf[8];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1250, 0, u"a", -1, buf, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 0, buf, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  BOOL used = FALSE;
  // Asking whether a default character was used is refused for CP_UTF8, though the same pointer is
  // accepted with CP_ACP further down.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -1, buf, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  const char16_t lone[] = {0xDC00, 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, buf, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // Without the strict flag the lone surrogate becomes the three bytes of U+FFFD; with the
  // terminator that makes 4, and the substitution is reported through used.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, lone, -1, buf, 8, nullptr, &used), 4);
  EXPECT_EQ(used, TRUE);
}

TEST(MultiByteToWideChar, SizeRulesMatchTheWideDirection) {
  // The count is in char16_t units: two for the surrogate pair, one for x, one for the terminator.
  // A buffer of 3 is thus one unit short.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9D\x84\x9Ex", -1, nullptr, 0), 4);
  char16_t buf[6];
  std::fill(std::begin(buf), std::end(buf), u'Z');
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9D\x84\x9Ex", -1, buf, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(buf[3], u'Z');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9D\x84\x9Ex", -1, buf, 4), 4);
  EXPECT_EQ(std::u16string(buf, 4), std::u16string(u"\U0001D11Ex\0", 4));
  EXPECT_EQ(buf[4], u'Z');
}

TEST(MultiByteToWideChar, InvalidBytesAreCp1252UnlessRefused) {
  char16_t buf[4];
  // An explicit length of 2 means no terminator is written, so exactly two units come back.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE9", 2, buf, 4), 2);
  EXPECT_EQ(buf[0], u'\u20AC');
  EXPECT_EQ(buf[1], u'\u00E9');
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\x80", 1, buf, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, buf, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

}  // namespace

namespace {

TEST(Utf8StreamDecoder, EmptyPiecesKeepTheCarriedSequence) {
  Utf8StreamDecoder d;
  EXPECT_EQ(d.Feed(nullptr, 0), u"");
  // The four bytes of U+1F600 arrive as two, none, one and one. An empty piece, even with a null
  // pointer, must neither drop the carried bytes nor force them out.
  EXPECT_EQ(d.Feed("\xF0\x9F", 2), u"");
  EXPECT_EQ(d.Feed(nullptr, 0), u"");
  EXPECT_EQ(d.Feed("\x98", 1), u"");
  EXPECT_EQ(d.Feed("\x80!", 2), u"\U0001F600!");
}

}  // namespace

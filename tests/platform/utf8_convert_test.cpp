/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, with a strict decoder that gives
 * no value on bad input and a lenient one that substitutes U+FFFD.
 */
#include <gtest/gtest.h>

#include "backend/utf8_convert.h"

namespace platform::backend {
namespace {

// The characters take 1, 2, 2, 3, 4 and 1 bytes; the four-byte one is a surrogate pair in UTF-16.
TEST(Utf8Convert, RoundTripAcrossEveryLength) {
  const std::u16string text = u"a\u00e9\u0142\u20ac\U0001F600z";
  const std::string utf8 = EncodeUtf8(text);
  EXPECT_EQ(utf8, "a\xc3\xa9\xc5\x82\xe2\x82\xac\xf0\x9f\x98\x80z");
  EXPECT_EQ(DecodeUtf8(utf8), text);
  EXPECT_EQ(DecodeUtf8Lenient(utf8), text);
}

TEST(Utf8Convert, StrictRejectsWhatLenientReplaces) {
  // Each rejected byte yields its own U+FFFD. The first literal is split because "\xffb" would
  // read b as a hex digit.
  const std::pair<std::string, std::u16string> cases[] = {
      {"a\xff" "b", u"a\uFFFDb"},           // not a lead byte
      {"\xc3", u"\uFFFD"},                  // cut short
      {"\xc0\xaf", u"\uFFFD\uFFFD"},        // overlong '/'
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xe2\x82z", u"\uFFFD\uFFFDz"},      // continuation missing
  };
  for (const auto& [bytes, lenient] : cases) {
    EXPECT_FALSE(DecodeUtf8(bytes).has_value()) << bytes;
    EXPECT_EQ(DecodeUtf8Lenient(bytes), lenient) << bytes;
  }
}

TEST(Utf8Convert, UnpairedSurrogateEncodesAsReplacement) {
  EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
}

}  // namespace
}  // namespace platform::backend

// Fonts: metrics for the heights the client uses, descriptions, styles and
// per-character fallback.
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"
#include "text_fixture.h"

namespace texttest {
namespace {

class TextFont : public TextCanvas {};

// Positive heights ask for the whole cell, so ascent and descent together must add up to exactly
// the number requested.
TEST_F(TextFont, CellHeightsGiveExactRowHeights) {
  for (LONG h : {10, 12, 13}) {
    UseFont(h);
    const TEXTMETRIC tm = Metrics();
    EXPECT_EQ(tm.tmHeight, h);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, h);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_GT(tm.tmDescent, 0);
    EXPECT_GT(tm.tmAveCharWidth, 2);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_GE(tm.tmInternalLeading, 0);
    // Ink of capitals and descenders stays inside the cell.
    Clear(kPaper);
    Out(0, 20, u"Hgjqpy");
    const auto ink = Ink();
    // One row of ink above the cell is tolerated, but none below it: at height 12 the ink may span
    // rows 19 to 31.
    EXPECT_GE(ink.top, 20 - 1) << "height " << h;
    EXPECT_LE(ink.bottom, 20 + h) << "height " << h;
  }
}

TEST_F(TextFont, CharacterHeightSetsTheEm) {
  // A negative height sets the em and not the cell, so the cell comes out taller than 12 and the
  // internal leading is the difference between the two.
  UseFont(-12);
  const TEXTMETRIC tm = Metrics();
  EXPECT_GT(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
  UseFont(0);
  EXPECT_EQ(Metrics().tmHeight, 12) << "zero height is the default of 12";
}

TEST_F(TextFont, DefaultFontIsTheStockSystemFont) {
  // Measured before any UseFont call, so this is the width in the font a new context starts with.
  const int stockWidth = Width(u"Zorby");
  EXPECT_GT(stockWidth, 0);
  LOGFONT stock;
  ASSERT_EQ(GetObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), sizeof(LOGFONT), &stock),
            static_cast<int>(sizeof(LOGFONT)));
  UseFont(stock.lfHeight);
  EXPECT_EQ(Width(u"Zorby"), stockWidth);
}

TEST_F(TextFont, GetObjectReturnsTheDescription) {
  UseFont(13, u"Tahoma", FW_BOLD);
  LOGFONT lf;
  ASSERT_EQ(GetObject(font_, sizeof(lf), &lf), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(lf.lfHeight, 13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
  // Clears the error first, so the code read below can only come from the failing call, whose
  // 4-byte buffer is too small for a LOGFONT.
  SetLastError(0);
  EXPECT_EQ(GetObject(font_, 4, &lf), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(TextFont, BoldAndItalicChangeTheGlyphsUnknownFacesStillDraw) {
  const std::u16string text = u"Styled text";
  UseFont(13);
  const int regular = Width(text);
  Out(0, 0, text);
  const auto plain = Snapshot();
  UseFont(13, u"", FW_BOLD);
  EXPECT_GT(Width(text), regular);
  LOGFONT lf;
  lf.lfHeight = 13;
  lf.lfItalic = 1;
  HFONT italic = CreateFontIndirect(&lf);
  ASSERT_NE(italic, nullptr);
  // This font bypasses UseFont, so font_ still names the bold one. Putting that back before
  // deleting the italic keeps TearDown's cleanup correct.
  HFONT old = SelectObject(dc_, italic);
  Clear(kPaper);
  Out(0, 0, text);
  EXPECT_NE(Snapshot(), plain) << "italic drew the upright glyphs";
  SelectObject(dc_, old);
  EXPECT_TRUE(DeleteObject(italic));
  // Compared with the regular width taken at the start, since the fallback to the default face
  // should not change the advances.
  UseFont(13, u"No Such Face Anywhere");
  EXPECT_EQ(Width(text), regular) << "an unknown face is the default face";
}

TEST_F(TextFont, SelectObjectReturnsThePreviousFont) {
  LOGFONT lf;
  lf.lfHeight = 10;
  HFONT a = CreateFontIndirect(&lf);
  lf.lfHeight = 20;
  HFONT b = CreateFontIndirect(&lf);
  ASSERT_TRUE(a && b);
  HFONT old = SelectObject(dc_, a);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(dc_, b), a);
  EXPECT_EQ(Metrics().tmHeight, 20);
  // Restoring the original font releases b, so both fonts can be deleted while neither is
  // selected.
  EXPECT_EQ(SelectObject(dc_, old), b);
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

// A character the default face lacks but another installed face has.
char32_t FindFallbackCharacter(FontFace& face) {
  const char32_t candidates[] = {0x4E2D, 0x3042, 0xAC00, 0x1D49C, 0x1D538, 0x2A0C, 0x27C0, 0x2BD1, 0x1F600};
  for (char32_t c : candidates) {
    // Characters the main face covers are skipped, as drawing them would not exercise the
    // fallback. A result of 0 means no candidate qualified, and the caller skips its test.
    if (face.MainFaceHas(c)) continue;
    if (text::FallbackFontFile({}, c)) return c;
  }
  return 0;
}

std::u16string Utf16(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  // The 20 bits left after the subtraction are split into two halves of ten. For 0x1F600 the
  // remainder is 0xF600, which gives 0xD83D and 0xDE00.
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

TEST_F(TextFont, MissingCharacterIsDrawnFromAFallbackFace) {
  UseFont(13);
  // Uses the same height as UseFont above, so the face asked about coverage matches the one that
  // draws.
  auto face = detail::FaceForLogFont(LOGFONT{.lfHeight = 13});
  ASSERT_NE(face, nullptr);
  const char32_t c = FindFallbackCharacter(*face);
  if (c == 0) GTEST_SKIP() << "no installed face has a character the default face lacks";
  const std::u16string text = Utf16(c);
  EXPECT_GT(Width(text), 0);
  Out(10, 10, text);
  const auto fallback = Snapshot();
  EXPECT_FALSE(Ink().empty);
  // Not the missing-glyph box: a character no face has looks different.
  Clear(kPaper);
  // Drawn at the same spot as the fallback character, so a difference in the snapshots comes from
  // the glyphs and not from their position.
  Out(10, 10, Utf16(0x10FFFD));
  EXPECT_NE(Snapshot(), fallback);
}

TEST(TextFaces, EqualDescriptionsShareOneFace) {
  LOGFONT lf;
  lf.lfHeight = 13;
  auto a = detail::FaceForLogFont(lf);
  auto b = detail::FaceForLogFont(lf);
  // Compares the returned handles and not the contents: equal descriptions must yield the same
  // face object, and a change of height alone must yield another.
  EXPECT_EQ(a, b);
  lf.lfHeight = 12;
  EXPECT_NE(detail::FaceForLogFont(lf), a);
}

}  // namespace
}  // namespace texttest

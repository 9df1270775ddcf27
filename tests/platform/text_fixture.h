// A memory context with a white bitmap and helpers to read its ink.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/objects.h"
#include "platform/gdi.h"

namespace texttest {

using namespace platform;

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty = true;
};

// Tests that derive from this share one context per test, and the drawing helpers act on whatever
// font, colours and pixels earlier calls left in it. A test that draws twice has to call Clear in
// between, or the second result includes the first one's ink.
class TextCanvas : public ::testing::Test {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 80;

  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc_, nullptr);
    bmp_ = CreateCompatibleBitmap(dc_, kWidth, kHeight);
    ASSERT_NE(bmp_, nullptr);
    ASSERT_NE(SelectObject(dc_, bmp_), nullptr);
    Clear(kPaper);
    SetTextColor(dc_, kInk);
    SetBkMode(dc_, TRANSPARENT);
  }

  void TearDown() override {
    // The stock font goes back in first because a GDI font should not be deleted while a context
    // still has it selected. font_ stays null when a test never called UseFont.
    if (font_) {
      SelectObject(dc_, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
      EXPECT_TRUE(DeleteObject(font_));
    }
    DeleteDC(dc_);
    DeleteObject(bmp_);
  }

  // Selects a font of the given height (and face) into the context.
  void UseFont(LONG height, const char16_t* faceName = u"", LONG weight = FW_NORMAL) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Stops at LF_FACESIZE - 1 characters, so a longer name is cut and the last element is left
    // for the terminator.
    for (int i = 0; faceName[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = faceName[i];
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    // The new font is selected before the old one is deleted, so the context is never left holding
    // a deleted font. Calling UseFont repeatedly in one test is therefore fine.
    SelectObject(dc_, font);
    if (font_) DeleteObject(font_);
    font_ = font;
  }

  Surface& Pixels() { return *detail::TargetSurface(dc_); }

  void Clear(COLORREF color) {
    Surface& s = Pixels();
    std::fill(s.pixels.begin(), s.pixels.end(), PixelFromColorref(color));
  }

  // Bounding box of pixels that differ from `paper`.
  InkBox Ink(COLORREF paper = kPaper) {
    Surface& s = Pixels();
    InkBox box;
    const std::uint32_t bg = PixelFromColorref(paper);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (s.at(x, y) == bg) continue;
        if (box.empty) {
          // The first ink pixel sets the box and later ones only widen it. A lone pixel at (3, 5)
          // gives left 3, top 5, right 4, bottom 6.
          box = {x, y, x + 1, y + 1, false};
        } else {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
      }
    return box;
  }

  // Returns a copy, so the result still holds the old picture after a later Clear or Out.
  std::vector<std::uint32_t> Snapshot() { return Pixels().pixels; }

  void Out(int x, int y, const std::u16string& text, const int* dx = nullptr) {
    ASSERT_TRUE(ExtTextOut(dc_, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), dx));
  }

  int Width(const std::u16string& text) {
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32(dc_, text.c_str(), static_cast<int>(text.size()), &size));
    return size.cx;
  }

  TEXTMETRIC Metrics() {
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc_, &tm));
    return tm;
  }

  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HFONT font_ = nullptr;
};

}  // namespace texttest

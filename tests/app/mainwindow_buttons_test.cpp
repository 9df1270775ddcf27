// The owner-drawn buttons: base tile and glyph with their transparent
// colours, and the textured buttons in three slices.
#include <gtest/gtest.h>

#include "app/bitmap_pixel.h"
#include "app/mainwindow_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"

using namespace platform;

namespace {

// Calls the drawing functions of the owner-drawn buttons directly with a hand-filled
// DRAWITEMSTRUCT and compares the result with the source bitmaps, pixel by pixel. DrawBtn() paints
// into a memory bitmap, the textured button into a real child window made by Button().
class MainWindowButtonsTest : public MainWindowTest {
 protected:
  HWND Button(int w, int h) {
    return CreateWindowEx(0, WC_BUTTON, u"", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, 10, 30, w, h, main,
                          nullptr, nullptr, nullptr);
  }
};

TEST_F(MainWindowButtonsTest, DrawBtnLeavesBlackOfTheTileAndWhiteOfTheGlyphOut) {
  Start();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, kButtonSize, kButtonSize);
  HBITMAP old = SelectObject(dc, target);
  // A colour laid down first, so that pixels left out by both bitmaps can be recognised.
  const COLORREF under = 0x123456;
  HBRUSH fill = CreateSolidBrush(under);
  for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED)}) {
    SCOPED_TRACE(state);
    const RECT all{0, 0, kButtonSize, kButtonSize};
    FillRect(dc, &all, fill);
    DRAWITEMSTRUCT item;
    item.CtlID = ID_RESIZEBTN;
    item.hDC = dc;
    item.rcItem = all;
    item.itemState = state;
    DrawBtn(nullptr, &item, nullptr, IDB_BTN_BASE, IDB_GROW, IDB_GROW_PRESSED);
    const int glyph = state ? IDB_GROW_PRESSED : IDB_GROW;
    for (int y = 0; y < kButtonSize; ++y) {
      for (int x = 0; x < kButtonSize; ++x) {
        const COLORREF g = BitmapPixel(glyph, x, y);
        const COLORREF b = BitmapPixel(IDB_BTN_BASE, x, y);
        // The glyph wins unless it is white, then the tile unless it is black; otherwise the fill
        // shows through.
        const COLORREF expected = g != 0xFFFFFF ? g : (b != 0 ? b : under);
        ASSERT_EQ(GetPixel(dc, x, y), expected) << x << "," << y;
      }
    }
  }
  DeleteObject(fill);
  // The target has to be selected out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

TEST_F(MainWindowButtonsTest, TexturedButtonUsesTheGreyTileWhenDisabled) {
  Start();
  constexpr int kTile = 5210;
  HWND button = Button(80, 21);
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    DRAWITEMSTRUCT item;
    item.hwndItem = button;
    item.itemState = disabled ? ODS_DISABLED : 0;
    HBITMAP tile = LoadBitmap(nullptr, kTile);
    DrawBtnBkgndTexture(button, tile, &item);
    DeleteObject(tile);
    // The same tile is passed in both rounds; when disabled, the expected pixels come from the
    // grey one instead.
    const int used = disabled ? IDB_TEXTURE_DISABLED : kTile;
    HDC dc = GetDC(button);
    // The left and right slices are copied unscaled (black left out), the middle stretched.
    for (int y = 0; y < 21; ++y) {
      for (int x : {1, 5}) {
        const COLORREF t = BitmapPixel(used, x, y);
        if (t != 0) {
          EXPECT_EQ(GetPixel(dc, x, y), t) << x << "," << y;
        }
        // The right slice is the last 8 columns: x = 1 compares column 14 of the 21 wide tile with
        // column 73 of the 80 wide button.
        const COLORREF r = BitmapPixel(used, 21 - 8 + x, y);
        if (r != 0) {
          EXPECT_EQ(GetPixel(dc, 80 - 8 + x, y), r) << "right " << x << "," << y;
        }
      }
    }
    ReleaseDC(button, dc);
  }
}

}  // namespace

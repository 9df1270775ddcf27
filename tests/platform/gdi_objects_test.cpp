#include "gdi_test_util.h"

using namespace platform;
using namespace gdi_test;

namespace {

TEST(GdiObjects, DeleteObjectRules) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  HBRUSH oldBrush = SelectObject(dc, brush);
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(brush));  // selected: kept
  EXPECT_EQ(GetLastError(), ERROR_BUSY);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_TRUE(DeleteObject(brush));
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(brush));  // twice
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Stock objects survive deletion.
  HBRUSH black = GetStockBrush(BLACK_BRUSH);
  EXPECT_TRUE(DeleteObject(black));
  MemCanvas c(1, 1);
  RECT r{0, 0, 1, 1};
  EXPECT_NE(FillRect(c.dc(), &r, black), 0);
  EXPECT_EQ(c.At(0, 0), kBlack);
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_NE(FillRect(c.dc(), &r, GetSysColorBrush(COLOR_WINDOW)), 0);
  DeleteDC(dc);
}

TEST(GdiObjects, BitmapSelectionAndTheDefaultBitmap) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(a);
  HBITMAP bmp = CreateCompatibleBitmap(a, 4, 3);
  HBITMAP defaultA = SelectObject(a, bmp);
  ASSERT_NE(defaultA, nullptr);
  BITMAP info;
  ASSERT_NE(GetObject(defaultA, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 1);  // a memory context starts with a 1 x 1 bitmap
  EXPECT_EQ(info.bmHeight, 1);
  SetLastError(0);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);  // one context at a time
  EXPECT_EQ(GetLastError(), ERROR_BUSY);
  EXPECT_EQ(SelectObject(b, defaultA), nullptr);  // nor another context's default
  EXPECT_FALSE(DeleteObject(bmp));
  // A saved state of the same context does not keep the bitmap from coming back.
  SaveDC(a);
  EXPECT_EQ(SelectObject(a, defaultA), bmp);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);  // still held by a's saved state
  EXPECT_EQ(SelectObject(a, bmp), defaultA);
  EXPECT_TRUE(RestoreDC(a, -1));
  EXPECT_NE(GetCurrentObject(a, OBJ_BITMAP), nullptr);
  EXPECT_NE(GetCurrentObject(a, OBJ_FONT), nullptr);  // the system font from the start
  SetLastError(0);
  EXPECT_EQ(GetCurrentObject(a, 3), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Deleting the context lets the bitmap go.
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(DeleteObject(bmp));
  SetLastError(0);
  EXPECT_FALSE(DeleteDC(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DeleteDC(b);
}

TEST(GdiObjects, SelectByKindAndFontRules) {
  MemCanvas c(2, 1);
  // Stock handles come as HGDIOBJ; the generic overload picks the slot by kind.
  ASSERT_NE(SelectObject(c.dc(), GetStockObject(BLACK_BRUSH)), nullptr);
  EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(c.At(0, 0), kBlack);
  EXPECT_NE(SelectObject(c.dc(), GetStockObject(NULL_PEN)), nullptr);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(NULL_PEN));
  LOGFONT lf;
  lf.lfHeight = -13;
  HFONT font = CreateFontIndirect(&lf);
  ASSERT_NE(font, nullptr);
  HFONT old = SelectObject(c.dc(), font);
  EXPECT_EQ(static_cast<const void*>(old), static_cast<const void*>(GetStockFont(SYSTEM_FONT)));
  EXPECT_FALSE(DeleteObject(font));  // selected
  EXPECT_NE(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT)), nullptr);
  EXPECT_TRUE(DeleteObject(font));
  SetLastError(0);
  EXPECT_EQ(SelectObject(c.dc(), static_cast<HGDIOBJ>(nullptr)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GdiObjects, SaveAndRestoreContextState) {
  MemCanvas c(2, 1);
  HBRUSH red = CreateSolidBrush(kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(c.dc(), red);
  SetTextColor(c.dc(), kGreen);
  SetBkMode(c.dc(), TRANSPARENT);
  const int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SelectObject(c.dc(), blue);
  SetTextColor(c.dc(), kBlue);
  SetBkMode(c.dc(), OPAQUE);
  EXPECT_EQ(SaveDC(c.dc()), 2);
  EXPECT_TRUE(RestoreDC(c.dc(), -2));  // back to level 1, popping both
  EXPECT_EQ(GetTextColor(c.dc()), kGreen);
  EXPECT_EQ(GetBkMode(c.dc()), TRANSPARENT);
  EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(c.At(0, 0), kRed);
  EXPECT_FALSE(RestoreDC(c.dc(), 1));  // nothing saved any more
  EXPECT_TRUE(DeleteObject(blue));     // no longer selected
  // A saved state keeps its brush: it cannot be deleted until the state is gone.
  SaveDC(c.dc());
  SelectObject(c.dc(), GetStockBrush(WHITE_BRUSH));
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(GetLastError(), ERROR_BUSY);
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_TRUE(PatBlt(c.dc(), 1, 0, 1, 1, PATCOPY));
  EXPECT_EQ(c.At(1, 0), kRed);
  SelectObject(c.dc(), GetStockBrush(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  // Deleting a context drops its saved states too.
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH green = CreateSolidBrush(kGreen);
  SelectObject(dc, green);
  SaveDC(dc);
  SelectObject(dc, GetStockBrush(WHITE_BRUSH));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(green));
}

TEST(GdiObjects, AttributesReturnThePreviousValue) {
  MemCanvas c(1, 1);
  EXPECT_EQ(SetTextColor(c.dc(), kRed), kBlack);
  EXPECT_EQ(SetTextColor(c.dc(), kBlue), kRed);
  EXPECT_EQ(SetBkColor(c.dc(), kGreen), kWhite);
  EXPECT_EQ(GetBkColor(c.dc()), kGreen);
  EXPECT_EQ(SetBkMode(c.dc(), TRANSPARENT), OPAQUE);
  SetLastError(0);
  EXPECT_EQ(SetBkMode(c.dc(), 7), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetBkMode(c.dc()), TRANSPARENT);
  EXPECT_EQ(SetTextColor(nullptr, kRed), CLR_INVALID);
}

TEST(GdiObjects, BitmapCreationLimits) {
  SetLastError(0);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 0);  // a hidden window's back buffer
  ASSERT_NE(empty, nullptr);
  MemCanvas dst(2, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, empty);
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(empty);
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
  EXPECT_EQ(GetStockPen(WHITE_BRUSH), nullptr);
  EXPECT_NE(GetStockFont(SYSTEM_FONT), nullptr);
}

TEST(GdiObjects, CreateBitmapFromBits) {
  // 2 x 2 at 1 bit: rows padded to 2 bytes, set bits white.
  const std::uint8_t mono[] = {0x80, 0, 0x40, 0};
  HBITMAP m = CreateBitmap(2, 2, 1, 1, mono);
  const std::uint8_t rgb[] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};  // 2 x 1 at 24 bits: red, blue
  HBITMAP c = CreateBitmap(2, 1, 1, 24, rgb);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(c, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, m);
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
  SelectObject(dc, c);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(m);
  DeleteObject(c);
  EXPECT_EQ(CreateBitmap(2, 2, 1, 16, nullptr), nullptr);
}

TEST(GdiObjects, DibRowsAndDrawingStayInStep) {
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection24(2, 2, &bits);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* rows = static_cast<std::uint8_t*>(bits);
  rows[2] = 0xFF;  // bottom-left pixel red (BGR, bottom row first)
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 0, 1), kRed);
  // Drawing into the DIB shows in the rows handed out next.
  SetPixel(dc, 1, 0, kGreen);
  BITMAP info;
  ASSERT_NE(GetObject(dib, sizeof info, &info), 0);
  EXPECT_EQ(info.bmBits, bits);  // the same rows, not a copy
  const auto* top = static_cast<const std::uint8_t*>(info.bmBits) + info.bmWidthBytes;  // second file row
  EXPECT_EQ(top[3 + 1], 0xFF);
  EXPECT_EQ(top[3 + 0], 0x00);
  SetLastError(0);
  EXPECT_EQ(GetObject(dib, 4, &info), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

}  // namespace

/*
 * Checks drawing through window contexts by reading the resulting pixels back from the screen or
 * from the frame last presented. Client coordinates are shifted by the window's position, so with
 * the top window at (0, 30) client (10, 10) is screen (10, 40). Fills are made far larger than
 * their target, which leaves clipping as the one thing that can stop them. The last tests cover
 * when a frame is presented and which window a context may be released to.
 */
#include "gdi_test_util.h"
#include "platform/surface.h"
#include "window_fixture.h"

using namespace platform;
using namespace wintest;
using gdi_test::kBlue;
using gdi_test::kRed;
using gdi_test::MemCanvas;

namespace {

class GdiWindowDC : public WindowTest {
 protected:
  COLORREF ScreenAt(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
  }
  void FillEverything(HWND hwnd, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    // A failed ASSERT returns from this helper alone; the calling test goes on to its own checks.
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT huge{-1000, -1000, 1000, 1000};
    EXPECT_NE(FillRect(dc, &huge, brush), 0);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  }
};

TEST_F(GdiWindowDC, DrawsAtTheClientAndStaysInside) {
  HWND top = Top(0, 30, 100, 100);
  HWND child = Child(top, 1, 10, 10, 20, 20);
  const COLORREF before = ScreenAt(5, 35);
  // The child covers screen columns 10 to 29 and rows 40 to 59, so the probes sit on its first and
  // last pixels and just outside them.
  FillEverything(child, kRed);
  EXPECT_EQ(ScreenAt(10, 40), kRed);  // the child's client origin on the screen
  EXPECT_EQ(ScreenAt(29, 59), kRed);
  EXPECT_EQ(ScreenAt(30, 59), before);
  EXPECT_EQ(ScreenAt(29, 60), before);
  EXPECT_EQ(ScreenAt(9, 40), before);
  EXPECT_EQ(ScreenAt(5, 35), before);
}

TEST_F(GdiWindowDC, ClippedToTheParentAndNothingWhenHidden) {
  HWND top = Top(0, 30, 100, 100);
  HWND sticking = Child(top, 1, 90, 90, 40, 40);
  const COLORREF before = ScreenAt(105, 125);
  // The child would reach (129, 159) on the screen, but its parent ends at (99, 129).
  FillEverything(sticking, kRed);
  EXPECT_EQ(ScreenAt(99, 129), kRed);
  EXPECT_EQ(ScreenAt(100, 125), before);  // past the parent's right edge
  EXPECT_EQ(ScreenAt(95, 130), before);   // below the parent
  HWND hidden = Child(top, 2, 40, 40, 10, 10, 0);
  const COLORREF under = ScreenAt(45, 75);
  FillEverything(hidden, kBlue);
  EXPECT_EQ(ScreenAt(45, 75), under);
}

TEST_F(GdiWindowDC, BeginPaintClipsToTheUpdateArea) {
  HWND top = Top(0, 30, 100, 100);
  COLORREF paintColour = kRed;
  // The colour is captured by reference, so changing the variable between updates changes what the
  // next WM_PAINT draws. The handler fills the whole client both times; BeginPaint's clip makes
  // the second fill partial.
  Rec().handlers[top] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(paintColour);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  ASSERT_EQ(ScreenAt(50, 80), kRed);
  paintColour = kBlue;
  // On the screen this is columns 10 to 19 and rows 40 to 44; the red pixels checked below lie one
  // step beyond its right and bottom edges.
  RECT part{10, 10, 20, 15};
  InvalidateRect(top, &part, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(ScreenAt(10, 40), kBlue);
  EXPECT_EQ(ScreenAt(19, 44), kBlue);
  EXPECT_EQ(ScreenAt(20, 44), kRed);
  EXPECT_EQ(ScreenAt(19, 45), kRed);
}

TEST_F(GdiWindowDC, DrawingReachesThePresentedScreen) {
  HWND top = Top(0, 30, 100, 100);
  // Work left from creating the window is flushed first, so the count taken next rises by just the
  // frame that this drawing causes.
  PumpMessages();
  const int presents = backend_->PresentCount();
  HDC dc = GetDC(top);
  SetViewportOrgEx(dc, 10, 5, nullptr);  // relative to the client's top-left corner
  EXPECT_EQ(SetPixel(dc, 0, 0, kBlue), kBlue);
  ReleaseDC(top, dc);
  PumpMessages();
  EXPECT_EQ(backend_->PresentCount(), presents + 1);
  // Window origin (0, 30) plus viewport origin (10, 5) puts logical (0, 0) at (10, 35).
  EXPECT_EQ(ColorrefFromPixel(backend_->LastPresented().at(10, 35)), kBlue);
}

TEST_F(GdiWindowDC, ScreenIsABlitSourceAndReleaseChecksTheWindow) {
  HWND top = Top(0, 30, 100, 100);
  FillEverything(top, kRed);
  MemCanvas copy(4, 4);
  HDC dc = GetDC(top);
  EXPECT_TRUE(BitBlt(copy.dc(), 0, 0, 4, 4, dc, 96, 96, SRCCOPY));  // the client's bottom-right corner
  EXPECT_EQ(copy.At(0, 0), kRed);
  EXPECT_EQ(copy.At(3, 3), kRed);
  SetLastError(0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);  // not the window it came from
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ReleaseDC(top, copy.dc()), 0);  // a memory context is not released
  // The two refused calls left the context held, so releasing it to its own window still succeeds.
  EXPECT_EQ(ReleaseDC(top, dc), 1);
  EXPECT_EQ(ReleaseDC(top, dc), 0);  // already released
  SetLastError(0);
  DestroyWindow(top);
  EXPECT_EQ(GetDC(top), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

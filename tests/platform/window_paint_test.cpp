/*
 * Checks how windows are erased, painted, clipped and uncovered, by both the paint messages and
 * the pixels of the resulting picture. SetUp registers classes that differ in background brush, so
 * a pixel's colour tells which window was drawn there, and 0 means the bare desktop. Tests create
 * windows, pump, change or invalidate something, and pump again before looking, since Pixel reads
 * the last presented frame in screen coordinates. Many top-level windows start at y = 30, so their
 * client row is 30 less than the screen row in a check.
 */
#include "platform/gdi.h"
#include "window_fixture.h"

namespace wintest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class Painting : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Register(u"RedWnd", kRed);
    Register(u"BlueWnd", kBlue);
    Register(u"GreenWnd", kGreen);
  }
  void Register(const char16_t* name, COLORREF color) {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = name;
    wc.hbrBackground = CreateSolidBrush(color);
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // Adds WS_CHILD when there is a parent, and the position is then relative to it. Passing 0 as
  // the style leaves out WS_VISIBLE and makes a hidden window.
  HWND Make(const char16_t* cls, HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
    return CreateWindowEx(0, cls, u"", style | (parent ? WS_CHILD : 0), x, y, w, h, parent, nullptr, nullptr,
                          nullptr);
  }
  COLORREF Pixel(int x, int y) const { return ColorrefFromPixel(backend_->LastPresented().at(x, y)); }
};

TEST_F(Painting, EraseComesBeforeThePaintAndFillsWithTheClassBrush) {
  HWND w = Make(u"RedWnd", nullptr, 0, 30, 50, 50);
  std::vector<std::string> steps;
  Rec().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_ERASEBKGND) steps.push_back("erase");
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    steps.push_back("paint");
    EXPECT_FALSE(ps.fErase);  // the class brush did it
    RECT dot{10, 10, 12, 12};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(hdc, &dot, green);
    DeleteObject(green);
    EndPaint(h, &ps);
    return 0;
  };
  PumpMessages();
  EXPECT_EQ(steps, (std::vector<std::string>{"erase", "paint"}));
  EXPECT_EQ(Pixel(0, 30), kRed);
  // The window covers x 0 to 49 and y 30 to 79, so this is its last pixel and x = 50 is the first
  // column outside.
  EXPECT_EQ(Pixel(49, 79), kRed);
  EXPECT_EQ(Pixel(10, 40), kGreen);
  EXPECT_EQ(Pixel(50, 30), 0u);  // outside: the desktop
  steps.clear();
  InvalidateRect(w, nullptr, FALSE);
  PumpMessages();
  EXPECT_EQ(steps, (std::vector<std::string>{"paint"}));  // no erase asked
}

TEST_F(Painting, WithoutAClassBrushThePaintIsToldToErase) {
  HWND w = Top(0, 30, 20, 20);
  BOOL fErase = FALSE;
  Rec().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    // The fixture's class has no brush, so the background has not been filled and BeginPaint
    // passes the job on through fErase.
    fErase = ps.fErase;
    EndPaint(h, &ps);
    return 0;
  };
  PumpMessages();
  EXPECT_TRUE(fErase);
}

TEST_F(Painting, ChildrenArePaintedOverTheirParentAndClippedToIt) {
  HWND parent = Make(u"RedWnd", nullptr, 10, 30, 100, 100);
  HWND child = Make(u"BlueWnd", parent, 80, 80, 50, 50);  // reaches past the parent
  PumpMessages();
  EXPECT_EQ(Pixel(10, 30), kRed);
  EXPECT_EQ(Pixel(90, 110), kBlue);
  // The child would reach 130 by 130 in a parent of 100 by 100, so only its first 20 by 20 pixels
  // show, on screen from (90, 110) to (109, 129).
  EXPECT_EQ(Pixel(109, 129), kBlue);
  EXPECT_EQ(Pixel(110, 130), 0u);  // the child's part outside the parent is not drawn
  EXPECT_EQ(Pixel(120, 115), 0u);

  // Repainting the parent repaints the child over it, parent first.
  Clear();
  InvalidateRect(parent, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{parent, child}));
  EXPECT_EQ(Pixel(90, 110), kBlue);
}

TEST_F(Painting, InvalidatingAWindowRepaintsTheSiblingsAboveIt) {
  HWND main = Make(u"RedWnd", nullptr, 0, 30, 200, 200);
  HWND lower = Make(u"GreenWnd", main, 0, 0, 100, 100);
  HWND upper = Make(u"BlueWnd", main, 50, 50, 100, 100);
  HWND apart = Make(u"BlueWnd", main, 150, 0, 20, 20);
  PumpMessages();
  EXPECT_EQ(Pixel(75, 105), kBlue);
  Clear();
  // lower covers 0 to 100 and upper starts at 50, so repainting lower would wipe out the shared
  // part, which includes screen (75, 105), unless upper is painted after it. apart does not
  // overlap lower and is left alone.
  InvalidateRect(lower, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{lower, upper}));  // not apart
  EXPECT_EQ(Pixel(75, 105), kBlue);
  EXPECT_EQ(Pixel(25, 55), kGreen);
  (void)apart;
}

TEST_F(Painting, OnlyTheInvalidPartIsDrawn) {
  HWND w = Top(0, 30, 100, 100);
  RECT seenPaint{};
  Rec().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    seenPaint = ps.rcPaint;
    RECT all{0, 0, 100, 100};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(hdc, &all, green);  // asks for everything, gets the update rectangle
    DeleteObject(green);
    EndPaint(h, &ps);
    return 0;
  };
  PumpMessages();
  RECT part{10, 10, 20, 20};
  HBRUSH red = CreateSolidBrush(kRed);
  // Paints the whole window red outside the paint cycle, so that the green of the next WM_PAINT
  // shows exactly how far it was allowed to draw.
  HDC hdc = GetDC(w);
  RECT all{0, 0, 100, 100};
  FillRect(hdc, &all, red);
  ReleaseDC(w, hdc);
  DeleteObject(red);
  InvalidateRect(w, &part, FALSE);
  PumpMessages();
  EXPECT_EQ(seenPaint, part);
  EXPECT_EQ(Pixel(15, 45), kGreen);
  // x = 25 is past the update rectangle's right edge of 20, so the red survives although the
  // handler filled everything.
  EXPECT_EQ(Pixel(25, 45), kRed);
}

TEST_F(Painting, HidingAWindowUncoversWhatIsBelow) {
  HWND main = Make(u"RedWnd", nullptr, 0, 30, 100, 100);
  HWND popup = Make(u"BlueWnd", nullptr, 20, 50, 30, 30);
  PumpMessages();
  EXPECT_EQ(Pixel(30, 60), kBlue);
  ShowWindow(popup, SW_HIDE);
  PumpMessages();
  EXPECT_EQ(Pixel(30, 60), kRed);
  DestroyWindow(main);
  PumpMessages();
  EXPECT_EQ(Pixel(30, 60), 0u);
}

TEST_F(Painting, MovingAWindowRepaintsBothPlaces) {
  HWND main = Make(u"RedWnd", nullptr, 0, 30, 200, 200);
  HWND box = Make(u"BlueWnd", main, 0, 0, 20, 20);
  PumpMessages();
  MoveWindow(box, 100, 100, 20, 20, TRUE);
  PumpMessages();
  EXPECT_EQ(Pixel(5, 35), kRed);
  EXPECT_EQ(Pixel(105, 135), kBlue);
}

TEST_F(Painting, ValidateAndUpdateWindow) {
  HWND w = Make(u"RedWnd", nullptr, 0, 30, 20, 20);
  PumpMessages();
  Clear();
  InvalidateRect(w, nullptr, TRUE);
  RECT r{};
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 20, 20}));
  // Validating takes away the pending paint, so the pump below has none to send to this window.
  ValidateRect(w, nullptr);
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  PumpMessages();
  EXPECT_TRUE(WindowsThatGot(WM_PAINT).empty());
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);  // at once, not from the loop
  EXPECT_EQ(WindowsThatGot(WM_PAINT).size(), 1u);
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
}

TEST_F(Painting, HiddenWindowsAreNotPainted) {
  HWND w = Make(u"RedWnd", nullptr, 0, 30, 20, 20, 0);
  PumpMessages();
  InvalidateRect(w, nullptr, TRUE);
  PumpMessages();
  EXPECT_TRUE(WindowsThatGot(WM_PAINT).empty());
  // Showing the window must lead to a paint by itself, as the InvalidateRect made while it was
  // hidden produced none.
  ShowWindow(w, SW_SHOW);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_PAINT).size(), 1u);
  EXPECT_EQ(Pixel(0, 30), kRed);
}

TEST_F(Painting, TheScreenIsPresentedOnlyWhenSomethingChanged) {
  Make(u"RedWnd", nullptr, 0, 30, 20, 20);
  PumpMessages();
  int presents = backend_->PresentCount();
  EXPECT_GE(presents, 1);
  PumpMessages();
  // Pumping and letting time pass must not present again, as nothing was drawn in between.
  RunFor(1000);
  EXPECT_EQ(backend_->PresentCount(), presents);
}

TEST_F(Painting, PopupsArePaintedAboveTheMainWindow) {
  HWND main = Make(u"RedWnd", nullptr, 0, 26, 240, 294);
  HWND dialog = CreateWindowEx(0, u"BlueWnd", u"", WS_POPUP | WS_VISIBLE, 20, 60, 200, 100, main, nullptr,
                               nullptr, nullptr);
  PumpMessages();
  Clear();
  InvalidateRect(main, nullptr, TRUE);
  PumpMessages();
  // Only main was invalidated, but the pop-up lies over it and has to be painted again afterwards.
  EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{main, dialog}));
  EXPECT_EQ(Pixel(100, 100), kBlue);
  EXPECT_EQ(Pixel(5, 100), kRed);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class PaintingMoves : public Painting {};

TEST_F(PaintingMoves, GrowingWithoutRepaintPaintsOnlyTheNewPart) {
  HWND main = Make(u"RedWnd", nullptr, 0, 30, 200, 200);
  HWND box = Make(u"BlueWnd", main, 0, 0, 50, 50);
  PumpMessages();
  std::vector<RECT> painted;
  Rec().handlers[box] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted.push_back(ps.rcPaint);
    EndPaint(h, &ps);
    return 0;
  };
  // FALSE holds back repainting of what was already there, but the strip from 50 to 80 has never
  // been drawn and still has to be painted.
  MoveWindow(box, 0, 0, 80, 50, FALSE);
  PumpMessages();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], (RECT{50, 0, 80, 50}));
  Clear();
  MoveWindow(box, 0, 0, 30, 50, FALSE);  // shrinking: the parent shows again on the right
  PumpMessages();
  // What remains of the box is still valid, so just main paints the part it got back. Screen (40,
  // 40) is at client x 40, right of the new width of 30.
  EXPECT_EQ(WindowsThatGot(WM_PAINT), (std::vector<HWND>{main}));
  EXPECT_EQ(Pixel(40, 40), kRed);
}

TEST_F(PaintingMoves, SetWindowPosShowAndHide) {
  HWND main = Make(u"RedWnd", nullptr, 0, 30, 200, 200);
  HWND box = Make(u"BlueWnd", main, 10, 10, 20, 20, 0);
  PumpMessages();
  SetWindowPos(box, nullptr, 20, 20, 20, 20, SWP_NOZORDER | SWP_SHOWWINDOW);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(Pixel(25, 55), kBlue);
  // The flags make the zeros for position and size ignored, so just the visibility changes.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_EQ(Pixel(25, 55), kRed);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class PaintingGuards : public Painting {};

TEST_F(PaintingGuards, APaintHandlerThatIgnoresPaintingDoesNotSpinTheLoop) {
  HWND w = Top(0, 30, 20, 20);
  Rec().handlers[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return 0;  // neither BeginPaint nor ValidateRect
    return std::nullopt;
  };
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_PAINT).size(), 1u);
  RECT r{};
  // The handler left the window invalid, so the loop has to drop the update region itself after
  // one WM_PAINT; otherwise it would send the message without end.
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
}

TEST_F(PaintingGuards, InvalidatingDuringPaintIsKeptForTheNextPaint) {
  HWND w = Top(0, 30, 20, 20);
  int paints = 0;
  Rec().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    // BeginPaint has already taken the current update region, so this makes a new one, and
    // EndPaint must not clear it or the second paint would be lost. Doing it only in the first
    // paint lets the loop come to rest.
    if (++paints == 1) InvalidateRect(h, nullptr, FALSE);
    EndPaint(h, &ps);
    return 0;
  };
  PumpMessages();
  EXPECT_EQ(paints, 2);
}

// A window wholly under later siblings is not repainted when it invalidates
// itself (nothing of it would show); once uncovered it is painted.
TEST_F(Painting, AWindowCoveredByItsSiblingsIsPaintedOnlyWhenUncovered) {
  HWND parent = Make(u"RedWnd", nullptr, 0, 30, 120, 100);
  HWND under = Make(u"BlueWnd", parent, 0, 0, 120, 100);
  HWND left = Make(u"GreenWnd", parent, 0, 0, 60, 100);
  // left covers 0 to 60 and right 60 to 120. Neither hides under alone, so the siblings' areas
  // have to be combined to find it covered.
  HWND right = Make(u"GreenWnd", parent, 60, 0, 60, 100);
  PumpMessages();
  Clear();
  InvalidateRect(under, nullptr, TRUE);
  PumpMessages();
  EXPECT_TRUE(WindowsThatGot(WM_PAINT).empty()) << "covered by the two siblings together";

  // Half uncovered: a change shows, so it is painted, and the sibling over
  // the other half again after it.
  MoveWindow(right, 60, 50, 60, 50, TRUE);
  PumpMessages();
  Clear();
  InvalidateRect(under, nullptr, TRUE);
  PumpMessages();
  const std::vector<HWND> painted = WindowsThatGot(WM_PAINT);
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.front(), under);
  // Moving right down by 50 uncovered x 60 to 120, y 0 to 50. This pixel is client (100, 10),
  // inside that part, while client (10, 10) is still underneath left.
  EXPECT_EQ(Pixel(100, 30 + 10), kBlue);
  EXPECT_EQ(Pixel(10, 30 + 10), kGreen);

  // Raising the window it was under shows its content at once.
  BringWindowToTop(under);
  PumpMessages();
  EXPECT_EQ(Pixel(10, 30 + 10), kBlue);
  (void)left;
}

}  // namespace
}  // namespace wintest

/*
 * Plugs a made-up 10-pixel bar into the window system's non-client hooks and checks that it takes
 * room from the client area, gets its own stylus hits and is painted by its provider. BarProvider
 * supplies the callbacks, which act only on windows with WS_EX_STATICEDGE; the stylus and paint
 * ones note their calls in the shared g_bar. SetUp clears that log and adds the provider before a
 * test creates its windows, and TearDown removes it again. Pixel reads the last presented frame,
 * so PumpMessages has to run first.
 */
#include "platform/gdi.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window_fixture.h"

namespace wintest {
namespace {

constexpr int kBar = 10;
constexpr COLORREF kBarColor = RGB(0, 200, 0);
constexpr COLORREF kClientColor = RGB(200, 0, 0);

struct BarLog {
  std::vector<std::pair<UINT, int>> stylus;
  int paints = 0;
};
BarLog g_bar;

// Keyed on an edge style, so that the platform's own scroll bars stay out of the way.
bool HasBar(HWND h) {
  return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0;
}

// Takes the rightmost kBar columns of the window, in screen coordinates: a window from 0 to 100
// has its bar from 90 to 100.
RECT BarScreenRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  r.left = r.right - kBar;
  return r;
}

// A right-hand bar, as a scroll bar module would add.
detail::NonClientProvider BarProvider() {
  detail::NonClientProvider p;
  p.insets = [](HWND h) { return HasBar(h) ? RECT{0, 0, kBar, 0} : RECT{}; };
  p.hitTest = [](HWND h, POINT pt) {
    RECT bar = BarScreenRect(h);
    return HasBar(h) && PtInRect(&bar, pt) ? HTVSCROLL : HTNOWHERE;
  };
  p.stylus = [](HWND h, UINT msg, int hit, POINT) {
    if (HasBar(h)) g_bar.stylus.emplace_back(msg, hit);
  };
  p.paint = [](HWND h) {
    if (!HasBar(h)) return;
    ++g_bar.paints;
    HDC screen = GetDC(nullptr);
    // The screen DC is not limited to this window, so the clip has to be set by hand to keep the
    // bar within the part of the window that may be drawn.
    RECT clip = detail::VisibleWindowClip(h);
    IntersectClipRect(screen, clip.left, clip.top, clip.right, clip.bottom);
    RECT bar = BarScreenRect(h);
    HBRUSH brush = CreateSolidBrush(kBarColor);
    FillRect(screen, &bar, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
  };
  return p;
}

class NonClient : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_bar = BarLog{};
    providerId_ = detail::AddNonClientProvider(BarProvider());
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"RedBar";
    wc.hbrBackground = CreateSolidBrush(kClientColor);
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    detail::RemoveNonClientProvider(providerId_);
    WindowTest::TearDown();
  }
  HWND Scrolled(HWND parent, int x, int y, int w, int h) {
    return CreateWindowEx(WS_EX_STATICEDGE, u"RedBar", u"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                          nullptr, nullptr, nullptr);
  }
  COLORREF Pixel(int x, int y) const { return ColorrefFromPixel(backend_->LastPresented().at(x, y)); }
  int providerId_ = 0;
};

TEST_F(NonClient, TheClientAreaExcludesTheBar) {
  HWND main = Top(0, 26, 240, 294);
  HWND view = Scrolled(main, 0, 0, 100, 50);
  RECT r{};
  GetClientRect(view, &r);
  EXPECT_EQ(r, (RECT{0, 0, 90, 50}));
  GetWindowRect(view, &r);
  EXPECT_EQ(r, (RECT{0, 26, 100, 76}));
  auto sizes = Only({WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().hwnd, view);
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(90, 50));
  HWND inner = Child(view, 1, 85, 0, 30, 10);  // a child cannot cover the bar
  // The child would span 85 to 115, but the view's client area ends at 90.
  EXPECT_EQ(detail::VisibleClientClip(inner), (RECT{85, 26, 90, 36}));
}

TEST_F(NonClient, TheBarIsPaintedAfterTheClientAndAgainWhenUncovered) {
  HWND main = Top(0, 26, 240, 294);
  HWND view = Scrolled(main, 0, 0, 100, 50);
  PumpMessages();
  EXPECT_EQ(Pixel(50, 40), kClientColor);
  EXPECT_EQ(Pixel(95, 40), kBarColor);
  EXPECT_EQ(g_bar.paints, 1);
  // A pop-up over the bar goes away: the bar alone is painted again.
  HWND popup = CreateWindowEx(0, u"RedBar", u"", WS_POPUP | WS_VISIBLE, 92, 30, 20, 20, main, nullptr,
                              nullptr, nullptr);
  // The pop-up spans x 92 to 112 and y 30 to 50. It has the same class but not the edge style, so
  // it has no bar of its own and shows plain kClientColor.
  PumpMessages();
  EXPECT_EQ(Pixel(95, 40), kClientColor);  // the pop-up covers the bar
  Clear();
  DestroyWindow(popup);
  PumpMessages();
  EXPECT_EQ(Pixel(95, 40), kBarColor);
  EXPECT_EQ(g_bar.paints, 2);
  (void)view;
}

TEST_F(NonClient, StylusOnTheBarGoesToTheProviderNotTheClient) {
  HWND main = Top(0, 26, 240, 294);
  HWND view = Scrolled(main, 0, 0, 100, 50);
  Tap(95, 40);
  PumpMessages();
  EXPECT_TRUE(WindowsThatGot(WM_LBUTTONDOWN).empty());
  auto nc = Only({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP});
  ASSERT_EQ(nc.size(), 2u);
  EXPECT_EQ(nc[0].hwnd, view);
  EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTVSCROLL));
  EXPECT_EQ(GET_X_LPARAM(nc[0].lParam), 95);  // screen coordinates
  EXPECT_EQ(g_bar.stylus,
            (std::vector<std::pair<UINT, int>>{{WM_NCLBUTTONDOWN, HTVSCROLL}, {WM_NCLBUTTONUP, HTVSCROLL}}));
  Clear();
  Tap(50, 40);
  PumpMessages();
  auto down = Only({WM_LBUTTONDOWN});
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, view);
  // Client y is the screen y less the window's top: 40 - 26 = 14, whereas the bar's messages kept
  // screen coordinates.
  EXPECT_EQ(down[0].lParam, MAKELPARAM(50, 14));
}

TEST_F(NonClient, ChangedInsetsResizeTheClient) {
  HWND main = Top(0, 26, 240, 294);
  HWND view = Scrolled(main, 0, 0, 100, 50);
  PumpMessages();
  Clear();
  SetWindowLong(view, GWL_EXSTYLE,
                GetWindowLong(view, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
  // Clearing the style changes what HasBar answers, and this call tells the window system to apply
  // the new insets. The client grows from 90 to 100 wide, which one WM_SIZE reports.
  detail::NonClientChanged(view);
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(100, 50));
  PumpMessages();
  EXPECT_EQ(Pixel(95, 40), kClientColor);
}

}  // namespace
}  // namespace wintest

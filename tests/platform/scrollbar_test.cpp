#include "platform/scrollbar.h"

#include <cstddef>

#include "headless_input.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using Kind = InputEvent::Kind;

constexpr COLORREF kRed = RGB(255, 0, 0);

// A 100 x 200 window at (0, 30) with a vertical bar: the bar takes screen
// x 87..99; its arrows y 30..42 and 217..229, the track y 43..216 (174 px).
class ScrollBars : public WindowTest {
 protected:
  struct Request {
    WORD code;
    WORD pos;
    int trackPos;
  };

  HWND MakeScrolled(DWORD extraStyle = 0, int w = 100, int h = 200) {
    HWND hwnd = Top(0, 30, w, h, WS_VISIBLE | WS_VSCROLL | extraStyle);
    Rec().handlers[hwnd] = [this](HWND target, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_VSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(target, SB_VERT, &si);
        requests_.push_back(Request{LOWORD(wp), HIWORD(wp), si.nTrackPos});
      }
      if (m == WM_PAINT && paintRed_) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(target, &ps);
        RECT all{0, 0, 1000, 1000};
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(hdc, &all, red);
        DeleteObject(red);
        EndPaint(target, &ps);
        return 0;
      }
      return std::nullopt;
    };
    return hwnd;
  }
  static void SetBar(HWND hwnd, int min, int max, UINT page, int pos, UINT extraMask = 0) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extraMask;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }
  void Stylus(Kind kind, int x, int y) { backend_->Push(inputtest::Stylus(kind, x, y)); }
  std::vector<WORD> Codes() const {
    std::vector<WORD> out;
    for (const Request& r : requests_) out.push_back(r.code);
    return out;
  }
  COLORREF Pixel(int x, int y) const { return ColorrefFromPixel(backend_->LastPresented().at(x, y)); }

  std::vector<Request> requests_;
  bool paintRed_ = false;
};

TEST_F(ScrollBars, TheClientAreaLeavesRoomForTheBars) {
  HWND v = MakeScrolled();
  HWND both = Top(120, 30, 100, 200, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  RECT rc{};
  ASSERT_TRUE(GetClientRect(v, &rc));
  EXPECT_EQ(rc, (RECT{0, 0, 87, 200}));
  ASSERT_TRUE(GetClientRect(both, &rc));
  EXPECT_EQ(rc, (RECT{0, 0, 87, 187}));
  // WM_SIZE at creation tells the client size, not the window's.
  bool sawSize = false;
  for (const Seen& s : Rec().seen) {
    if (s.hwnd == v && s.msg == WM_SIZE) {
      sawSize = true;
      EXPECT_EQ(LOWORD(static_cast<WPARAM>(s.lParam)), 87);
      EXPECT_EQ(HIWORD(static_cast<WPARAM>(s.lParam)), 200);
    }
  }
  EXPECT_TRUE(sawSize);
  // A child cannot reach under the bar: the stylus there goes to the bar.
  HWND child = Child(v, 5, 0, 0, 100, 50);
  PumpMessages();
  Clear();
  Tap(92, 60);
  Tap(80, 60);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_NCLBUTTONDOWN), (std::vector<HWND>{v}));
  EXPECT_EQ(WindowsThatGot(WM_LBUTTONDOWN), (std::vector<HWND>{child}));
}

TEST_F(ScrollBars, SetScrollInfoKeepsThePositionInsideTheRange) {
  HWND hwnd = MakeScrolled();
  struct Case {
    int min, max;
    UINT page;
    int pos, expected;
  };
  const Case cases[] = {
      {0, 399, 100, 50, 50}, {0, 399, 100, 350, 300}, {0, 399, 100, -5, 0},
      {10, 20, 0, 25, 20},   {0, 399, 0, 399, 399},   {-50, 50, 10, -60, -50},
  };
  for (const Case& c : cases) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = c.min;
    si.nMax = c.max;
    si.nPage = c.page;
    si.nPos = c.pos;
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, TRUE), c.expected) << c.pos;
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &got));
    EXPECT_EQ(got.nMin, c.min);
    EXPECT_EQ(got.nMax, c.max);
    EXPECT_EQ(got.nPage, c.page);
    EXPECT_EQ(got.nPos, c.expected);
    EXPECT_EQ(got.nTrackPos, c.expected);  // nothing is being dragged
  }
  EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 5, TRUE), -50);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 5);
}

TEST_F(ScrollBars, ABarWithNothingToScrollHidesAndTheClientGrows) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 150, 200, 0);  // the page covers everything
  RECT rc{};
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 100);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
  Clear();
  SetBar(hwnd, 0, 399, 200, 0);
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 87);
  ASSERT_EQ(Only({WM_SIZE}).size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<WPARAM>(Only({WM_SIZE})[0].lParam)), 87);
  // Asked to stay, it stays, greyed.
  SetBar(hwnd, 0, 150, 200, 0, SIF_DISABLENOSCROLL);
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 87);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
}

TEST_F(ScrollBars, ArrowsAndTrackSendLineAndPageRequests) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 100, 100);  // thumb at 43 + 44 = 87 .. 131
  PumpMessages();
  struct Case {
    int y;
    std::vector<WORD> codes;
  };
  const Case cases[] = {
      {35, {SB_LINEUP, SB_ENDSCROLL}},
      {225, {SB_LINEDOWN, SB_ENDSCROLL}},
      {60, {SB_PAGEUP, SB_ENDSCROLL}},  // track above the thumb (screen 86..129)
      {180, {SB_PAGEDOWN, SB_ENDSCROLL}},
  };
  for (const Case& c : cases) {
    requests_.clear();
    Tap(93, c.y);
    PumpMessages();
    EXPECT_EQ(Codes(), c.codes) << c.y;
  }
  // The window procedure never saw the stylus as a client tap.
  EXPECT_TRUE(WindowsThatGot(WM_LBUTTONDOWN).empty());
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 100);  // the bar waits for the window to move it
}

TEST_F(ScrollBars, AHeldArrowRepeatsUntilLifted) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 100, 0);
  PumpMessages();
  Stylus(Kind::StylusDown, 93, 225);
  RunFor(1000);
  Stylus(Kind::StylusUp, 93, 225);
  PumpMessages();
  std::vector<WORD> codes = Codes();
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  for (size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_LINEDOWN) << i;
  // Lifted: no more repeats.
  requests_.clear();
  RunFor(1000);
  EXPECT_TRUE(requests_.empty());
  (void)hwnd;
}

TEST_F(ScrollBars, AHeldTrackStopsWhenTheThumbReachesTheStylus) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 100, 0);
  Rec().handlers[hwnd] = [this](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_VSCROLL) return std::nullopt;
    requests_.push_back(Request{LOWORD(wp), HIWORD(wp), 0});
    if (LOWORD(wp) == SB_PAGEDOWN) SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 100, TRUE);
    return 0;
  };
  PumpMessages();
  // Screen y 160 is window y 130: the thumb (44 long) covers it from pos 200 on.
  Stylus(Kind::StylusDown, 93, 160);
  RunFor(2000);
  Stylus(Kind::StylusUp, 93, 160);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 200);
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 100, 0);  // thumb 44 px, 130 px of room for 300 steps
  PumpMessages();
  Stylus(Kind::StylusDown, 93, 80);   // on the thumb (screen y 43..86)
  Stylus(Kind::StylusMove, 93, 145);  // 65 px down: half the room
  Stylus(Kind::StylusMove, 40, 400);  // far below and off the bar: the end
  Stylus(Kind::StylusMove, 93, 0);    // far above: the start
  Stylus(Kind::StylusMove, 93, 80);   // back where it began: still the start, nothing new
  Stylus(Kind::StylusUp, 93, 80);
  PumpMessages();
  std::vector<std::pair<WORD, int>> got;
  for (const Request& r : requests_) got.push_back({r.code, r.trackPos});
  const std::vector<std::pair<WORD, int>> expected = {
      {SB_THUMBTRACK, 150},  {SB_THUMBTRACK, 300}, {SB_THUMBTRACK, 0},
      {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0},
  };
  EXPECT_EQ(got, expected);
  ASSERT_GE(requests_.size(), 2u);
  EXPECT_EQ(requests_[0].pos, 150);  // also in the high word
  EXPECT_EQ(requests_[1].pos, 300);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
  EXPECT_TRUE(WindowsThatGot(WM_MOUSEMOVE).empty());
  EXPECT_TRUE(WindowsThatGot(WM_LBUTTONUP).empty());
}

TEST_F(ScrollBars, ReleasingTheThumbGivesTheDraggedPosition) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 100, 0);
  PumpMessages();
  Stylus(Kind::StylusDown, 93, 80);
  Stylus(Kind::StylusMove, 93, 145);
  Stylus(Kind::StylusUp, 93, 145);
  PumpMessages();
  ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(requests_[1].trackPos, 150);
  EXPECT_EQ(requests_[1].pos, 150);
  // Afterwards the track position is the position again.
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(hwnd, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, si.nPos);
}

TEST_F(ScrollBars, TheThumbFollowsThePage) {
  HWND hwnd = MakeScrolled();
  struct Case {
    UINT page;
    int pos;
    int thumbTop, thumbBottom;  // from the bar's top edge
  };
  const Case cases[] = {
      {100, 0, 13, 57},      // 174 * 100 / 400 = 43.5 -> 44
      {200, 0, 13, 100},     // half the track
      {100, 300, 143, 187},  // at the end, flush with the down arrow
      {1, 0, 13, 21},        // never thinner than 8
      {0, 399, 174, 187},    // no page: a square thumb
  };
  for (const Case& c : cases) {
    SetBar(hwnd, 0, 399, c.page, c.pos);
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
    EXPECT_EQ(sbi.rcScrollBar, (RECT{87, 30, 100, 230}));
    EXPECT_EQ(sbi.dxyLineButton, 13);
    EXPECT_EQ(sbi.xyThumbTop, c.thumbTop) << c.page << " " << c.pos;
    EXPECT_EQ(sbi.xyThumbBottom, c.thumbBottom) << c.page << " " << c.pos;
  }
}

TEST_F(ScrollBars, TheBarIsPaintedBesideTheClientAndFollowsItsState) {
  paintRed_ = true;
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 200, 0);  // thumb window y 13..100
  PumpMessages();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(Pixel(86, 100), kRed);      // the client's last column
  EXPECT_EQ(Pixel(93, 30 + 60), face);  // inside the thumb
  COLORREF track = Pixel(93, 30 + 150);
  EXPECT_NE(track, face);
  EXPECT_NE(track, kRed);
  // The window moves the thumb to the end: the old place shows track.
  SetScrollPos(hwnd, SB_VERT, 200, TRUE);
  PumpMessages();
  EXPECT_EQ(Pixel(93, 30 + 60), track);
  EXPECT_EQ(Pixel(93, 30 + 150), face);
  // The up arrow shows a dark glyph somewhere in its middle.
  bool glyph = false;
  for (int y = 30; y < 43; ++y) {
    for (int x = 88; x < 99; ++x) glyph = glyph || Pixel(x, y) == GetSysColor(COLOR_BTNTEXT);
  }
  EXPECT_TRUE(glyph);
  // A client repaint does not wipe the bar.
  InvalidateRect(hwnd, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(Pixel(93, 30 + 150), face);
}

TEST_F(ScrollBars, ABarUncoveredByAnotherWindowIsRepainted) {
  HWND hwnd = MakeScrolled();
  SetBar(hwnd, 0, 399, 200, 200);
  HWND cover = Top(80, 150, 60, 60);
  Rec().handlers[cover] = Rec().handlers[hwnd];
  paintRed_ = true;
  PumpMessages();
  EXPECT_EQ(Pixel(93, 30 + 150), kRed);
  paintRed_ = false;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  DestroyWindow(cover);
  PumpMessages();
  EXPECT_EQ(Pixel(93, 30 + 150), face);
}

TEST_F(ScrollBars, ARepaintedBarStaysUnderTheWindowsAboveIt) {
  HWND main = Top(0, 30, 200, 200);
  HWND view = Child(main, 1, 0, 0, 100, 200, WS_VISIBLE | WS_VSCROLL);
  HWND over = Child(main, 2, 90, 100, 60, 60);  // a later sibling across the bar
  Rec().handlers[over] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT all{0, 0, 60, 60};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(hdc, &all, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
  };
  SetBar(view, 0, 399, 100, 0);
  PumpMessages();
  ASSERT_EQ(Pixel(93, 30 + 120), kRed);
  int overPaints = static_cast<int>(Only({WM_PAINT}).size());
  for (int pos : {100, 200, 300}) {
    SetScrollPos(view, SB_VERT, pos, TRUE);
    PumpMessages();
    EXPECT_EQ(Pixel(93, 30 + 120), kRed) << pos;
  }
  EXPECT_GT(static_cast<int>(Only({WM_PAINT}).size()), overPaints);
  // Where nothing covers it the bar moved.
  EXPECT_EQ(Pixel(93, 30 + 190), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ScrollBars, CallsOnWindowsWithoutBarsFail) {
  HWND plain = Top(0, 30, 50, 50);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  SetLastError(0);
  EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &si));
  EXPECT_EQ(GetLastError(), ERROR_NO_SCROLLBARS);
  EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, &si, TRUE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  si.cbSize = 3;
  EXPECT_FALSE(GetScrollInfo(plain, SB_VERT, &si));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Setting a range that needs a bar gives the window one.
  SetScrollRange(plain, SB_VERT, 0, 10, TRUE);
  EXPECT_NE(GetWindowLong(plain, GWL_STYLE) & WS_VSCROLL, 0);
  RECT rc{};
  GetClientRect(plain, &rc);
  EXPECT_EQ(rc.right, 37);
}

TEST_F(ScrollBars, AHorizontalBarSendsHorizontalRequests) {
  HWND hwnd = Top(0, 30, 200, 100, WS_VISIBLE | WS_HSCROLL);
  std::vector<WORD> codes;
  Rec().handlers[hwnd] = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_HSCROLL) codes.push_back(LOWORD(wp));
    EXPECT_NE(m, WM_VSCROLL);
    return std::nullopt;
  };
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMax = 99;
  si.nPage = 50;
  SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
  PumpMessages();
  Tap(5, 125);    // left arrow
  Tap(195, 125);  // right arrow
  Tap(150, 125);  // track right of the thumb
  PumpMessages();
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL, SB_PAGERIGHT,
                                      SB_ENDSCROLL}));
}

}  // namespace
}  // namespace wintest

/*
 * Exercises the track bar control on a headless screen: range and position, thumb geometry, keys,
 * stylus paging and dragging, ticks and parent-controlled drawing. Input is queued with Stylus,
 * Key or Tap and takes effect when messages are pumped. The control then reports to its parent,
 * whose handler stores scroll requests in scrolls_ and passes notifications to customDraw_ when a
 * test has set it. Tests compare those records, the control's answers and the presented pixels.
 * Two tests replace the parent's handler, which also switches off that recording.
 */
#include "platform/trackbar.h"

#include <cstddef>

#include "headless_input.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using Kind = InputEvent::Kind;

// Custom draw notifications carry this id in idFrom, which is how a test recognises the sender.
constexpr int kId = 1312;
// Used where the parent paints, so its pixels can be told from the control's own colours.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The blend track bar of the options' colour page: 150 x 35, ticks on top,
// a 24-pixel thumb, range 0 to 10. Placed at screen (20, 80).
class TrackBar : public WindowTest {
 protected:
  // The high word holds a position for the thumb codes; the drag test leaves it out of the
  // comparison for TB_ENDTRACK.
  struct Scroll {
    WORD code;
    WORD hiword;
    int posSeen;  // TBM_GETPOS while the parent handles it
    HWND from;
  };

  // The handler asks the control for its position while the request is still being handled, which
  // shows whether the thumb moved before or after the parent was told. Scroll requests are
  // answered with 0 and go no further. With customDraw_ empty, notifications fall through to the
  // default handling.
  void SetUp() override {
    WindowTest::SetUp();
    parent_ = Top(0, 30, 240, 200);
    Rec().handlers[parent_] = [this](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
      if (m == WM_HSCROLL) {
        auto from = reinterpret_cast<HWND>(lp);
        scrolls_.push_back(
            Scroll{LOWORD(wp), HIWORD(wp), static_cast<int>(SendMessage(from, TBM_GETPOS, 0, 0)), from});
        return 0;
      }
      if (m == WM_NOTIFY && customDraw_) return customDraw_(reinterpret_cast<NMCUSTOMDRAW*>(lp));
      return std::nullopt;
    };
  }
  // The parent's (20, 50) is screen (20, 80), the offset tests add to local coordinates. Other
  // styles may be passed, but the size, thumb length and range are the same for each call.
  HWND Make(DWORD style = TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH) {
    HWND tb = CreateWindowEx(0, TRACKBAR_CLASS, u"", WS_CHILD | WS_VISIBLE | style, 20, 50, 150, 35, parent_,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kId)), nullptr, nullptr);
    EXPECT_NE(tb, nullptr);
    SendMessage(tb, TBM_SETTHUMBLENGTH, 24, 0);
    SendMessage(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    return tb;
  }
  // Takes screen coordinates and only queues the event; several may be queued before one pump.
  void Stylus(Kind kind, int x, int y) { backend_->Push(inputtest::Stylus(kind, x, y)); }
  void Key(Kind kind, UINT vk) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    backend_->Push(e);
  }
  // Drops everything but the request codes, for tests where the order alone matters.
  std::vector<WORD> Codes() const {
    std::vector<WORD> out;
    for (const Scroll& s : scrolls_) out.push_back(s.code);
    return out;
  }
  COLORREF Pixel(int x, int y) const { return ColorrefFromPixel(backend_->LastPresented().at(x, y)); }
  static int Pos(HWND tb) { return static_cast<int>(SendMessage(tb, TBM_GETPOS, 0, 0)); }
  static RECT ThumbRect(HWND tb) {
    RECT r{};
    SendMessage(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }

  HWND parent_ = nullptr;
  std::vector<Scroll> scrolls_;
  std::function<LRESULT(NMCUSTOMDRAW*)> customDraw_;
};

// Positions outside the range are clamped: 11 becomes 10 and -3 becomes 0. The last case leaves
// the position at 10, which the shrinking range then pulls down to 4.
TEST_F(TrackBar, RangeAndPositionStayConsistent) {
  HWND tb = Make();
  EXPECT_EQ(SendMessage(tb, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessage(tb, TBM_GETRANGEMAX, 0, 0), 10);
  struct Case {
    LPARAM set;
    int expected;
  };
  for (const Case& c : {Case{6, 6}, Case{11, 10}, Case{-3, 0}, Case{10, 10}}) {
    SendMessage(tb, TBM_SETPOS, TRUE, c.set);
    EXPECT_EQ(Pos(tb), c.expected) << c.set;
  }
  SendMessage(tb, TBM_SETRANGEMAX, TRUE, 4);  // the position follows a shrinking range
  EXPECT_EQ(Pos(tb), 4);
  SendMessage(tb, TBM_SETRANGEMIN, TRUE, 2);
  SendMessage(tb, TBM_SETPOS, TRUE, 0);
  EXPECT_EQ(Pos(tb), 2);
  // The setters return the previous value, here the default: 2 / 5 is 0 in whole numbers, raised
  // to 1.
  EXPECT_EQ(SendMessage(tb, TBM_SETPAGESIZE, 0, 3), 1);  // a fifth of 2..4, at least 1
  EXPECT_EQ(SendMessage(tb, TBM_GETPAGESIZE, 0, 0), 3);
  EXPECT_EQ(SendMessage(tb, TBM_SETLINESIZE, 0, 2), 1);
  EXPECT_TRUE(scrolls_.empty());  // programs setting it are not told
}

// The channel runs from 2 to 148, and the 13-pixel thumb leaves 146 - 13 = 133 pixels of travel.
// Position 6 is 79.8 pixels along, rounded to 80, so the left edge is 82. At position 10 the thumb
// ends flush with the channel at 148.
TEST_F(TrackBar, TheFixedThumbAndTheChannelLieWhereTheParentPaintsThem) {
  HWND tb = Make();
  SendMessage(tb, TBM_SETPOS, TRUE, 6);
  EXPECT_EQ(ThumbRect(tb), (RECT{82, 8, 95, 32}));  // 13 x 24, 6/10 of 133 px along
  RECT channel{};
  SendMessage(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  EXPECT_EQ(channel, (RECT{2, 18, 148, 22}));
  EXPECT_EQ(SendMessage(tb, TBM_GETTHUMBLENGTH, 0, 0), 24);
  SendMessage(tb, TBM_SETPOS, TRUE, 0);
  EXPECT_EQ(ThumbRect(tb).left, 2);
  SendMessage(tb, TBM_SETPOS, TRUE, 10);
  EXPECT_EQ(ThumbRect(tb).right, 148);
}

TEST_F(TrackBar, KeysMoveTheThumbAndTellTheParent) {
  HWND tb = Make();
  SendMessage(tb, TBM_SETPAGESIZE, 0, 3);
  SendMessage(tb, TBM_SETPOS, TRUE, 5);
  // Key events go to the focus window, so without this the control would not see them.
  SetFocus(tb);
  struct Case {
    UINT vk;
    WORD code;
    int pos;
  };
  // The cases build on one another, starting from 5 with a page of 3. The second VK_NEXT would
  // reach 11 and stops at 10. VK_LEFT at 0 moves nothing, yet the parent is still told.
  const Case cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 6}, {VK_LEFT, TB_LINEUP, 5},  {VK_NEXT, TB_PAGEDOWN, 8},
      {VK_NEXT, TB_PAGEDOWN, 10}, {VK_PRIOR, TB_PAGEUP, 7}, {VK_HOME, TB_TOP, 0},
      {VK_LEFT, TB_LINEUP, 0},    {VK_END, TB_BOTTOM, 10},
  };
  for (const Case& c : cases) {
    scrolls_.clear();
    Key(Kind::KeyDown, c.vk);
    Key(Kind::KeyUp, c.vk);
    PumpMessages();
    // Key down sends the move and key up sends TB_ENDTRACK. A fatal check, because the lines below
    // index both entries.
    ASSERT_EQ(scrolls_.size(), 2u) << c.vk;
    EXPECT_EQ(scrolls_[0].code, c.code) << c.vk;
    EXPECT_EQ(scrolls_[0].posSeen, c.pos) << c.vk;  // already moved when the parent hears of it
    EXPECT_EQ(scrolls_[0].from, tb);
    EXPECT_EQ(scrolls_[1].code, TB_ENDTRACK);
  }
}

TEST_F(TrackBar, AVerticalTrackBarRunsTopToBottomAndSendsVerticalRequests) {
  // Created directly, since Make fixes a wide, low size that does not suit a vertical bar.
  HWND tb = CreateWindowEx(0, TRACKBAR_CLASS, u"", WS_CHILD | WS_VISIBLE | TBS_VERT | TBS_AUTOTICKS, 20, 10,
                           30, 120, parent_, nullptr, nullptr, nullptr);
  std::vector<WORD> vertical;
  // Replaces the fixture's handler, so scrolls_ stays empty here. The horizontal message must not
  // turn up at all.
  Rec().handlers[parent_] = [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    EXPECT_NE(m, WM_HSCROLL);
    if (m == WM_VSCROLL && reinterpret_cast<HWND>(lp) == tb) vertical.push_back(LOWORD(wp));
    return std::nullopt;
  };
  SendMessage(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 4));
  RECT top = ThumbRect(tb);
  SendMessage(tb, TBM_SETPOS, TRUE, 4);
  RECT bottom = ThumbRect(tb);
  EXPECT_EQ(top.left, bottom.left);
  EXPECT_GT(bottom.top, top.top);
  EXPECT_GT(top.bottom - top.top, 0);
  EXPECT_LT(top.bottom - top.top, top.right - top.left);  // the thumb lies across the channel
  // Range 0 to 4 has five positions, and TBS_AUTOTICKS puts a tick at each.
  EXPECT_EQ(SendMessage(tb, TBM_GETNUMTICS, 0, 0), 5);
  SetFocus(tb);
  // No key up follows, which is why the list below has no TB_ENDTRACK after TB_LINEUP.
  Key(Kind::KeyDown, VK_UP);
  PumpMessages();
  EXPECT_EQ(Pos(tb), 3);
  // Screen (35, 45) is local (15, 5). The default page is 1, as 4 / 5 rounds down to 0, so 3
  // becomes 2.
  Tap(20 + 15, 30 + 10 + 5);  // above the thumb: a page toward the top
  PumpMessages();
  EXPECT_EQ(vertical, (std::vector<WORD>{TB_LINEUP, TB_PAGEUP, TB_ENDTRACK}));
  EXPECT_EQ(Pos(tb), 2);  // the default page: a fifth of the range, at least 1
}

TEST_F(TrackBar, ATapOnTheChannelPagesTowardIt) {
  HWND tb = Make();
  SendMessage(tb, TBM_SETPAGESIZE, 0, 2);
  SendMessage(tb, TBM_SETPOS, TRUE, 5);  // thumb at local x 69..82, screen 89..102
  PumpMessages();
  // Local x 120, right of the thumb: one page forward, from 5 to 7. The tap at 30 is local x 10,
  // left of the thumb, and pages back to 5.
  Tap(140, 100);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{TB_PAGEDOWN, TB_ENDTRACK}));
  EXPECT_EQ(Pos(tb), 7);
  scrolls_.clear();
  Tap(30, 100);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{TB_PAGEUP, TB_ENDTRACK}));
  EXPECT_EQ(Pos(tb), 5);
  EXPECT_EQ(GetFocus(), tb);
}

TEST_F(TrackBar, AHeldTapPagesUntilTheThumbArrives) {
  HWND tb = Make();
  SendMessage(tb, TBM_SETPAGESIZE, 0, 2);
  PumpMessages();
  // Local x 120: the thumb covers it at position 8 (8/10 of 133 = 106: local 108..121).
  Stylus(Kind::StylusDown, 140, 100);
  // Long enough for the page to repeat from 0 through 2, 4 and 6 to 8. At 6 the thumb spans 82 to
  // 95 and misses the stylus; at 8 it covers x 120, so paging stops although the stylus is still
  // down.
  RunFor(3000);
  Stylus(Kind::StylusUp, 140, 100);
  PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_ENDTRACK}));
  EXPECT_EQ(Pos(tb), 8);
}

// One position is 13.3 pixels. Movement counts from the point of the press, and y is ignored: 140
// and 60 both lie outside the control's 80 to 115, yet the drag goes on. A move that does not
// change the rounded position sends nothing.
TEST_F(TrackBar, DraggingTheThumbTracksItThenGivesTheFinalPosition) {
  HWND tb = Make();
  PumpMessages();
  // Thumb at 0: local x 2..15 (screen 22..35); 133 px cover 10 positions.
  Stylus(Kind::StylusDown, 25, 100);
  Stylus(Kind::StylusMove, 25 + 40, 100);   // 40 px: 3.0 positions
  Stylus(Kind::StylusMove, 25 + 46, 100);   // 3.46: still 3, nothing sent
  Stylus(Kind::StylusMove, 25 + 400, 140);  // far off to the right: the end
  Stylus(Kind::StylusMove, 25 + 80, 60);    // 6.0
  Stylus(Kind::StylusUp, 25 + 80, 60);
  PumpMessages();
  std::vector<std::pair<WORD, int>> got;
  // TB_ENDTRACK gets -1 in place of its high word, so the comparison does not depend on what that
  // word holds.
  for (const Scroll& s : scrolls_) got.push_back({s.code, s.code == TB_ENDTRACK ? -1 : s.hiword});
  const std::vector<std::pair<WORD, int>> expected = {
      {TB_THUMBTRACK, 3}, {TB_THUMBTRACK, 10}, {TB_THUMBTRACK, 6}, {TB_THUMBPOSITION, 6}, {TB_ENDTRACK, -1}};
  EXPECT_EQ(got, expected);
  for (const Scroll& s : scrolls_) {
    if (s.code != TB_ENDTRACK) {
      EXPECT_EQ(s.posSeen, s.hiword);
    }
  }
  EXPECT_EQ(Pos(tb), 6);
}

// With automatic ticks the range 0 to 10 gives 11, without them just the two ends remain, and
// TBS_NOTICKS overrides TBS_AUTOTICKS.
TEST_F(TrackBar, TicksAreDrawnAtEveryStepOrOnlyAtTheEnds) {
  struct Case {
    DWORD style;
    int ticks;
  };
  const Case cases[] = {{TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH, 11},
                        {TBS_TOP | TBS_FIXEDLENGTH, 2},
                        {TBS_AUTOTICKS | TBS_NOTICKS | TBS_FIXEDLENGTH, 0}};
  for (const Case& c : cases) {
    HWND tb = Make(c.style);
    PumpMessages();
    EXPECT_EQ(SendMessage(tb, TBM_GETNUMTICS, 0, 0), c.ticks);
    // The row of ticks above the thumb: screen y 80 + 3.
    int runs = 0;
    bool inRun = false;
    for (int x = 20; x < 170; ++x) {
      // Neighbouring dark pixels count as one run, so a tick wider than a pixel is still one tick.
      bool dark = Pixel(x, 83) == GetSysColor(COLOR_BTNTEXT);
      if (dark && !inRun) ++runs;
      inRun = dark;
    }
    EXPECT_EQ(runs, c.ticks) << c.style;
    // The next case creates its control at the same place, so this one has to go first.
    DestroyWindow(tb);
  }
}

TEST_F(TrackBar, CustomDrawAsksForEachPartInOrderAndHonoursSkipDefault) {
  std::vector<std::pair<DWORD, UINT_PTR>> stages;
  RECT thumbSeen{};
  customDraw_ = [&](NMCUSTOMDRAW* cd) -> LRESULT {
    EXPECT_EQ(cd->hdr.code, NM_CUSTOMDRAW);
    EXPECT_EQ(cd->hdr.idFrom, static_cast<UINT_PTR>(kId));
    // The item field is recorded as 0 at the first stage, where no part is being drawn yet.
    stages.push_back({cd->dwDrawStage, cd->dwDrawStage == CDDS_PREPAINT ? 0 : cd->dwItemSpec});
    // Asks for a further call per part; the callback sees the ticks, channel and thumb because of
    // this answer.
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->dwItemSpec != TBCD_THUMB) return CDRF_DODEFAULT;
    thumbSeen = cd->rc;
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(cd->hdc, &cd->rc, green);
    DeleteObject(green);
    return CDRF_SKIPDEFAULT;
  };
  HWND tb = Make();
  // Set before the first pump, so creation, range and position end in a single paint and the
  // stages appear once.
  SendMessage(tb, TBM_SETPOS, TRUE, 6);
  PumpMessages();
  const std::vector<std::pair<DWORD, UINT_PTR>> expected = {{CDDS_PREPAINT, 0},
                                                            {CDDS_ITEMPREPAINT, TBCD_TICS},
                                                            {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
                                                            {CDDS_ITEMPREPAINT, TBCD_THUMB}};
  EXPECT_EQ(stages, expected);
  EXPECT_EQ(thumbSeen, ThumbRect(tb));
  // The parent's thumb, all of it, and none of the default one.
  for (int y = 8; y < 32; ++y) {
    for (int x = 82; x < 95; ++x) ASSERT_EQ(Pixel(20 + x, 80 + y), kGreen) << x << "," << y;
  }
  // The channel was drawn by the control: its inside is the window colour.
  EXPECT_EQ(Pixel(20 + 40, 80 + 20), GetSysColor(COLOR_WINDOW));
}

TEST_F(TrackBar, CustomDrawSeesTheThumbPressedWhileHeldAndCanSkipEverything) {
  std::vector<UINT> thumbStates;
  bool skipAll = false;
  customDraw_ = [&](NMCUSTOMDRAW* cd) -> LRESULT {
    if (cd->dwDrawStage == CDDS_PREPAINT) return skipAll ? CDRF_SKIPDEFAULT : CDRF_NOTIFYITEMDRAW;
    if (cd->dwItemSpec == TBCD_THUMB) thumbStates.push_back(cd->uItemState & CDIS_SELECTED);
    return CDRF_DODEFAULT;
  };
  HWND tb = Make();
  PumpMessages();
  // Pumping after the press and again after the release gives the thumb a separate paint in each
  // state: normal, pressed, normal.
  Stylus(Kind::StylusDown, 25, 100);
  PumpMessages();
  Stylus(Kind::StylusUp, 25, 100);
  PumpMessages();
  EXPECT_EQ(thumbStates, (std::vector<UINT>{0, CDIS_SELECTED, 0}));
  // Skipping at the first stage leaves only the background.
  skipAll = true;
  InvalidateRect(tb, nullptr, TRUE);
  PumpMessages();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Local y 20 crosses both channel and thumb, so a row of plain face colour proves neither was
  // drawn.
  for (int x = 0; x < 150; ++x) ASSERT_EQ(Pixel(20 + x, 80 + 20), face) << x;
}

TEST_F(TrackBar, TheParentChoosesTheBackground) {
  customDraw_ = nullptr;
  // The returned brush is what the control fills its background with, so a null brush leaves the
  // parent's pixels alone. The two points checked lie near opposite corners, clear of channel and
  // thumb.
  Rec().handlers[parent_] = [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_CTLCOLORSTATIC) return std::nullopt;
    SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
  };
  // The parent painted green beforehand; a null brush keeps it.
  HDC hdc = GetDC(parent_);
  RECT all{0, 0, 240, 200};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(hdc, &all, green);
  DeleteObject(green);
  ReleaseDC(parent_, hdc);
  Make();
  PumpMessages();
  EXPECT_EQ(Pixel(20 + 1, 80 + 1), kGreen);
  EXPECT_EQ(Pixel(20 + 140, 80 + 33), kGreen);
}

}  // namespace
}  // namespace wintest

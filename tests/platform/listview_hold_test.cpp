// Tap-and-hold on a list view: the stylus held still on an entry selects it
// and sends the list the context-menu message, which a subclass sees first;
// a tap or a drag stays what it was.
#include "commctrl_fixture.h"
#include "platform/shell.h"

namespace cctest {
namespace {

constexpr int kX = 10;
constexpr int kY = 20;

struct HoldSeen {
  int contextMenus = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  int selectedBefore = -2;  // what the subclass sees before the list's own handling
  int selectedAfter = -2;
};
HoldSeen& Seen() {
  static HoldSeen seen;
  return seen;
}
WNDPROC& Kept() {
  static WNDPROC proc = nullptr;
  return proc;
}

LRESULT HoldListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_CONTEXTMENU) return CallWindowProc(Kept(), hwnd, msg, wParam, lParam);
  ++Seen().contextMenus;
  Seen().wParam = wParam;
  Seen().lParam = lParam;
  Seen().selectedBefore = ListView_GetNextItem(hwnd, -1, LVNI_SELECTED);
  const LRESULT r = CallWindowProc(Kept(), hwnd, msg, wParam, lParam);
  Seen().selectedAfter = ListView_GetNextItem(hwnd, -1, LVNI_SELECTED);
  return r;
}

class ListViewHold : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    Seen() = HoldSeen{};
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, WC_LISTVIEW, &wc));
    Kept() = wc.lpfnWndProc;
    wc.lpfnWndProc = HoldListProc;
    wc.lpszClassName = u"hold_lb";
    ASSERT_NE(RegisterClass(&wc), 0);
    lv_ = Make(u"hold_lb", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_VSCROLL, kX, kY, 120, 120);
    ASSERT_NE(lv_, nullptr);
    AddColumns(lv_, {{u"nick", 100}});
    std::vector<std::vector<std::u16string>> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({u"user" + std::u16string(1, u'a' + i % 26)});
    AddRows(lv_, rows);
    PumpMessages();
    Log().notes.clear();
  }

  // Events delivered when the virtual clock reaches their time (ms from now).
  void Timeline(inputtest::EventTimeline events) {
    const std::uint64_t start = backend_->NowMs();
    for (auto& e : events) e.first += start;
    timeline_ = std::move(events);
    inputtest::PlayTimeline(*backend_, timeline_);
  }
  POINT OnItem(int i) {
    RECT r;
    EXPECT_TRUE(ListView_GetItemRect(lv_, i, &r, LVIR_BOUNDS));
    return POINT{kX + r.left + 10, kY + (r.top + r.bottom) / 2};
  }
  // The whole timeline and a little more; bounded by the virtual clock.
  void Run() {
    RunFor(kHoldMs + 1000);
    PumpMessages();
  }

  HWND lv_ = nullptr;
  inputtest::EventTimeline timeline_;
};

using Kind = InputEvent::Kind;
using inputtest::Stylus;

TEST_F(ListViewHold, HoldSelectsTheEntryAndTheSubclassGetsTheContextMenu) {
  const POINT p = OnItem(4);
  Timeline({{0, Stylus(Kind::StylusDown, p.x, p.y)}, {kHoldMs + 300, Stylus(Kind::StylusUp, p.x, p.y)}});
  Run();
  ASSERT_EQ(Seen().contextMenus, 1);
  EXPECT_EQ(Seen().wParam, reinterpret_cast<WPARAM>(lv_));
  EXPECT_EQ(GET_X_LPARAM(Seen().lParam), p.x);  // screen coordinates
  EXPECT_EQ(GET_Y_LPARAM(Seen().lParam), p.y);
  EXPECT_EQ(Seen().selectedAfter, 4);
  // The hold is no click, and the lift after it starts nothing.
  EXPECT_TRUE(NotesWith(NM_CLICK).empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListViewHold, TheListsOwnHandlingSelectsTheEntryUnderThePoint) {
  // A context menu for another entry than the selected one (the stylus held
  // on it after the list had scrolled) moves the selection there.
  ListView_SetItemState(lv_, 0, LVIS_SELECTED, LVIS_SELECTED);
  const POINT p = OnItem(2);
  SendMessage(lv_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(lv_),
              MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  EXPECT_EQ(Seen().selectedBefore, 0);
  EXPECT_EQ(Seen().selectedAfter, 2);
}

TEST_F(ListViewHold, ATapLiftedBeforeTheHoldTimeClicksAndOpensNoMenu) {
  const POINT p = OnItem(3);
  Timeline({{0, Stylus(Kind::StylusDown, p.x, p.y)}, {kHoldMs / 2, Stylus(Kind::StylusUp, p.x, p.y)}});
  Run();
  EXPECT_EQ(Seen().contextMenus, 0);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 3);
  const auto clicks = NotesWith(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].from, lv_);
}

TEST_F(ListViewHold, ADragBeforeTheHoldTimeScrollsAndOpensNoMenu) {
  const POINT p = OnItem(6);
  Timeline({{0, Stylus(Kind::StylusDown, p.x, p.y)},
            {100, Stylus(Kind::StylusMove, p.x, p.y - 30)},
            {200, Stylus(Kind::StylusMove, p.x, p.y - 60)},
            {kHoldMs + 400, Stylus(Kind::StylusUp, p.x, p.y - 60)}});
  Run();
  EXPECT_EQ(Seen().contextMenus, 0);
  EXPECT_GT(ListView_GetTopIndex(lv_), 0);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  ASSERT_TRUE(GetScrollInfo(lv_, SB_VERT, &si));
  EXPECT_EQ(si.nPos, ListView_GetTopIndex(lv_));
}

}  // namespace
}  // namespace cctest

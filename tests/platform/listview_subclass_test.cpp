// The list view and tab control as programs use them: looked up by class
// name and subclassed, a list that goes away in its own tap, owner-drawn
// lists inside a tab control, and other modules' class registrars.
#include "commctrl_fixture.h"
#include "platform/toolbar.h"
#include "platform/trackbar.h"

namespace cctest {
namespace {

// The code registers copies of system control classes with its own window procedures in front and
// checks that the controls still work through them. Subclass stores the original procedure in a
// static slot such as this one, and the replacement passes on to it what it does not handle
// itself, so the slot must be filled before a window of the class exists. What the procedures
// notice goes into the shared record behind Seen(), which the fixture clears for each test. The
// later tests check that class registrars run when they should, and that a copied class needs its
// extra window bytes.
WNDPROC& KeptListProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

// The value -2 means nothing was recorded. It differs from -1, which ListView_GetNextItem returns
// when no row is selected.
struct SubclassSeen {
  int contextMenus = 0;
  int selectedAtContextMenu = -2;
  int tappedColumn = -2;
  bool destroyOnTick = false;
  int tabDraws = 0;
};
SubclassSeen& Seen() {
  static SubclassSeen seen;
  return seen;
}

LRESULT MyListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CONTEXTMENU) {
    // As a program's list does: the list view selects the row under the stylus first.
    const LRESULT r = CallWindowProc(KeptListProc(), hwnd, msg, wParam, lParam);
    ++Seen().contextMenus;
    Seen().selectedAtContextMenu = ListView_GetNextItem(hwnd, -1, LVNI_SELECTED);
    return r;
  }
  if (msg == WM_LBUTTONDOWN) {
    // The list view handles the press before the hit test, because the window may be gone a few
    // lines later.
    const LRESULT r = CallWindowProc(KeptListProc(), hwnd, msg, wParam, lParam);
    LVHITTESTINFO hit;
    hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (ListView_SubItemHitTest(hwnd, &hit) >= 0) Seen().tappedColumn = hit.iSubItem;
    if (Seen().destroyOnTick && hit.iSubItem == 2) DestroyWindow(hwnd);
    // After a DestroyWindow above, hwnd is no longer valid. Only the saved result is used from
    // there on.
    return r;
  }
  return CallWindowProc(KeptListProc(), hwnd, msg, wParam, lParam);
}

WNDPROC& KeptTabProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

LRESULT MyTabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Claims draw requests that come from a list view inside the tab control. Requests from other
  // kinds of control still reach the original procedure.
  if (msg == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_LISTVIEW) {
    ++Seen().tabDraws;
    return 0;
  }
  return CallWindowProc(KeptTabProc(), hwnd, msg, wParam, lParam);
}

// Registers `name` from a system class with a replaced procedure.
void Subclass(const char16_t* system, const char16_t* name, WNDPROC proc, WNDPROC& kept) {
  WNDCLASS wc;
  // Starting from the full system class keeps cbWndExtra, the room the control needs for its
  // state.
  ASSERT_TRUE(GetClassInfo(nullptr, system, &wc));
  kept = wc.lpfnWndProc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hbrBackground = nullptr;
  ASSERT_NE(RegisterClass(&wc), 0);
}

class ListViewSubclass : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    // The record is static and would otherwise carry counts and destroyOnTick over into the next
    // test.
    Seen() = SubclassSeen{};
    Subclass(WC_LISTVIEW, u"my_lb", MyListProc, KeptListProc());
  }
};

TEST_F(ListViewSubclass, SubclassSeesTheContextMenuAfterTheRowIsSelected) {
  HWND lv = Make(u"my_lb", LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, 0, 0, 100, 100);
  ASSERT_NE(lv, nullptr);
  AddColumns(lv, {{u"", 100}});
  AddRows(lv, {{u"@op"}, {u"+voice"}, {u"user"}});
  EXPECT_EQ(ListView_GetItemCount(lv), 3);
  RECT r;
  ListView_GetItemRect(lv, 2, &r, LVIR_BOUNDS);
  // The list sits at 0, 0 without a frame, so its own coordinates serve as screen coordinates.
  Push(InputEvent::Kind::SecondaryClick, 10, r.top + 2);
  PumpMessages();
  EXPECT_EQ(Seen().contextMenus, 1);
  EXPECT_EQ(Seen().selectedAtContextMenu, 2);
}

TEST_F(ListViewSubclass, ListThatDestroysItselfInItsOwnTapLeavesNothingBehind) {
  Seen().destroyOnTick = true;
  HWND lv = Make(u"my_lb", LVS_REPORT | LVS_NOCOLUMNHEADER, 0, 0, 200, 3 * 18 + 2, 111);
  ListView_SetExtendedListViewStyle(lv, LVS_EX_SUBITEMIMAGES);
  AddColumns(lv, {{u"", 0}, {u"", 80}, {u"", 18}, {u"", 18}});
  AddRows(lv, {{u"", u"/join"}, {u"", u"/jump"}});
  RECT tick;
  // Row 1, column 2 is the cell for which MyListProc destroys the window.
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 1, 2, LVIR_BOUNDS, &tick));
  Tap(tick.left + 5, tick.top + 5);
  EXPECT_EQ(Seen().tappedColumn, 2);
  EXPECT_FALSE(IsWindow(lv));
  // If the press took the capture, it must not outlive the destroyed window.
  EXPECT_EQ(GetCapture(), nullptr);
  // The rest of the gesture finds no list and does no harm.
  Tap(tick.left + 5, tick.top + 5);
}

TEST_F(ListViewSubclass, OwnerDrawnListInsideATabControlAsksTheTabControl) {
  Subclass(WC_TABCONTROL, u"my_tab", MyTabProc, KeptTabProc());
  HWND tab = Make(u"my_tab", TCS_OWNERDRAWFIXED, 0, 0, 240, 250, 110);
  HWND list = CreateWindowEx(
      WS_EX_CLIENTEDGE, WC_LISTVIEW, u"lista",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER,
      180, 17, 60, 233, tab, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  ListView_SetTextBkColor(list, CLR_NONE);
  LVCOLUMN col;
  ASSERT_EQ(ListView_InsertColumn(list, 0, &col), 0);
  RECT client;
  GetClientRect(list, &client);
  ASSERT_TRUE(ListView_SetColumnWidth(list, 0, client.right));
  AddRows(list, {{u"@Bob"}, {u"carol"}});
  Screen();
  // Owner-draw requests go to the list's parent, here the tab control. Two rows painted once give
  // two.
  EXPECT_EQ(Seen().tabDraws, 2);
  EXPECT_TRUE(Log().draws.empty());  // nothing reached the tab control's parent
}

int& RegistrarRuns() {
  static int runs = 0;
  return runs;
}
void RegisterTestBar() {
  // Counted before the early return, so a run shows up even when the class already exists.
  ++RegistrarRuns();
  WNDCLASS existing;
  // Registering the same name twice would fail, so a repeated run stops here.
  if (GetClassInfo(nullptr, u"TestBar32", &existing)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"TestBar32";
  wc.style = CS_GLOBALCLASS;
  RegisterClass(&wc);
}

TEST_F(ListViewSubclass, RegistrarsOfOtherModulesSurviveResetsAndRunOnInit) {
  RegistrarRuns() = 0;
  detail::AddCommonControlRegistrar(ICC_BAR_CLASSES, &RegisterTestBar);
  WNDCLASS wc;
  EXPECT_TRUE(GetClassInfo(nullptr, u"TestBar32", &wc));
  ResetWindowSystem();
  EXPECT_TRUE(GetClassInfo(nullptr, u"TestBar32", &wc));
  // Taken after the reset, so runs caused by adding the registrar or by resetting do not count in
  // the comparisons below.
  const int before = RegistrarRuns();
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&init);
  // The registrar was added for ICC_BAR_CLASSES, so initialising another group must not run it.
  EXPECT_EQ(RegistrarRuns(), before);
  init.dwICC = ICC_BAR_CLASSES;
  InitCommonControlsEx(&init);
  EXPECT_EQ(RegistrarRuns(), before + 1);
}

// A copy of a class registered without its extra bytes has no room for the
// control's state: its windows cannot be made.
TEST_F(CommonControlTest, ASubclassWithoutTheExtraBytesCannotMakeWindows) {
  for (const char16_t* name : {WC_LISTVIEW, WC_TABCONTROL, TOOLBARCLASSNAME, TRACKBAR_CLASS}) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, name, &wc));
    const std::u16string copy = u"bare_" + std::u16string(name);
    // The class structure only points at the name, so the string has to live until the window has
    // been tried.
    wc.lpszClassName = copy.c_str();
    wc.cbWndExtra = 0;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(Make(copy.c_str(), 0, 0, 0, 50, 20), nullptr) << std::string(copy.begin(), copy.end());
  }
}

}  // namespace
}  // namespace cctest

/*
 * Exercises a Win32-style windowing API from creation to destruction, together with classes,
 * subclassing, per-window values, text, the window tree and stacking order. Messages go through a
 * recording procedure, and its log is read back in arrival order with Only and WindowsThatGot.
 * Where set-up traffic would disturb a result, Clear empties the log just before the action. A
 * handler installed through Rec() may answer a message with a value, while nullopt leaves it to
 * the normal handling.
 */
#include "window_fixture.h"

namespace wintest {
namespace {

class Lifecycle : public WindowTest {};

TEST_F(Lifecycle, CreationSendsCreateThenSizeAndMove) {
  HWND w = Top(5, 40, 50, 60);
  ASSERT_NE(w, nullptr);
  auto got = Only({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].msg, WM_NCCREATE);
  EXPECT_EQ(got[1].msg, WM_CREATE);
  EXPECT_EQ(got[2].msg, WM_SIZE);
  EXPECT_EQ(got[2].lParam, MAKELPARAM(50, 60));
  EXPECT_EQ(got[3].msg, WM_MOVE);
  EXPECT_EQ(got[3].lParam, MAKELPARAM(5, 40));
}

TEST_F(Lifecycle, CreateStructCarriesTheArguments) {
  int param = 0;
  CREATESTRUCT seen;
  // WM_CREATE arrives before CreateWindowEx returns a handle, so the handler has to be set for all
  // windows rather than keyed by one. The parent's creation fills seen first and the child's then
  // overwrites it, which leaves the child's values for the checks.
  Rec().forAll = [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCT*>(lp);
    return std::nullopt;
  };
  HWND parent = Top();
  // For a WS_CHILD window the menu argument carries the control id, here 77.
  HWND w = CreateWindowEx(WS_EX_CLIENTEDGE, kClass, u"t", WS_CHILD, 1, 2, 3, 4, parent,
                          reinterpret_cast<HMENU>(77), nullptr, &param);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.hwndParent, parent);
  EXPECT_EQ(seen.x, 1);
  EXPECT_EQ(seen.cy, 4);
  EXPECT_EQ(seen.dwExStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(GetDlgCtrlID(w), 77);
  EXPECT_EQ(GetDlgItem(parent, 77), w);
}

TEST_F(Lifecycle, CreateRefusedByTheProcedureFails) {
  Rec().forAll = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // A result of -1 from WM_CREATE makes the creation fail. The window still needs its
    // WM_NCDESTROY, and since its handle is never returned, the log is the place to look for that
    // message.
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  SetLastError(0);
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_WINDOW_CREATION_REFUSED);
  EXPECT_FALSE(WindowsThatGot(WM_NCDESTROY).empty());  // cleaned up properly
}

TEST_F(Lifecycle, DestroyOrderParentFirstThenChildrenNcDestroyLast) {
  HWND p = Top();
  HWND a = Child(p, 1, 0, 0, 10, 10);
  HWND a1 = Child(a, 2, 0, 0, 5, 5);
  HWND b = Child(p, 3, 10, 0, 10, 10);
  Clear();
  ASSERT_TRUE(DestroyWindow(p));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Only({WM_DESTROY, WM_NCDESTROY})) order.emplace_back(s.hwnd, s.msg);
  // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up. The subtree of a, with a1 inside
  // it, is finished completely before b hears anything, and p gets the very last message.
  std::vector<std::pair<HWND, UINT>> expected = {{p, WM_DESTROY},    {a, WM_DESTROY},   {a1, WM_DESTROY},
                                                 {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_DESTROY},
                                                 {b, WM_NCDESTROY},  {p, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {p, a, a1, b}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Lifecycle, ChildrenStillExistDuringParentDestroy) {
  HWND p = Top();
  HWND c = Child(p, 1, 0, 0, 10, 10);
  bool childAliveInDestroy = false;
  Rec().handlers[p] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) childAliveInDestroy = IsWindow(c) && GetDlgItem(p, 1) == c;
    return std::nullopt;
  };
  DestroyWindow(p);
  EXPECT_TRUE(childAliveInDestroy);
}

TEST_F(Lifecycle, OwnedWindowsAreDestroyedBeforeTheirOwner) {
  HWND owner = Top();
  HWND popup =
      CreateWindowEx(0, kClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  Clear();
  DestroyWindow(owner);
  EXPECT_EQ(WindowsThatGot(WM_DESTROY), (std::vector<HWND>{popup, owner}));
}

TEST_F(Lifecycle, DestroyClearsFocusAndCapture) {
  HWND p = Top();
  HWND c = Child(p, 1, 0, 0, 10, 10);
  SetFocus(c);
  SetCapture(c);
  // The focus and the capture belong to the child, not to the window being destroyed, so they have
  // to be cleared for descendants as well.
  DestroyWindow(p);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Lifecycle, CloseDestroysByDefault) {
  HWND w = Top();
  PostMessage(w, WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Lifecycle, ADestroyingProcedureCanStillTouchItsHandle) {
  HWND w = Top();
  Rec().handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CLOSE) {
      // After this call the procedure is still running for a window that is gone, and using the
      // handle must simply give false or 0. Returning 0 keeps WM_CLOSE from the default handling,
      // which would try to destroy the window again.
      DestroyWindow(h);
      EXPECT_FALSE(IsWindow(h));
      EXPECT_EQ(GetWindowLong(h, GWL_USERDATA), 0);
      return 0;
    }
    return std::nullopt;
  };
  SendMessage(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Lifecycle, DefaultSizeIsTheWorkArea) {
  HWND w = CreateWindowEx(0, kClass, u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT r{};
  GetWindowRect(w, &r);
  // The screen is 240 by 320 and the work area leaves out the top 26 rows, so a window with
  // default placement is 320 - 26 = 294 high.
  EXPECT_EQ(r, (RECT{0, 26, 240, 320}));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 26, 240, 320}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

TEST_F(Lifecycle, ErrorsOfCreation) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  SetLastError(0);
  EXPECT_EQ(CreateWindowEx(0, kClass, u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  SetLastError(0);
  // The address of a function is a non-null value that was never a window, so this covers more
  // than a null check.
  EXPECT_FALSE(DestroyWindow(reinterpret_cast<HWND>(&SetLastError)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// --- classes ---

TEST_F(Lifecycle, ClassNamesAreCaseInsensitiveAndUnique) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  // This matches the fixture's class in all but case, so registering it has to fail and leave that
  // class as it was, with its own procedure and its 8 extra bytes.
  wc.lpszClassName = u"recwnd";
  SetLastError(0);
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(nullptr, u"RECWND", &info));
  EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
  EXPECT_EQ(info.cbWndExtra, 8);
  SetLastError(0);
  EXPECT_FALSE(GetClassInfo(nullptr, u"missing", &info));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(Lifecycle, ClassWithWindowsCannotBeUnregistered) {
  HWND w = Top();
  SetLastError(0);
  EXPECT_FALSE(UnregisterClass(kClass, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass(kClass, nullptr));
  WNDCLASS info;
  EXPECT_FALSE(GetClassInfo(nullptr, kClass, &info));
}

// The subclassing the client does: a class looked up, its procedure kept,
// registered again under a new name with a procedure that passes on.
WNDPROC g_kept = nullptr;
std::vector<UINT> g_subclassSaw;
// Logs a message, answers WM_APP + 50 itself and hands the rest to g_kept. g_kept has to be set
// before a window using this procedure gets a message, and creating a window already sends
// several.
LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_subclassSaw.push_back(msg);
  if (msg == WM_APP + 50) return 1234;  // handled here only
  return CallWindowProc(g_kept, hwnd, msg, wParam, lParam);
}

TEST_F(Lifecycle, SubclassChainCallsTheKeptProcedure) {
  g_subclassSaw.clear();
  WNDCLASS wc;
  // Starting from the registered class keeps its other settings and replaces just the procedure,
  // the name and the brush.
  ASSERT_TRUE(GetClassInfo(nullptr, kClass, &wc));
  g_kept = wc.lpfnWndProc;
  wc.lpfnWndProc = SubclassProc;
  wc.lpszClassName = u"zorby_sub";
  wc.hbrBackground = nullptr;
  ASSERT_NE(RegisterClass(&wc), 0);

  HWND w = CreateWindowEx(0, u"zorby_sub", u"hello", WS_VISIBLE, 0, 30, 20, 20, nullptr, nullptr, nullptr,
                          nullptr);
  ASSERT_NE(w, nullptr);
  Clear();
  EXPECT_EQ(SendMessage(w, WM_APP + 50, 0, 0), 1234);
  SendMessage(w, WM_APP + 51, 0, 0);
  EXPECT_EQ(Only({WM_APP + 50, WM_APP + 51}).size(), 1u);  // the base saw only the passed one
  EXPECT_EQ(g_subclassSaw.back(), WM_APP + 51);
  // The base's default handling still keeps the text.
  char16_t buf[16];
  EXPECT_EQ(GetWindowText(w, buf, 16), 5);
  EXPECT_EQ(std::u16string(buf), u"hello");
  WNDCLASS sub;
  ASSERT_TRUE(GetClassInfo(nullptr, u"zorby_sub", &sub));
  EXPECT_EQ(sub.lpfnWndProc, &SubclassProc);
  char16_t name[32];
  EXPECT_EQ(GetClassName(w, name, 32), 9);
  EXPECT_EQ(std::u16string(name), u"zorby_sub");
}

TEST_F(Lifecycle, ReplacingTheWindowProcedureReturnsTheOldOne) {
  HWND w = Top();
  LONG_PTR old = SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&RecordingProc));
  // Set before the next message is sent, because SubclassProc forwards through g_kept.
  g_kept = reinterpret_cast<WNDPROC>(old);
  g_subclassSaw.clear();
  SendMessage(w, WM_APP + 51, 0, 0);
  EXPECT_EQ(g_subclassSaw, (std::vector<UINT>{WM_APP + 51}));
  EXPECT_EQ(Only({WM_APP + 51}).size(), 1u);
}

// --- window values and text ---

TEST_F(Lifecycle, WindowLongsHoldPointersInExtraBytes) {
  HWND w = Top();
  int a = 0;
  // The return value is the old content, and fresh extra bytes read as 0. As 0 can also mean
  // failure, the last error is checked to tell the two apart.
  EXPECT_EQ(SetWindowLong(w, 0, reinterpret_cast<LONG_PTR>(&a)), 0);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(GetWindowLong(w, 0), reinterpret_cast<LONG_PTR>(&a));
  // The index is a byte offset in steps of 4, yet a slot takes a whole LONG_PTR, so the pointer at
  // 0 has to survive this write even where pointers are 8 bytes wide.
  SetWindowLong(w, 4, -5);
  EXPECT_EQ(GetWindowLong(w, 4), -5);
  EXPECT_EQ(GetWindowLong(w, 0), reinterpret_cast<LONG_PTR>(&a));  // slots are separate
  SetWindowLong(w, GWL_USERDATA, 99);
  EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 99);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_VISIBLE, static_cast<LONG_PTR>(WS_VISIBLE));
  // With 8 extra bytes the valid offsets are 0 and 4: 8 is just past the end, 2 lies inside but
  // not on a slot, and -100 is not an accepted negative index.
  for (int bad : {8, 2, -100}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(w, bad), 0) << bad;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << bad;
  }
}

TEST_F(Lifecycle, WindowTextGoesThroughTheProcedure) {
  HWND w = Top();
  Clear();
  ASSERT_TRUE(SetWindowText(w, u"Zorby"));
  EXPECT_EQ(GetWindowTextLength(w), 5);
  char16_t small[4];
  EXPECT_EQ(GetWindowText(w, small, 4), 3);  // cut to the buffer, terminated
  EXPECT_EQ(std::u16string(small), u"Zor");
  EXPECT_EQ(WindowsThatGot(WM_SETTEXT).size(), 1u);
  EXPECT_EQ(WindowsThatGot(WM_GETTEXT).size(), 1u);
}

// --- the tree ---

TEST_F(Lifecycle, FindWindowByClassAndTitle) {
  HWND a = Top(0, 30, 10, 10, WS_VISIBLE, u"Zorby");
  HWND b = Top(0, 30, 10, 10, WS_VISIBLE, u"Other");
  Child(a, 1, 0, 0, 5, 5);
  EXPECT_EQ(FindWindow(kClass, u"Zorby"), a);
  EXPECT_EQ(FindWindow(u"RECWND", u"Other"), b);
  EXPECT_EQ(FindWindow(nullptr, u"Other"), b);
  EXPECT_EQ(FindWindow(kClass, u"zorby"), nullptr);  // titles are exact
  EXPECT_EQ(FindWindow(u"ZORBY", nullptr), nullptr);
}

TEST_F(Lifecycle, TreeWalks) {
  HWND p = Top();
  HWND a = Child(p, 1, 0, 0, 5, 5);
  HWND b = Child(p, 2, 0, 0, 5, 5);
  HWND b1 = Child(b, 3, 0, 0, 5, 5);
  // Siblings are listed from bottom to top, the reverse of desktop Windows: a new child goes to
  // the end, so GW_CHILD gives the oldest. Raising a further down turns the list a, b into b, a.
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetParent(b1), b);
  EXPECT_EQ(GetParent(p), nullptr);
  EXPECT_TRUE(IsChild(p, b1));
  EXPECT_FALSE(IsChild(a, b1));
  EXPECT_EQ(GetDlgItem(p, 3), nullptr);  // only direct children
  BringWindowToTop(a);
  EXPECT_EQ(GetWindow(p, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
}

TEST_F(Lifecycle, CoordinatesMapThroughTheTree) {
  HWND p = Top(10, 40, 200, 200);
  HWND c = Child(p, 1, 5, 7, 50, 50);
  RECT r{};
  GetWindowRect(c, &r);
  // The parent's origin plus the child's offset gives 10 + 5 = 15 and 40 + 7 = 47; adding the 50
  // by 50 size gives 65 and 97.
  EXPECT_EQ(r, (RECT{15, 47, 65, 97}));
  GetClientRect(c, &r);
  EXPECT_EQ(r, (RECT{0, 0, 50, 50}));
  POINT pt{20, 50};
  ScreenToClient(c, &pt);
  EXPECT_EQ(pt, (POINT{5, 3}));
  ClientToScreen(c, &pt);
  EXPECT_EQ(pt, (POINT{20, 50}));
  POINT pts[2] = {{0, 0}, {1, 1}};
  MapWindowPoints(c, p, pts, 2);
  EXPECT_EQ(pts[0], (POINT{5, 7}));
  EXPECT_EQ(pts[1], (POINT{6, 8}));
  EXPECT_EQ(WindowFromPoint(POINT{16, 48}), c);
  EXPECT_EQ(WindowFromPoint(POINT{12, 42}), p);
  // The point is in the client coordinates of p: (6, 8) falls in the child, (100, 100) only in p
  // itself, and (300, 100) lies outside p's width of 200, which gives null.
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{6, 8}), c);
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{100, 100}), p);
  EXPECT_EQ(ChildWindowFromPoint(p, POINT{300, 100}), nullptr);
}

TEST_F(Lifecycle, MoveWindowSendsSizeAndMoveOnlyForWhatChanged) {
  HWND p = Top();
  HWND c = Child(p, 1, 0, 0, 10, 10);
  Clear();
  MoveWindow(c, 3, 4, 10, 10, TRUE);
  EXPECT_EQ(WindowsThatGot(WM_MOVE).size(), 1u);
  EXPECT_TRUE(WindowsThatGot(WM_SIZE).empty());
  Clear();
  MoveWindow(c, 3, 4, 20, 30, FALSE);
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(20, 30));
  EXPECT_TRUE(WindowsThatGot(WM_MOVE).empty());
}

TEST_F(Lifecycle, ShowAndEnable) {
  HWND p = Top();
  HWND c = Child(p, 1, 0, 0, 10, 10, 0);
  EXPECT_FALSE(IsWindowVisible(c));
  Clear();
  EXPECT_FALSE(ShowWindow(c, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_EQ(WindowsThatGot(WM_SHOWWINDOW), (std::vector<HWND>{c}));
  ShowWindow(p, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c));  // hidden with its parent
  // EnableWindow returns whether the window was disabled before the call: false when turning it
  // off, true when turning it on again. Both calls change the state, so two WM_ENABLE messages
  // follow.
  EXPECT_FALSE(EnableWindow(c, FALSE));
  EXPECT_FALSE(IsWindowEnabled(c));
  EXPECT_TRUE(EnableWindow(c, TRUE));
  EXPECT_EQ(WindowsThatGot(WM_ENABLE).size(), 2u);
}

TEST_F(Lifecycle, ResetForgetsProgramClassesButKeepsSystemOnes) {
  // Static, so that the registrar needs no capture and its counter stays valid even if it runs
  // after this test has returned. The assignment below restarts the count when the test is
  // repeated.
  static int registrations = 0;
  registrations = 0;
  detail::AddSystemClassRegistrar([] {
    ++registrations;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"testsystemclass";
    RegisterClass(&wc);
  });
  // The registrar runs at once when added, giving 1, and again during ResetWindowSystem, giving 2.
  // That second run is why its class is still there while the fixture's own is gone.
  EXPECT_EQ(registrations, 1);
  HWND w = Top();
  ResetWindowSystem();
  EXPECT_FALSE(IsWindow(w));
  WNDCLASS info;
  EXPECT_FALSE(GetClassInfo(nullptr, kClass, &info));
  EXPECT_TRUE(GetClassInfo(nullptr, u"testsystemclass", &info));
  EXPECT_EQ(registrations, 2);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class ZOrder : public WindowTest {
 protected:
  HWND Popup(HWND owner) {
    return CreateWindowEx(0, kClass, u"", WS_POPUP | WS_VISIBLE, 0, 30, 10, 10, owner, nullptr, nullptr,
                          nullptr);
  }
  std::vector<HWND> TopLevels() {
    std::vector<HWND> out;
    // Rewinds to the lowest sibling first, so first_ may be any living top-level window, but it
    // must be set before this is called. The result runs from bottom to top.
    for (HWND h = GetWindow(first_, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
  }
  HWND first_ = nullptr;
};

TEST_F(ZOrder, OwnedAndPopupWindowsStayAboveTheMainWindow) {
  HWND main = Top();
  first_ = main;
  HWND a = Popup(main);
  HWND b = Popup(main);
  HWND loose = Popup(nullptr);
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{main, a, b, loose}));
  BringWindowToTop(main);
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{main, a, b, loose}));  // pop-ups keep above, in order
  BringWindowToTop(a);
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{main, b, loose, a}));
  HWND second = Top();
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{main, second, b, loose, a}));
  // Topmost lifts an ordinary window above even the pop-ups. It is withdrawn again before
  // HWND_BOTTOM is applied, and second then ends up below main.
  SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{main, b, loose, a, second}));
  SetWindowPos(second, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(TopLevels(), (std::vector<HWND>{second, main, b, loose, a}));
}

TEST_F(ZOrder, InsertAfterPutsTheWindowJustBelowTheGivenSibling) {
  HWND p = Top();
  HWND a = Child(p, 1, 0, 0, 5, 5);
  HWND b = Child(p, 2, 0, 0, 5, 5);
  HWND c = Child(p, 3, 0, 0, 5, 5);
  // Inserting c after b means directly under it, so the bottom-to-top list a, b, c becomes a, c,
  // b.
  SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
}

}  // namespace
}  // namespace wintest

/*
 * Checks how queued input and window state turn into messages: hit testing, capture, keys and
 * focus, commands, resizing, message positions, child enumeration and activation. The usual path
 * is to build a small window tree, queue events on the headless backend, pump messages and compare
 * what the recording window procedure saw. Handlers are installed where something must be read or
 * changed while a message is being handled. Windows log messages from creation on, so tests clear
 * the log before the step they measure when earlier messages would count.
 */
#include "window_fixture.h"

namespace wintest {
namespace {

using Kind = InputEvent::Kind;

class Input : public WindowTest {
 protected:
  void Push(Kind kind, int x = 0, int y = 0, UINT vk = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.vk = vk;
    // A command event names its command through id, so one argument serves both keys and commands.
    e.id = vk;
    backend_->Push(e);
  }
};

// The main window starts at screen (0, 26), so client points are the screen point less each
// window's origin. Point (70, 96) also lies in lower and in its child inner, but upper is above
// lower and therefore above lower's children too; its origin (50, 76) gives (20, 20).
TEST_F(Input, StylusGoesToTheTopmostWindowUnderThePoint) {
  HWND main = Top(0, 26, 240, 294);
  HWND lower = Child(main, 1, 0, 0, 100, 100);
  HWND upper = Child(main, 2, 50, 50, 100, 100);  // later sibling: above
  HWND inner = Child(lower, 3, 60, 60, 30, 30);   // child of lower, under upper
  struct Case {
    int x, y;
    HWND expected;
    LPARAM client;
  };
  const Case cases[] = {
      {10, 36, lower, MAKELPARAM(10, 10)},   // only lower there
      {70, 96, upper, MAKELPARAM(20, 20)},   // overlap: the later sibling wins
      {30, 146, main, MAKELPARAM(30, 120)},  // nothing but the main window
      {200, 300, main, MAKELPARAM(200, 274)},
  };
  (void)inner;
  for (const Case& c : cases) {
    // Delivers what creation or the previous case left behind, so the log holds just this tap.
    PumpMessages();
    Clear();
    Tap(c.x, c.y);
    PumpMessages();
    auto got = Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(got.size(), 2u) << c.x << "," << c.y;
    EXPECT_EQ(got[0].hwnd, c.expected) << c.x << "," << c.y;
    EXPECT_EQ(got[0].lParam, c.client);
    EXPECT_EQ(got[0].wParam, MK_LBUTTON);
    EXPECT_EQ(got[1].msg, WM_LBUTTONUP);
    // The button is no longer down when the release is reported, so its flag is gone.
    EXPECT_EQ(got[1].wParam, 0u);
  }
}

// Both children cover the same area. The later one is on top until the other is raised.
TEST_F(Input, RaisingASiblingChangesWhoGetsTheStylus) {
  HWND main = Top(0, 26, 240, 294);
  HWND a = Child(main, 1, 0, 0, 100, 100);
  HWND b = Child(main, 2, 0, 0, 100, 100);
  Tap(10, 36);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_LBUTTONDOWN), (std::vector<HWND>{b}));
  BringWindowToTop(a);
  Clear();
  Tap(10, 36);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_LBUTTONDOWN), (std::vector<HWND>{a}));
}

// Neither the disabled window, its enabled child nor the main window behind them gets the press:
// the tap is lost, not passed on.
TEST_F(Input, ADisabledWindowSwallowsTheTap) {
  HWND main = Top(0, 26, 240, 294);
  HWND c = Child(main, 1, 0, 0, 100, 100);
  HWND cc = Child(c, 2, 0, 0, 50, 50);
  EnableWindow(c, FALSE);
  Tap(10, 36);  // over cc, whose parent is disabled
  Tap(80, 36);  // over c itself
  PumpMessages();
  EXPECT_TRUE(WindowsThatGot(WM_LBUTTONDOWN).empty());
  (void)cc;
}

TEST_F(Input, HiddenWindowsAreNotHit) {
  HWND main = Top(0, 26, 240, 294);
  // Style 0 leaves out WS_VISIBLE, so the tap falls through to the main window.
  HWND c = Child(main, 1, 0, 0, 100, 100, 0);
  (void)c;
  Tap(10, 36);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_LBUTTONDOWN), (std::vector<HWND>{main}));
}

// The button covers screen (10, 36) to (30, 56). With capture set by its press, the move and
// release at (200, 300) still go to it, in its own client coordinates. The second press comes
// after ReleaseCapture and reaches the window really under that point.
TEST_F(Input, CaptureTakesMovesAndUpWherever) {
  HWND main = Top(0, 26, 240, 294);
  HWND btn = Child(main, 1, 10, 10, 20, 20);
  Rec().handlers[btn] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  // Everything queued at once: the capture set by the down still routes the rest.
  Push(Kind::StylusDown, 15, 41);
  Push(Kind::StylusMove, 200, 300);
  Push(Kind::StylusUp, 200, 300);
  Push(Kind::StylusDown, 200, 300);
  PumpMessages();
  auto got = Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].hwnd, btn);
  EXPECT_EQ(got[1].msg, WM_MOUSEMOVE);
  EXPECT_EQ(got[1].wParam, MK_LBUTTON);
  EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 200 - 10);
  EXPECT_EQ(GET_Y_LPARAM(got[1].lParam), 300 - 36);
  EXPECT_EQ(got[2].hwnd, btn);
  EXPECT_EQ(got[3].hwnd, main);  // capture released
}

// The child starts at screen (100, 126), so the move to (5, 30) is client (-95, -96). Each
// coordinate is packed into 16 bits and needs the signed macros: LOWORD would read -95 as 65441.
TEST_F(Input, NegativeClientCoordinatesSurviveThePacking) {
  HWND main = Top(0, 26, 240, 294);
  HWND c = Child(main, 1, 100, 100, 20, 20);
  SetCapture(c);
  Push(Kind::StylusMove, 5, 30);
  PumpMessages();
  auto got = Only({WM_MOUSEMOVE});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -95);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), -96);
}

TEST_F(Input, SecondaryClickIsADownAndUpMarkedAsSecondary) {
  HWND main = Top(0, 26, 240, 294);
  std::vector<bool> secondaryAtDown;
  Rec().handlers[main] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Asked during handling, because the answer concerns the press being delivered. The plain tap
    // that follows must clear it again.
    if (m == WM_LBUTTONDOWN) secondaryAtDown.push_back(detail::StylusDownIsSecondary());
    return std::nullopt;
  };
  Push(Kind::SecondaryClick, 20, 40);
  Tap(20, 40);
  PumpMessages();
  EXPECT_EQ(secondaryAtDown, (std::vector<bool>{true, false}));
  EXPECT_EQ(WindowsThatGot(WM_LBUTTONUP).size(), 2u);
  EXPECT_FALSE(detail::StylusDownIsSecondary());
}

TEST_F(Input, PendingStylusInputCanBePeekedFromADownHandler) {
  HWND main = Top(0, 26, 240, 294);
  bool sawUp = false;
  Rec().handlers[main] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) {
      MSG next;
      // The filter admits nothing but the release, so the peek looks past the queued move, and
      // PM_NOREMOVE leaves the release in the queue.
      sawUp = PeekMessage(&next, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) && next.hwnd == main;
    }
    return std::nullopt;
  };
  Push(Kind::StylusDown, 20, 40);
  Push(Kind::StylusMove, 22, 40);
  Push(Kind::StylusUp, 22, 40);
  MSG m;
  // Messages are fetched by hand rather than pumped, so that the press is dispatched while the
  // move and release are still waiting.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  // Drain whatever the window itself queued at creation first.
  while (m.message != WM_LBUTTONDOWN) ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessage(&m);
  EXPECT_TRUE(sawUp);
}

TEST_F(Input, KeysGoToTheFocusWindowElseTheActiveOne) {
  HWND main = Top(0, 26, 240, 294);
  HWND edit = Child(main, 1, 0, 0, 100, 20);
  SetFocus(edit);
  Push(Kind::KeyDown, 0, 0, VK_LEFT);
  Push(Kind::KeyUp, 0, 0, VK_LEFT);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_KEYDOWN), (std::vector<HWND>{edit}));
  EXPECT_EQ(WindowsThatGot(WM_KEYUP), (std::vector<HWND>{edit}));
  // With no focus window the keys fall to the active window, and the character made from the
  // return key goes there too.
  SetFocus(nullptr);
  Clear();
  Push(Kind::KeyDown, 0, 0, VK_RETURN);
  PumpMessages();
  EXPECT_EQ(WindowsThatGot(WM_KEYDOWN), (std::vector<HWND>{main}));
  EXPECT_EQ(WindowsThatGot(WM_CHAR), (std::vector<HWND>{main}));
}

// All four events are queued before pumping, so by then shift has already been pressed and
// released. The handler must still see the state that belongs to each key: up for the first A,
// down for the second.
TEST_F(Input, ShiftAndControlStateFollowTheKeys) {
  HWND main = Top();
  SetFocus(main);
  std::vector<bool> shiftAtKey;
  Rec().handlers[main] = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN && wp == 'A') shiftAtKey.push_back(GetKeyState(VK_SHIFT) < 0);
    return std::nullopt;
  };
  Push(Kind::KeyDown, 0, 0, 'A');
  Push(Kind::KeyDown, 0, 0, VK_SHIFT);
  Push(Kind::KeyDown, 0, 0, 'A');
  Push(Kind::KeyUp, 0, 0, VK_SHIFT);
  PumpMessages();
  EXPECT_EQ(shiftAtKey, (std::vector<bool>{false, true}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Each message names the other window in wParam: the loser learns who gets the focus, the winner
// who had it. The new window is told last.
TEST_F(Input, FocusChangeSendsKillThenSet) {
  HWND main = Top();
  HWND a = Child(main, 1, 0, 0, 10, 10);
  HWND b = Child(main, 2, 0, 0, 10, 10);
  SetFocus(a);
  Clear();
  EXPECT_EQ(SetFocus(b), a);
  auto got = Only({WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, a);
  EXPECT_EQ(got[0].msg, WM_KILLFOCUS);
  EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(got[1].hwnd, b);
  EXPECT_EQ(got[1].msg, WM_SETFOCUS);
  EXPECT_EQ(got[1].wParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);
  Clear();
  SetFocus(b);  // no change, no messages
  EXPECT_TRUE(Only({WM_KILLFOCUS, WM_SETFOCUS}).empty());
}

TEST_F(Input, DisablingTheFocusWindowTakesTheFocusAway) {
  HWND main = Top();
  HWND a = Child(main, 1, 0, 0, 10, 10);
  SetFocus(a);
  EnableWindow(a, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
}

// The main window is the one created first, even with another in the foreground. A zero high word
// and lParam mark the command as coming from no control.
TEST_F(Input, CommandAndQuitGoToTheMainWindow) {
  HWND main = Top();
  HWND other = Top();
  SetForegroundWindow(other);
  Push(Kind::Command, 0, 0, 40008);
  PumpMessages();
  auto got = Only({WM_COMMAND});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, main);
  EXPECT_EQ(LOWORD(got[0].wParam), 40008);
  EXPECT_EQ(HIWORD(got[0].wParam), 0);
  EXPECT_EQ(got[0].lParam, 0);
  Push(Kind::Quit);
  PumpMessages();
  // Quitting is a request: the window gets WM_CLOSE, and the default handling of that destroys it.
  EXPECT_EQ(WindowsThatGot(WM_CLOSE), (std::vector<HWND>{main}));
  EXPECT_FALSE(IsWindow(main));
}

// A zero result from GetMessage stands for WM_QUIT, so a loop ends even with no window to close.
TEST_F(Input, QuitWithoutAMainWindowEndsTheLoop) {
  Push(Kind::Quit);
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
}

// The window still counts as default-sized after MoveWindow. Its bottom edge stays 26 pixels above
// the screen's: at height 480 that is 454, which leaves 480 - 26 - 26 = 428 rows of client area.
// The window with explicit sizes neither moves nor gets WM_SIZE.
TEST_F(Input, DefaultSizedWindowsFollowAResize) {
  HWND main = CreateWindowEx(0, kClass, u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  MoveWindow(main, 0, 26, 240, 294 - 26, FALSE);  // room for a menu bar below
  HWND fixed = Top(10, 40, 50, 50);
  PumpMessages();
  Clear();
  backend_->Resize(320, 480);
  PumpMessages();
  RECT r{};
  GetWindowRect(main, &r);
  EXPECT_EQ(r, (RECT{0, 26, 320, 480 - 26}));
  GetWindowRect(fixed, &r);
  EXPECT_EQ(r, (RECT{10, 40, 60, 90}));
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].hwnd, main);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(320, 480 - 26 - 26));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetWorkArea(), (RECT{0, 26, 320, 480}));
  EXPECT_EQ(backend_->LastPresented().width, 320);
  // Everything was painted again.
  EXPECT_EQ(WindowsThatGot(WM_PAINT).size(), 2u);
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class InputPositions : public WindowTest {};

// Both positions are in screen coordinates, packed as x in the low word and y in the high one.
// Client coordinates would have given (30, 44).
TEST_F(InputPositions, MessagePositionAndCursorFollowTheStylus) {
  HWND main = Top(0, 26, 240, 294);
  DWORD posAtDown = 0;
  Rec().handlers[main] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) posAtDown = GetMessagePos();
    return std::nullopt;
  };
  Tap(30, 70);
  PumpMessages();
  EXPECT_EQ(posAtDown, MAKELONG(30, 70));
  POINT pt{};
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt, (POINT{30, 70}));
}

// lp carries the address of the caller's vector. Returning TRUE keeps the enumeration going.
BOOL CollectChild(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

// A child's own children come before its next sibling, hence a1 ahead of b. The starting window is
// not reported.
TEST_F(InputPositions, EnumChildWindowsWalksEveryDescendantParentsFirst) {
  HWND p = Top();
  HWND a = Child(p, 1, 0, 0, 5, 5);
  HWND a1 = Child(a, 2, 0, 0, 5, 5);
  HWND b = Child(p, 3, 0, 0, 5, 5);
  std::vector<HWND> seen;
  EXPECT_TRUE(EnumChildWindows(p, CollectChild, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class Activation : public WindowTest {};

TEST_F(Activation, ShowingATopLevelWindowActivatesIt) {
  HWND main = Top();
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);  // the default activation handling gives it the focus
  Clear();
  // For a pop-up the parent argument names its owner, which gets the activation back when the
  // pop-up is destroyed.
  HWND dialog =
      CreateWindowEx(0, kClass, u"", WS_POPUP | WS_VISIBLE, 0, 30, 50, 50, main, nullptr, nullptr, nullptr);
  // The old window is told it lost activation before the new one is told it gained it.
  auto got = Only({WM_ACTIVATE});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, main);
  EXPECT_EQ(LOWORD(got[0].wParam), WA_INACTIVE);
  EXPECT_EQ(got[1].hwnd, dialog);
  EXPECT_EQ(LOWORD(got[1].wParam), WA_ACTIVE);
  EXPECT_EQ(GetForegroundWindow(), dialog);
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), main);  // back to the owner
}

// Creating b made it the active window, so focusing a child of a has to switch activation back. A
// single WM_SETFOCUS shows that a itself did not hold the focus in between.
TEST_F(Activation, FocusingAChildActivatesItsTopLevelWindow) {
  HWND a = Top();
  HWND b = Top();
  HWND aChild = Child(a, 1, 0, 0, 5, 5);
  EXPECT_EQ(GetActiveWindow(), b);
  Clear();
  SetFocus(aChild);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), aChild);
  // No detour through the top-level window's own focus.
  EXPECT_EQ(WindowsThatGot(WM_SETFOCUS), (std::vector<HWND>{aChild}));
}

TEST_F(Activation, ForegroundWithTheLowBitRaisesOwnedWindowsToo) {
  HWND main = Top();
  HWND dialog =
      CreateWindowEx(0, kClass, u"", WS_POPUP | WS_VISIBLE, 0, 30, 50, 50, main, nullptr, nullptr, nullptr);
  HWND other = Top(0, 30, 240, 290, WS_VISIBLE | WS_POPUP);
  // The last window in this order is the topmost, here the one created most recently.
  EXPECT_EQ(GetWindow(main, GW_HWNDLAST), other);
  // The flag is carried in the handle's own low bit, so the value passed is not the plain handle;
  // the foreground window is still reported as main.
  auto raw = reinterpret_cast<std::uintptr_t>(main) | 1u;
  ASSERT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(raw)));
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetWindow(main, GW_HWNDLAST), dialog);  // above the other pop-up now
  EXPECT_EQ(GetWindow(dialog, GW_HWNDPREV), other);
}

}  // namespace
}  // namespace wintest

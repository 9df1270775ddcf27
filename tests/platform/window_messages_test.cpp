/*
 * Checks how a Win32-style message queue behaves: sending against posting, the order in which work
 * is handed out, peeking with filters, key translation, quitting and dead handles. Input events
 * and clock steps go into the test backend and come out as messages once PumpMessages or a
 * GetMessage loop runs, and the recording log shows what reached which window. Several tests pump
 * before they start, so that leftovers from creating windows are out of the way.
 */
#include "window_fixture.h"

namespace wintest {
namespace {

constexpr UINT kA = WM_APP + 1;
constexpr UINT kB = WM_APP + 2;
constexpr UINT kC = WM_APP + 3;

class Messages : public WindowTest {};

TEST_F(Messages, SentRunsAtOncePostedWaitsInOrder) {
  HWND w = Top();
  PumpMessages();
  Clear();
  PostMessage(w, kA, 1, 0);
  PostMessage(w, kB, 2, 0);
  SendMessage(w, kC, 3, 0);
  ASSERT_EQ(Only({kA, kB, kC}).size(), 1u);  // only the sent one so far
  EXPECT_EQ(PumpMessages(), 2);
  auto got = Only({kA, kB, kC});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].msg, kC);
  EXPECT_EQ(got[1].msg, kA);
  EXPECT_EQ(got[2].msg, kB);
  EXPECT_EQ(got[1].wParam, 1u);
}

TEST_F(Messages, SendReturnsTheProcedureResult) {
  HWND w = Top();
  Rec().handlers[w] = [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == kA) return static_cast<LRESULT>(wp * 2);
    return std::nullopt;
  };
  EXPECT_EQ(SendMessage(w, kA, 21, 0), 42);
}

TEST_F(Messages, PostedBeforeInputBeforeTimersBeforePaint) {
  HWND w = Top();
  PumpMessages();
  // The four kinds of work are set up in exactly the reverse of the order expected, so the order
  // of the calls cannot explain the result. The clock is moved on by the timer's period of 10 to
  // make it due before the pump starts.
  InvalidateRect(w, nullptr, FALSE);
  SetTimer(w, 7, 10, nullptr);
  backend_->AdvanceClock(10);
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.vk = 'A';
  backend_->Push(key);
  PostMessage(w, kA, 0, 0);
  Clear();
  PumpMessages();
  auto got = Only({kA, WM_KEYDOWN, WM_TIMER, WM_PAINT});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].msg, kA);
  EXPECT_EQ(got[1].msg, WM_KEYDOWN);
  EXPECT_EQ(got[2].msg, WM_TIMER);
  EXPECT_EQ(got[3].msg, WM_PAINT);
}

TEST_F(Messages, PeekWithoutRemoveLeavesTheMessage) {
  HWND w = Top();
  PumpMessages();
  PostMessage(w, kA, 5, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, kA);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kA);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, PeekFiltersByRangeAndWindow) {
  HWND a = Top();
  HWND b = Top();
  HWND bChild = Child(b, 1, 0, 0, 10, 10);
  PumpMessages();
  PostMessage(a, kA, 0, 0);
  PostMessage(bChild, kB, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, kB, kB, PM_REMOVE));
  EXPECT_EQ(m.hwnd, bChild);
  EXPECT_FALSE(PeekMessage(&m, b, 0, 0, PM_REMOVE));  // a's message is not b's
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kA);
}

TEST_F(Messages, GetMessageEndsOnQuitAfterPostedMessages) {
  HWND w = Top();
  PostMessage(w, kA, 0, 0);
  PostQuitMessage(3);
  PostMessage(w, kB, 0, 0);
  MSG m;
  std::vector<UINT> got;
  while (GetMessage(&m, nullptr, 0, 0)) {
    DispatchMessage(&m);
    // Only messages from WM_APP up are kept, as the loop may deliver others too. kB was posted
    // after the quit request and still arrives: WM_QUIT waits until the posted messages are gone.
    if (m.message >= WM_APP) got.push_back(m.message);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(got, (std::vector<UINT>{kA, kB}));
}

TEST_F(Messages, TranslateTurnsControlKeysIntoCharacters) {
  struct Case {
    UINT vk;
    bool makesChar;
  };
  // For the four control keys marked true the character code equals the key code. A letter key
  // gives no WM_CHAR here, as typed text comes in through Text events instead.
  const Case cases[] = {{VK_RETURN, true}, {VK_BACK, true},  {VK_TAB, true},    {VK_ESCAPE, true},
                        {'A', false},      {VK_LEFT, false}, {VK_DELETE, false}};
  HWND w = Top();
  SetFocus(w);
  for (const Case& c : cases) {
    PumpMessages();
    Clear();
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    key.vk = c.vk;
    backend_->Push(key);
    PumpMessages();
    auto chars = Only({WM_CHAR});
    ASSERT_EQ(chars.size(), c.makesChar ? 1u : 0u) << "vk " << c.vk;
    if (c.makesChar) {
      EXPECT_EQ(chars[0].wParam, c.vk);
    }
  }
}

TEST_F(Messages, TextArrivesAsOneCharacterPerUnit) {
  HWND w = Top();
  SetFocus(w);
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  text.text = u"h\u00e9\U0001F600";  // the emoji is two UTF-16 units
  backend_->Push(text);
  PumpMessages();
  auto chars = Only({WM_CHAR});
  // The first two characters take one unit each and U+1F600 takes two: 0x1F600 - 0x10000 = 0xF600,
  // whose upper ten bits give 0xD800 + 0x3D and lower ten 0xDC00 + 0x200.
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].wParam, u'h');
  EXPECT_EQ(chars[1].wParam, 0xE9u);
  EXPECT_EQ(chars[2].wParam, 0xD83Du);
  EXPECT_EQ(chars[3].wParam, 0xDE00u);
  for (const Seen& s : chars) EXPECT_EQ(s.hwnd, w);
}

TEST_F(Messages, QuitInsideNestedLoopEndsTheOuterLoopToo) {
  HWND w = Top();
  int nestedRuns = 0;
  Rec().handlers[w] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != kA) return std::nullopt;
    ++nestedRuns;
    PostQuitMessage(9);
    // The condition never ends the loop, so only the quit can, and false reports that. The quit
    // has to stay visible afterwards, since the outer GetMessage must end on it as well, with code
    // 9.
    bool ended = RunModalLoop([](void*) { return false; }, nullptr);
    EXPECT_FALSE(ended);
    return 0;
  };
  PostMessage(w, kA, 0, 0);
  MSG m;
  int outer = 0;
  while (GetMessage(&m, nullptr, 0, 0) && outer < 100) {
    DispatchMessage(&m);
    ++outer;
  }
  EXPECT_EQ(nestedRuns, 1);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(Messages, InvalidWindowFailsWithItsError) {
  HWND w = Top();
  DestroyWindow(w);
  SetLastError(0);
  EXPECT_FALSE(PostMessage(w, kA, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(0);
  // 0 is also an ordinary result, so the last error is what marks the failure.
  EXPECT_EQ(SendMessage(w, kA, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Messages, MessagesForADestroyedWindowAreDropped) {
  HWND w = Top();
  PostMessage(w, kA, 0, 0);
  DestroyWindow(w);
  Clear();
  PumpMessages();
  EXPECT_TRUE(Only({kA}).empty());
}

TEST_F(Messages, GetMessageWithNothingToWaitForDoesNotHang) {
  MSG m;
  // Nothing is queued or scheduled, so waiting could never end, and an exception is expected
  // instead.
  EXPECT_THROW(GetMessage(&m, nullptr, 0, 0), std::logic_error);
}

}  // namespace
}  // namespace wintest

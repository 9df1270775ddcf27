// WSAAsyncSelect: the message loop posts a socket's readiness to a window,
// after paints and input, once per recv, and wakes its wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/sdl/sdl_backend.h"
#include "platform/winsock.h"
#include "socket_test_peer.h"
#include "window_fixture.h"

namespace platform {
namespace {

using namespace wintest;

constexpr UINT kReady = WM_APP + 7;

// Gives each test a connected pair: s_ is the WinSock-style end under test and peer_ the plain
// descriptor at the other end. Watches on s_ post kReady to hwnd_, and Ready() filters those out
// of the recorded messages. The count it yields grows until Clear() is called.
class SocketWatchTest : public WindowTest {
 public:
  void SetUp() override {
    WindowTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    ASSERT_TRUE(listener_.ok());
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s_, INVALID_SOCKET);
    sockaddr_in to;
    to.sin_family = AF_INET;
    to.sin_port = htons(listener_.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A blocking connect works on the same thread as the later Accept, because the kernel
    // completes the handshake through the listener's backlog.
    ASSERT_EQ(connect(s_, reinterpret_cast<sockaddr*>(&to), sizeof to), 0) << WSAGetLastError();
    peer_ = listener_.Accept(2000);
    ASSERT_GE(peer_, 0);
    hwnd_ = Top();
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, so s_ and peer_ may still hold their
    // invalid starting values. The socket is closed before WSACleanup.
    if (s_ != INVALID_SOCKET) closesocket(s_);
    testpeer::Close(peer_);
    WSACleanup();
    WindowTest::TearDown();
  }
  // Sends from the peer and waits (real time) until the bytes are in s_.
  void PeerSends(const std::string& bytes) {
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(testpeer::SendAll(peer_, bytes));
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s_, &set);
    const timeval wait{2, 0};
    // WinSock's select ignores its first argument. Waiting here means the loop cannot look at s_
    // before the kernel has delivered the bytes.
    ASSERT_EQ(select(0, &set, nullptr, nullptr, &wait), 1);
  }
  std::vector<Seen> Ready() const { return Only({kReady}); }
  std::string Receive(int n) {
    std::string out(static_cast<std::size_t>(n), '\0');
    const int got = recv(s_, out.data(), n, 0);
    // Both an orderly close (0) and an error (SOCKET_ERROR) come out as an empty string.
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
  }

  testpeer::Listener listener_{false};
  SOCKET s_ = INVALID_SOCKET;
  int peer_ = -1;
  HWND hwnd_ = nullptr;
};

TEST_F(SocketWatchTest, ReadableSocketIsPostedAtOnceWithoutWaitingForATimer) {
  ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ | FD_CLOSE), 0);
  SetTimer(hwnd_, 1, 1000, nullptr);
  // Handles what creating the window left pending, so that only messages caused by the data are
  // counted below.
  PumpMessages();
  Clear();
  PeerSends("hello");
  const std::uint64_t before = backend_->NowMs();
  RunFor(5);
  const auto ready = Ready();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].hwnd, hwnd_);
  EXPECT_EQ(ready[0].wParam, static_cast<WPARAM>(s_));
  EXPECT_EQ(WSAGETSELECTEVENT(ready[0].lParam), FD_READ);
  EXPECT_EQ(WSAGETSELECTERROR(ready[0].lParam), 0);
  EXPECT_TRUE(WindowsThatGot(WM_TIMER).empty());
  // The loop's clock must advance by exactly the 5 ms asked for, far short of the 1000 ms timer.
  // The socket message therefore cannot have ridden on a timer tick.
  EXPECT_EQ(backend_->NowMs() - before, 5u);
}

TEST_F(SocketWatchTest, NextReadinessIsToldOnlyAfterTheNextRecv) {
  ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ), 0);
  PeerSends("abcdef");
  RunFor(50);
  ASSERT_EQ(Ready().size(), 1u);
  RunFor(50);  // still readable, but nobody has read yet
  EXPECT_EQ(Ready().size(), 1u);
  // Taking 3 of the 6 bytes leaves "def" readable, and this recv arms the next message: the count
  // goes from 1 to 2. The second Receive empties the socket, so the count stays at 2.
  EXPECT_EQ(Receive(3), "abc");
  RunFor(50);
  EXPECT_EQ(Ready().size(), 2u);
  EXPECT_EQ(Receive(3), "def");
  RunFor(50);  // nothing left to tell
  EXPECT_EQ(Ready().size(), 2u);
}

TEST_F(SocketWatchTest, PaintsAndInputGoBeforeTheSocket) {
  ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ), 0);
  PumpMessages();
  Clear();
  PeerSends("x");
  // The paint is requested before the key is pushed, yet the key must arrive first. The order
  // checked is thus one of priority, not of arrival.
  InvalidateRect(hwnd_, nullptr, FALSE);
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.vk = 'A';
  SetFocus(hwnd_);
  backend_->Push(key);
  PumpMessages();
  const auto order = Only({WM_PAINT, WM_KEYDOWN, kReady});
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].msg, WM_KEYDOWN);
  EXPECT_EQ(order[1].msg, WM_PAINT);
  EXPECT_EQ(order[2].msg, kReady);
}

TEST_F(SocketWatchTest, ThePeersCloseIsToldOnceAfterItsData) {
  ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ | FD_CLOSE), 0);
  PeerSends("bye");
  testpeer::Close(peer_);
  // Keeps TearDown from closing the same descriptor number twice; testpeer::Close ignores
  // negatives.
  peer_ = -1;
  RunFor(20);
  ASSERT_EQ(Ready().size(), 1u);
  EXPECT_EQ(WSAGETSELECTEVENT(Ready()[0].lParam), FD_READ);
  // Data and close are both pending by now, but only FD_READ has been told. This recv takes the 3
  // bytes and lets FD_CLOSE follow; the later empty one must not bring a second FD_CLOSE.
  EXPECT_EQ(Receive(16), "bye");
  RunFor(20);
  ASSERT_EQ(Ready().size(), 2u);
  EXPECT_EQ(WSAGETSELECTEVENT(Ready()[1].lParam), FD_CLOSE);
  EXPECT_EQ(Receive(16), "");
  RunFor(20);
  EXPECT_EQ(Ready().size(), 2u);
}

TEST_F(SocketWatchTest, WatchEndsWithNoEventsClosingOrTheWindowsEnd) {
  struct Case {
    const char* what;
    std::function<void(SocketWatchTest&)> end;
  };
  const Case cases[] = {
      {"events 0", [](SocketWatchTest& t) { EXPECT_EQ(WSAAsyncSelect(t.s_, t.hwnd_, 0, 0), 0); }},
      {"closesocket",
       [](SocketWatchTest& t) {
         EXPECT_EQ(closesocket(t.s_), 0);
         // Tells TearDown that the socket is already closed.
         t.s_ = INVALID_SOCKET;
       }},
      {"DestroyWindow", [](SocketWatchTest& t) { EXPECT_TRUE(DestroyWindow(t.hwnd_)); }},
  };
  // These bytes are never received, so s_ stays readable while it is open. A quiet loop then shows
  // that the watch has ended, not that there was nothing to report.
  PeerSends("data");
  for (const Case& c : cases) {
    if (s_ == INVALID_SOCKET) break;
    if (!IsWindow(hwnd_)) hwnd_ = Top();
    ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ), 0) << c.what;
    Clear();
    c.end(*this);
    RunFor(20);
    EXPECT_TRUE(Ready().empty()) << c.what;
  }
}

// Each call spoils one argument and keeps the others valid, so the error code belongs to that
// argument.
TEST_F(SocketWatchTest, BadArgumentsAreRefused) {
  EXPECT_EQ(WSAAsyncSelect(s_ + 1000, hwnd_, kReady, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOTSOCK));
  EXPECT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, 0x02), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAEINVAL));
  EXPECT_EQ(WSAAsyncSelect(s_, nullptr, kReady, FD_READ), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAEINVAL));
}

// The real clock: the loop's wait ends when the data comes, not at its end.
TEST_F(SocketWatchTest, RealClockWaitEndsWhenDataArrives) {
  // Replaces the fixture's backend with one on real time, then registers the window class and
  // creates the window again for it.
  InstallHeadlessBackend(240, 320, HeadlessBackend::Clock::Real);
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = kClass;
  ASSERT_NE(RegisterClass(&wc), 0);
  hwnd_ = Top();
  Rec().handlers[hwnd_] = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The quit message makes RunFor return true as soon as the readiness is handled, well before
    // its 3000 ms are over.
    if (msg == kReady) PostQuitMessage(0);
    return std::nullopt;
  };
  ASSERT_EQ(WSAAsyncSelect(s_, hwnd_, kReady, FD_READ), 0);
  // The 30 ms delay lets the loop enter its wait before the bytes arrive.
  std::thread late([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    testpeer::SendAll(peer_, "late");
  });
  const auto start = std::chrono::steady_clock::now();
  const bool quit = RunFor(3000);
  const auto took = std::chrono::steady_clock::now() - start;
  late.join();
  EXPECT_TRUE(quit);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
}

// SDL's wait is woken by the watcher thread.
TEST_F(SocketWatchTest, SdlWaitEndsWhenDataArrives) {
  // SDL reads these variables when it initialises, so they must be set before Create.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto sdl = SdlBackend::Create(240, 320, 1, error);
  if (!sdl) GTEST_SKIP() << "SDL dummy driver unavailable: " << error;
  InputEvent e;
  // Empties the queue of startup events, which would otherwise end the waits below.
  while (sdl->WaitEvent(e, 0)) {
  }
  const int fds[] = {s_};
  EXPECT_FALSE(sdl->WaitEventOrSocket(e, 20, fds));  // nothing to read yet
  std::thread late([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    testpeer::SendAll(peer_, "late");
  });
  const auto start = std::chrono::steady_clock::now();
  const bool got = sdl->WaitEventOrSocket(e, 3000, fds);
  const auto took = std::chrono::steady_clock::now() - start;
  // Joined before the ASSERT, because returning with a joinable std::thread terminates the
  // program.
  late.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(e.kind, InputEvent::Kind::SocketReady);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  // Readable and not yet read: the watcher, disarmed, does not wake again
  // until it is asked to watch anew, and then at once.
  EXPECT_FALSE(sdl->WaitEvent(e, 20));
  EXPECT_TRUE(sdl->WaitEventOrSocket(e, 1000, fds));
}

}  // namespace
}  // namespace platform

/*
 * Runs the Winsock-style socket calls against real loopback connections and checks results, error
 * codes and select's sets. SocketTest starts the library before each test and cleans up after it;
 * ConnectPair joins a library socket to a peer descriptor, which the testpeer helpers then drive
 * from the other side. Waits go through select with a timeout, so a missing event fails a test and
 * does not hang it. The tests without that fixture start the library themselves, or need it not to
 * be started, so every successful WSAStartup has to be matched by a WSACleanup.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/winsock.h"
#include "socket_test_peer.h"

namespace platform {
namespace {

// Sockets made with Open are closed by TearDown. Peer descriptors are not on that list, so a test
// closes them itself.
class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    // Sockets are closed while the library is still started, since closing needs it. Only the
    // cleanup's result is checked.
    for (SOCKET s : opened_) closesocket(s);
    EXPECT_EQ(WSACleanup(), 0);
  }
  SOCKET Open(int af = AF_INET) {
    SOCKET s = socket(af, SOCK_STREAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    opened_.push_back(s);
    return s;
  }
  void Forget(SOCKET s) { std::erase(opened_, s); }

  // Connects s to host:port through name resolution, as the client does.
  int ConnectByName(SOCKET s, const char* host, u_short port) {
    // Only the first resolved address is tried. A failed lookup is folded into SOCKET_ERROR, so
    // callers see one kind of failure.
    std::vector<SocketAddress> addresses;
    if (ResolveHost(host, port, addresses) != 0) return SOCKET_ERROR;
    return connect(s, addresses.front().get(), addresses.front().length);
  }

  // A new socket of family af connected by name to a loopback listener (one
  // per test, on IPv6 when asked); the listener's end of it in *peer.
  void ConnectPair(SOCKET* s, int* peer, const char* host = "127.0.0.1", int af = AF_INET,
                   bool ipv6 = false) {
    // Made on the first call and reused by later ones, so ipv6 matters only the first time. The
    // ASSERTs here leave just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    if (!listener_) listener_.emplace(ipv6);
    ASSERT_TRUE(listener_->ok());
    *s = Open(af);
    // A blocking connect can finish before Accept is called, because the system completes the
    // handshake for a listening socket by itself.
    ASSERT_EQ(ConnectByName(*s, host, listener_->port()), 0) << WSAGetLastError();
    *peer = listener_->Accept(2000);
    ASSERT_GE(*peer, 0);
  }

  // Also true when the peer has closed or reset the connection, and tests use it to wait for
  // those. The time is all in microseconds, so 2000000 means two seconds. Winsock ignores select's
  // first argument, hence the 0.
  static bool Readable(SOCKET s, long usec) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{0, usec};
    return select(0, &set, nullptr, nullptr, &tv) == 1 && FD_ISSET(s, &set);
  }

  std::vector<SOCKET> opened_;
  std::optional<testpeer::Listener> listener_;
};

sockaddr_in LoopbackAddress(u_short port) {
  // port comes in host order and is converted here. Port 0 is allowed and lets the system choose
  // when the address is bound.
  sockaddr_in a;
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  return a;
}

// A port that was free a moment ago and has nobody listening.
u_short UnusedPort() {
  // Binding to port 0 makes the system pick a free port, and getsockname reads it back. The socket
  // never listens, so once it is closed a connect to that port should be refused.
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = LoopbackAddress(0);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  int len = sizeof a;
  EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
  closesocket(s);
  return ntohs(a.sin_port);
}

// ipv6 chooses the listener's family and socketFamily the family the connecting socket is made
// with. The two differ in the last case below, where an AF_INET socket has to reach an IPv6
// address.
struct LoopbackCase {
  const char* name;
  const char* host;
  bool ipv6;
  int socketFamily;
};

class SocketExchangeTest : public SocketTest, public ::testing::WithParamInterface<LoopbackCase> {};

TEST_P(SocketExchangeTest, ExchangesBytesAndSeesTheClose) {
  const LoopbackCase& c = GetParam();
  if (c.ipv6 && !testpeer::Ipv6LoopbackAvailable()) GTEST_SKIP() << "no IPv6 loopback";
  SOCKET s = INVALID_SOCKET;
  int peer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&s, &peer, c.host, c.socketFamily, c.ipv6));

  const char line[] = "nick zorby\n";
  // sizeof counts the closing zero, so one is taken off and 11 bytes are sent.
  ASSERT_EQ(send(s, line, sizeof line - 1, 0), static_cast<int>(sizeof line - 1));
  EXPECT_EQ(testpeer::Receive(peer, sizeof line - 1, 2000), line);

  ASSERT_TRUE(testpeer::SendAll(peer, ":srv 001 zorby :hi\n"));
  ASSERT_TRUE(Readable(s, 2000000));
  u_long pending = 0;
  // FIONREAD tells how much is waiting without taking it: the line has 19 bytes, and the recv
  // below still gets all of them.
  ASSERT_EQ(ioctlsocket(s, FIONREAD, &pending), 0);
  EXPECT_EQ(pending, 19u);
  char buf[1024];
  ASSERT_EQ(recv(s, buf, sizeof buf, 0), 19);
  EXPECT_EQ(std::string(buf, 19), ":srv 001 zorby :hi\n");

  testpeer::Close(peer);
  // An orderly close makes the socket readable too, and recv then returns 0, which is neither data
  // nor an error.
  ASSERT_TRUE(Readable(s, 2000000));
  EXPECT_EQ(recv(s, buf, sizeof buf, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Loopback, SocketExchangeTest,
                         ::testing::Values(LoopbackCase{"Ipv4", "127.0.0.1", false, AF_INET},
                                           LoopbackCase{"Localhost", "localhost", false, AF_INET},
                                           LoopbackCase{"Ipv6", "::1", true, AF_INET6},
                                           // the client makes its socket before it knows the address
                                           LoopbackCase{"Ipv6FromIpv4Socket", "::1", true, AF_INET}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SocketTest, ConnectsThroughGethostbynameAsTheClientDoes) {
  testpeer::Listener listener(false);
  ASSERT_TRUE(listener.ok());
  SOCKET s = Open();
  hostent* host = gethostbyname("localhost");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->h_addrtype, AF_INET);
  ASSERT_EQ(host->h_length, 4);
  ASSERT_NE(host->h_addr_list[0], nullptr);
  sockaddr_in a;
  a.sin_family = AF_INET;
  a.sin_port = htons(listener.port());
  // The address is copied out at once, because the hostent belongs to the library and a later
  // lookup may overwrite it.
  std::memcpy(&a.sin_addr, host->h_addr_list[0], host->h_length);

  // The connect-with-timeout pattern: switch to non-blocking, start the connect, wait up to three
  // seconds for writability, switch back.
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  int r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // On loopback the connect may succeed at once, and then there is nothing to wait for. Any error
  // other than would-block fails the test.
  if (r == SOCKET_ERROR) {
    ASSERT_EQ(WSAGetLastError(), static_cast<int>(WSAEWOULDBLOCK));
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(s, &writable);
    timeval three{3, 0};
    ASSERT_EQ(select(0, nullptr, &writable, nullptr, &three), 1);
  }
  u_long off = 0;
  // Back to blocking mode, so the send below behaves like an ordinary one.
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &off), 0);
  int peer = listener.Accept(2000);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(send(s, "x\n", 2, 0), 2);
  EXPECT_EQ(testpeer::Receive(peer, 2, 2000), "x\n");
  testpeer::Close(peer);
}

TEST_F(SocketTest, RefusedPortGives10061) {
  SOCKET s = Open();
  sockaddr_in a = LoopbackAddress(UnusedPort());
  EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAECONNREFUSED));
  EXPECT_EQ(GetErrorMessageText(WSAGetLastError()),
            u"No connection could be made because the target machine actively refused it.");
  // The failed socket cannot carry data.
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOTCONN));
}

TEST_F(SocketTest, RefusedNonBlockingConnectShowsAsExceptionNotWritable) {
  SOCKET s = Open();
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  sockaddr_in a = LoopbackAddress(UnusedPort());
  int r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ASSERT_EQ(r, SOCKET_ERROR);
  // The refusal may arrive within the connect call itself. There is then no pending connect to
  // watch, so the test is skipped.
  if (WSAGetLastError() == static_cast<int>(WSAECONNREFUSED)) GTEST_SKIP() << "refused at once";
  ASSERT_EQ(WSAGetLastError(), static_cast<int>(WSAEWOULDBLOCK));

  // Asked only for writability, a failed connect never answers: the wait ends by its timeout.
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(s, &writable);
  timeval brief{0, 200000};
  // Linux itself reports a refused socket as writable, while Winsock reports it in the exception
  // set. This call must therefore time out and leave the set empty.
  EXPECT_EQ(select(0, nullptr, &writable, nullptr, &brief), 0);
  EXPECT_EQ(writable.fd_count, 0u);
  EXPECT_EQ(WSAGetLastError(), 0);  // the connect's would-block is over

  // select rewrites the sets it is given, so the one emptied above has to be filled again.
  FD_ZERO(&writable);
  FD_SET(s, &writable);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(s, &failed);
  timeval two{2, 0};
  // The result 1 counts the entry in the failed set alone.
  EXPECT_EQ(select(0, nullptr, &writable, &failed, &two), 1);
  EXPECT_FALSE(FD_ISSET(s, &writable));
  EXPECT_TRUE(FD_ISSET(s, &failed));
  // Starts at -1 so that an option call that writes nothing would show.
  int error = -1;
  int len = sizeof error;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len), 0);
  EXPECT_EQ(error, static_cast<int>(WSAECONNREFUSED));
}

TEST_F(SocketTest, PendingConnectTimesOutInSelect) {
  // Linux drops a connection request while the accept queue is full, so the
  // next connect stays pending: a connect timeout without leaving loopback.
  testpeer::Listener listener(false, 0);
  ASSERT_TRUE(listener.ok());
  std::vector<int> fillers;
  // Nobody accepts on this listener, so these connects are there to fill its queue.
  for (int i = 0; i < 4; ++i) fillers.push_back(testpeer::ConnectPlainNonBlocking(listener.port()));
  SOCKET s = Open();
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  sockaddr_in a = LoopbackAddress(listener.port());
  int r = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  bool pending = r == SOCKET_ERROR && WSAGetLastError() == static_cast<int>(WSAEWOULDBLOCK);
  // -1 means select was never asked, 0 that the connect was still pending when the 300 ms ran out,
  // and 1 that it completed.
  int ready = -1;
  if (pending) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(s, &writable);
    timeval brief{0, 300000};
    ready = select(0, nullptr, &writable, nullptr, &brief);
    if (ready == 0) {
      EXPECT_EQ(writable.fd_count, 0u);
    }
  }
  // Closed before the skip below, which returns from the test.
  for (int fd : fillers) testpeer::Close(fd);
  if (ready != 0) GTEST_SKIP() << "this kernel completed the connect despite the full queue";
}

TEST_F(SocketTest, SendToResetPeerGives10054WithoutSignal) {
  SOCKET s = INVALID_SOCKET;
  int peer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&s, &peer));
  testpeer::Reset(peer);
  ASSERT_TRUE(Readable(s, 2000000));  // the reset arrived
  int r = 0;
  // Up to eight sends are allowed for the error to surface. On Linux, writing to a broken
  // connection raises SIGPIPE by default, which would end the whole test program, so getting past
  // this loop is part of the check.
  for (int i = 0; i < 8 && r != SOCKET_ERROR; ++i) r = send(s, "PING x\n", 7, 0);
  ASSERT_EQ(r, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAECONNRESET));
}

TEST_F(SocketTest, SendToClosedPeerFailsWithoutSignal) {
  SOCKET s = INVALID_SOCKET;
  int peer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&s, &peer));
  testpeer::Close(peer);
  ASSERT_TRUE(Readable(s, 2000000));
  int r = 0;
  // After an orderly close the first send can still succeed, because the peer's answer to it is
  // what brings the reset. Later sends then fail, and the code must be the same as for an abrupt
  // reset.
  for (int i = 0; i < 50 && r != SOCKET_ERROR; ++i) {
    r = send(s, "PRIVMSG #a :b\n", 14, 0);
    if (r != SOCKET_ERROR) Readable(s, 10000);  // let the peer's reset come back
  }
  ASSERT_EQ(r, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAECONNRESET));
}

TEST_F(SocketTest, SelectTimesOutWhenNothingArrives) {
  SOCKET s = INVALID_SOCKET;
  int peer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&s, &peer));
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval tenMs{0, 10000};
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &tenMs), 0);
  // On a timeout the set comes back empty, so the FD_SET below can reuse it without another
  // FD_ZERO.
  EXPECT_EQ(set.fd_count, 0u);
  // A connected socket is writable at once.
  FD_SET(s, &set);
  EXPECT_EQ(select(0, nullptr, &set, nullptr, &tenMs), 1);
  // Without data a non-blocking receive says it would block.
  u_long on = 1;
  // Without this the recv below would block for good, since the peer sends nothing.
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  char buf[16];
  EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAEWOULDBLOCK));
  testpeer::Close(peer);
}

TEST_F(SocketTest, SelectReportsEachSetOnItsOwn) {
  SOCKET quiet = INVALID_SOCKET, talking = INVALID_SOCKET;
  int quietPeer = -1, talkingPeer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&quiet, &quietPeer));
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&talking, &talkingPeer));
  ASSERT_TRUE(testpeer::SendAll(talkingPeer, "PING :x\n"));
  // Waits until the data has arrived, so the 10 ms select below does not race with it.
  ASSERT_TRUE(Readable(talking, 2000000));

  fd_set readable, writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  for (SOCKET s : {quiet, talking}) {
    FD_SET(s, &readable);
    FD_SET(s, &writable);
  }
  timeval tenMs{0, 10000};
  // The count is of entries over all sets, not of sockets: both sockets are writable and one is
  // readable, which makes 3.
  EXPECT_EQ(select(0, &readable, &writable, nullptr, &tenMs), 3);
  EXPECT_FALSE(FD_ISSET(quiet, &readable));
  EXPECT_TRUE(FD_ISSET(talking, &readable));
  EXPECT_TRUE(FD_ISSET(quiet, &writable));
  EXPECT_TRUE(FD_ISSET(talking, &writable));

  // The receive poll's shape: at most 1024 bytes a call until nothing is left.
  ASSERT_TRUE(testpeer::SendAll(talkingPeer, std::string(3000, 'a')));
  std::size_t total = 0;
  char buf[1024];
  int n = 0;
  // The 8 bytes sent earlier are still unread, so 8 + 3000 = 3008 are expected, which takes at
  // least three reads of 1024.
  while (Readable(talking, 200000) && (n = recv(talking, buf, sizeof buf, 0)) > 0) {
    EXPECT_LE(n, 1024);
    total += static_cast<std::size_t>(n);
    // Stops as soon as everything is in, which saves a last wait of 200 ms.
    if (total >= 3008) break;
  }
  EXPECT_EQ(total, 3008u);
  testpeer::Close(quietPeer);
  testpeer::Close(talkingPeer);
}

TEST_F(SocketTest, ShutdownSendThenSendGives10058) {
  SOCKET s = INVALID_SOCKET;
  int peer = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectPair(&s, &peer));
  ASSERT_EQ(shutdown(s, SD_SEND), 0);
  // Asks for one byte and gets an empty string, because the connection ended before any data came.
  EXPECT_EQ(testpeer::Receive(peer, 1, 2000), "");  // the peer sees the end
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAESHUTDOWN));
  testpeer::Close(peer);
}

TEST_F(SocketTest, BadHandlesAndArgumentsAreRefused) {
  char buf[4];
  SOCKET s = Open();
  // Made without Open, so TearDown does not try to close it again.
  SOCKET closed = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(closesocket(closed), 0);
  fd_set none;
  FD_ZERO(&none);
  timeval zero{0, 0};
  u_long arg = 0;
  int len = sizeof buf;
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD code;
  };
  // Each row is one call and the code it must leave. Closing handle 0 has to be refused because
  // the library did not hand it out; as a plain descriptor it is the program's standard input,
  // which is checked to be still open after the loop.
  const Case cases[] = {
      {"send on no socket", [&] { return send(INVALID_SOCKET, "x", 1, 0); }, WSAENOTSOCK},
      {"recv on a closed socket", [&] { return recv(closed, buf, 4, 0); }, WSAENOTSOCK},
      {"close twice", [&] { return closesocket(closed); }, WSAENOTSOCK},
      {"close stdin", [&] { return closesocket(0); }, WSAENOTSOCK},
      {"send unconnected", [&] { return send(s, "x", 1, 0); }, WSAENOTCONN},
      {"recv unconnected", [&] { return recv(s, buf, 4, 0); }, WSAENOTCONN},
      {"select on nothing", [&] { return select(0, &none, nullptr, nullptr, &zero); }, WSAEINVAL},
      {"unknown ioctl", [&] { return ioctlsocket(s, 0x1234, &arg); }, WSAEINVAL},
      {"unknown option", [&] { return getsockopt(s, SOL_SOCKET, 0x7777, buf, &len); }, WSAENOPROTOOPT},
      {"short option room",
       [&] {
         // One byte of room for an option that needs a whole int.
         int one = 1;
         return getsockopt(s, SOL_SOCKET, SO_ERROR, buf, &one);
       },
       WSAEFAULT},
      {"bad shutdown", [&] { return shutdown(s, 7); }, WSAEINVAL},
      {"negative length", [&] { return send(s, "x", -1, 0); }, WSAEFAULT},
      {"unknown family", [&] { return socket(99, SOCK_STREAM, 0); }, WSAEAFNOSUPPORT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each call, so a code left by the previous row cannot pass for this one.
    WSASetLastError(0);
    EXPECT_EQ(c.call(), SOCKET_ERROR);
    // Read with GetLastError, not WSAGetLastError: socket errors must land in the same place as
    // other errors.
    EXPECT_EQ(GetLastError(), c.code);
  }
  // stdin is still open.
  EXPECT_NE(::fcntl(0, F_GETFD), -1);
}

TEST_F(SocketTest, OptionsRoundTrip) {
  SOCKET s = Open();
  int on = 1;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on), 0);
  int value = 0;
  int len = sizeof value;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<char*>(&value), &len), 0);
  // Checked for nonzero and not for 1, because it is a yes-or-no option.
  EXPECT_NE(value, 0);
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &len), 0);
  EXPECT_EQ(value, SOCK_STREAM);
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&value), &len), 0);
  EXPECT_EQ(value, 0);
  linger l;
  l.l_onoff = 1;
  l.l_linger = 3;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
  linger back;
  // len is both the room offered and the size written back, so it is set again for the larger
  // linger record.
  len = sizeof back;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&back), &len), 0);
  EXPECT_EQ(back.l_onoff, 1);
  EXPECT_EQ(back.l_linger, 3);
}

// Runs without the fixture, so nothing has started the library. It also relies on earlier tests
// having balanced their startups, since one left over would let socket succeed.
TEST(SocketLibraryTest, CallsBeforeStartupAreRefused) {
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSANOTINITIALISED));
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSANOTINITIALISED));
}

TEST(SocketLibraryTest, StartupGrantsTheVersionAsked) {
  struct Case {
    WORD asked;
    int result;
    WORD granted;
  };
  // MAKEWORD takes the major number first. A request above 2.2 is granted 2.2, so 3.0 still
  // succeeds, while 0.9 is refused.
  const Case cases[] = {{MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
                        {MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},
                        {MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},
                        {MAKEWORD(0, 9), static_cast<int>(WSAVERNOTSUPPORTED), 0}};
  for (const auto& c : cases) {
    WSADATA data;
    EXPECT_EQ(WSAStartup(c.asked, &data), c.result);
    // A refused startup does not count, so it gets no cleanup.
    if (c.result == 0) {
      EXPECT_EQ(data.wVersion, c.granted);
      EXPECT_EQ(WSACleanup(), 0);
    }
  }
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), nullptr), static_cast<int>(WSAEFAULT));
}

TEST(SocketLibraryTest, LastCleanupClosesWhatIsLeft) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(WSACleanup(), 0);
  // Started again so that closesocket can judge the old handle. Without this it would fail with
  // WSANOTINITIALISED, which says nothing about whether the socket was closed.
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOTSOCK));
  EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(SocketTest, ResolvesLocalhostAndRefusesBadNamesQuickly) {
  std::vector<SocketAddress> out;
  ASSERT_EQ(ResolveHost("localhost", 6667, out), 0);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front().family(), AF_INET);  // IPv4 first
  sockaddr_in first;
  // Copied into a sockaddr_in so that its fields can be read without casting the stored address.
  std::memcpy(static_cast<void*>(&first), out.front().get(), sizeof first);
  EXPECT_EQ(ntohs(first.sin_port), 6667);
  EXPECT_EQ(first.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

  for (const char* bad : {"no-such-host.invalid", "IRC.EXAMPLE.INVALID.", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ResolveHost(bad, 6667, out), static_cast<int>(WSAHOST_NOT_FOUND));
    // out still holds the localhost addresses in the first round, so a failed lookup has to empty
    // it and not leave old results behind.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(gethostbyname(bad), nullptr);
    EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAHOST_NOT_FOUND));
  }
  // A literal IPv6 address gives a 16-byte entry. In ::1 only the last byte, index 15, is set, and
  // it is 1.
  hostent* six = gethostbyname("::1");
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six->h_addrtype, AF_INET6);
  EXPECT_EQ(six->h_length, 16);
  EXPECT_EQ(six->h_addr_list[0][15], 1);
}

TEST(SocketAddressTest, InetAddrParsesDottedQuads) {
  struct Case {
    const char* text;
    u_long expected;
  };
  const Case cases[] = {
      {"127.0.0.1", htonl(0x7F000001)},
      {"0.0.0.0", 0},
      {"10.1.2.255", htonl(0x0A0102FF)},
      {"256.1.1.1", INADDR_NONE},
      {"1.2.3", INADDR_NONE},
      {"1.2.3.4x", INADDR_NONE},
      {"", INADDR_NONE},
      {"a.b.c.d", INADDR_NONE},
      {"1..2.3", INADDR_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(inet_addr(c.text), c.expected);
  }
  EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
  // Checked while compiling, so htons and ntohs must be constant expressions. The swap turns
  // 0x1A0B into 0x0B1A, and doing it twice gives the number back.
  static_assert(htons(0x1A0B) == 0x0B1A && ntohs(htons(6667)) == 6667);
}

TEST(SocketSetTest, HoldsEachSocketOnceUpToItsSize) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(5, &set);
  FD_SET(5, &set);
  EXPECT_EQ(set.fd_count, 1u);
  // The numbers are plain values, not open sockets. With 5 already in the set, FD_SETSIZE - 1 of
  // these fit and the last 11 are dropped without disturbing what is there.
  for (int i = 100; i < 100 + FD_SETSIZE + 10; ++i) FD_SET(i, &set);
  EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
  EXPECT_TRUE(FD_ISSET(5, &set));
  FD_CLR(5, &set);
  EXPECT_FALSE(FD_ISSET(5, &set));
  // Taking out the one entry lowers the count by one, so the others stay.
  EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE - 1));
}

}  // namespace
}  // namespace platform

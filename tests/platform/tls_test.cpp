// The TLS layer against a local OpenSSL server with certificates made here.
#include "platform/tls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/winsock.h"
#include "services/socket_poll.h"
#include "tls_test_server.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using tls_test::Behaviour;
using tls_test::CertSpec;
using tls_test::KeyAndCert;
using tls_test::MakeCert;
using tls_test::TlsTestServer;

// Default handshake limit in milliseconds, handed to TlsConnect by Handshake.
constexpr int kLimitMs = 1500;

// One CA for the whole suite, trusted besides the system store.
const KeyAndCert& TestCa() {
  // Made once, on first use, so the certificate that SetUp registers is the same one that Signed
  // uses as issuer.
  static const KeyAndCert ca = [] {
    CertSpec spec;
    spec.commonName = "Zorby Test CA";
    spec.dnsNames = {};
    spec.ipLoopback = false;
    spec.isCa = true;
    return MakeCert(spec, nullptr);
  }();
  return ca;
}

// Holds one client socket per test. A test that closes s_ itself must set it back to
// INVALID_SOCKET, or TearDown would close the same number a second time.
class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    caFile_ = tls_test::WriteTempFile("ca.pem", TestCa().certPem);
    // Registered before the test body runs, so that certificates from Signed can verify in its
    // handshakes.
    ASSERT_TRUE(TlsAddTrustedCaFile(caFile_));
  }
  void TearDown() override {
    // The socket is closed before WSACleanup, which balances the WSAStartup in SetUp.
    if (s_ != INVALID_SOCKET) closesocket(s_);
    EXPECT_EQ(WSACleanup(), 0);
    TlsAddTrustedCaFile("");
    std::error_code ignored;
    // Removes the whole folder that WriteTempFile created. The error_code overload keeps a failed
    // removal from throwing.
    std::filesystem::remove_all(std::filesystem::path(caFile_).parent_path(), ignored);
  }

  // A blocking socket connected to the server on loopback.
  void Connect(const TlsTestServer& server) {
    // Overwrites s_ without closing it, so a test that connects twice closes the earlier socket
    // first.
    s_ = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s_, INVALID_SOCKET);
    sockaddr_in to;
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(server.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s_, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0) << WSAGetLastError();
  }

  TlsPeer Handshake(const TlsTestServer& server, const char* host = "localhost", int limitMs = kLimitMs) {
    Connect(server);
    // The clock starts after the TCP connect, so elapsedMs_ covers TlsConnect alone.
    const auto start = Clock::now();
    TlsPeer peer = TlsConnect(s_, host, limitMs);
    elapsedMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return peer;
  }

  bool Readable(long usec) {
    platform::fd_set set;
    FD_ZERO(&set);
    FD_SET(s_, &set);
    // The whole wait goes into the microsecond field, so two seconds is passed as 2000000.
    timeval tv{0, usec};
    return select(0, &set, nullptr, nullptr, &tv) == 1 && FD_ISSET(s_, &set);
  }

  std::string ReceiveAll(std::size_t want) {
    std::string got;
    char buffer[4096];
    // Stops once want bytes have arrived, after two quiet seconds, or when recv reports the end or
    // an error. One receive can take more than was asked for, so comparing the result also reveals
    // surplus bytes.
    while (got.size() < want && Readable(2000000)) {
      const int n = recv(s_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  static KeyAndCert Signed(CertSpec spec) { return MakeCert(spec, &TestCa()); }

  SOCKET s_ = INVALID_SOCKET;
  long long elapsedMs_ = 0;
  std::string caFile_;
};

TEST_F(TlsTest, TrustedServerCarriesDataBothWaysThroughRecvAndSend) {
  TlsTestServer server(Behaviour::Tls, Signed(CertSpec{}), "hello from the server\n");
  const TlsPeer peer = Handshake(server);
  ASSERT_EQ(peer.outcome, TlsOutcome::Trusted) << peer.reason;
  EXPECT_EQ(peer.verifyCode, 0);
  EXPECT_TRUE(TlsActive(s_));
  // The greeting is 22 bytes long, counting the newline.
  EXPECT_EQ(ReceiveAll(22), "hello from the server\n");
  const std::string line = "PRIVMSG #c :secret\n";
  ASSERT_EQ(send(s_, line.data(), static_cast<int>(line.size()), 0), static_cast<int>(line.size()));
  EXPECT_EQ(ReceiveAll(line.size()), line);  // echoed: it went through SSL and back
  // Closing ends the server's read loop, so Received can return promptly; with the socket open the
  // server would wait out its five idle seconds first.
  closesocket(s_);
  s_ = INVALID_SOCKET;
  EXPECT_EQ(server.Received(), line);  // the server decrypted exactly what was sent
}

TEST_F(TlsTest, AnAddressIsCheckedAgainstTheCertificatesAddress) {
  TlsTestServer server(Behaviour::Tls, Signed(CertSpec{}));
  const TlsPeer peer = Handshake(server, "127.0.0.1");
  EXPECT_EQ(peer.outcome, TlsOutcome::Trusted) << peer.reason;
}

TEST_F(TlsTest, DataHeldByTheSessionIsReadableThoughTheDescriptorIsQuiet) {
  // Far more than one receive takes, in one go: most of it ends up decrypted
  // and waiting inside the session, not in the kernel.
  const std::string big(60000, 'x');
  TlsTestServer server(Behaviour::Tls, Signed(CertSpec{}), big);
  ASSERT_EQ(Handshake(server).outcome, TlsOutcome::Trusted);
  std::string got;
  // A TLS record carries at most 16384 bytes of data, so the greeting needs at least four records,
  // and each receive takes only 100 bytes from one.
  char small[100];
  while (got.size() < big.size()) {
    ASSERT_TRUE(Readable(2000000)) << "data left unseen after " << got.size() << " bytes";
    u_long count = 0;
    // Asked before recv, so count still includes the bytes about to be taken; a count above n
    // means that some remain afterwards.
    ASSERT_EQ(ioctlsocket(s_, FIONREAD, &count), 0);
    const int n = recv(s_, small, sizeof small, 0);
    ASSERT_GT(n, 0);
    got.append(small, static_cast<std::size_t>(n));
    // What the session holds is what FIONREAD and the message loop's look report.
    if (got.size() < big.size() && count > static_cast<u_long>(n)) {
      const int fd = s_;
      const bool wantData = true;
      sys::Readiness found = sys::Readiness::None;
      sys::LookReadable(std::span(&fd, 1), std::span(&wantData, 1), std::span(&found, 1));
      EXPECT_EQ(found, sys::Readiness::Data);
      // With a timeout of 0 there is no time for new data to arrive, so the positive answer has to
      // come from what is already held.
      EXPECT_GT(sys::WaitReadable(std::span(&fd, 1), 0), 0);
    }
  }
  EXPECT_EQ(got, big);
}

TEST_F(TlsTest, RecordsWithoutDataDoNotMakeTheSocketReadable) {
  // A TLS 1.3 server sends session tickets after the handshake: the
  // descriptor wakes, but a receive would have to wait.
  TlsTestServer server(Behaviour::Tls, Signed(CertSpec{}));
  ASSERT_EQ(Handshake(server).outcome, TlsOutcome::Trusted);
  const auto start = Clock::now();
  EXPECT_FALSE(Readable(200000));
  // The false answer must come from waiting, not from an early return at the first wake-up. The
  // bound sits 50 ms below the 200 ms asked for, to allow for timer slack.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));
  const int fd = s_;
  EXPECT_EQ(sys::WaitReadable(std::span(&fd, 1), 100), 0);
}

TEST_F(TlsTest, TheServersCloseReadsAsZeroWithOrWithoutCloseNotify) {
  for (const Behaviour behaviour : {Behaviour::Tls, Behaviour::TlsThenDrop}) {
    TlsTestServer server(behaviour, Signed(CertSpec{}), "bye\n");
    ASSERT_EQ(Handshake(server).outcome, TlsOutcome::Trusted);
    EXPECT_EQ(ReceiveAll(4), "bye\n");
    const std::string quit = "QUIT\n";
    // In Tls mode the server stays in its echo loop until it reads QUIT, then sends close_notify.
    // In TlsThenDrop mode it closes by itself right after the greeting, so there is nobody to send
    // to.
    if (behaviour == Behaviour::Tls) {
      ASSERT_EQ(send(s_, quit.data(), 5, 0), 5);
    }
    ASSERT_TRUE(Readable(3000000));
    char c;
    EXPECT_EQ(recv(s_, &c, 1, 0), 0) << WSAGetLastError();
    // Each round makes a new connection in s_, so this one is closed first.
    closesocket(s_);
    s_ = INVALID_SOCKET;
  }
}

TEST_F(TlsTest, SendingToAPeerThatHasGoneFailsWithoutASignal) {
  TlsTestServer server(Behaviour::TlsThenDrop, Signed(CertSpec{}), "bye\n");
  ASSERT_EQ(Handshake(server).outcome, TlsOutcome::Trusted);
  EXPECT_EQ(ReceiveAll(4), "bye\n");
  ASSERT_TRUE(Readable(3000000));
  char c;
  ASSERT_EQ(recv(s_, &c, 1, 0), 0);
  // The first write may still reach the kernel; one of the next must fail,
  // and SIGPIPE would end this test program.
  const std::string line(1000, 'x');
  int result = 0;
  // The 10 ms pauses give the peer's reset time to arrive between writes. The loop ends at the
  // first failure, so the error code read below belongs to that send.
  for (int i = 0; i < 20 && result != SOCKET_ERROR; ++i) {
    result = send(s_, line.data(), static_cast<int>(line.size()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_NE(WSAGetLastError(), 0);
}

// One certificate and the verdict expected for it. When selfSigned is set the certificate signs
// itself; otherwise the test CA does. The code and reason are compared with what TlsConnect
// reports.
struct VerifyCase {
  const char* name;
  CertSpec spec;
  bool selfSigned;
  long code;
  const char* reason;
  bool trustable;
};

// Uses WithParamInterface because TlsTest already derives from ::testing::Test; TestWithParam
// would bring in a second copy of that base.
class TlsVerifyTest : public TlsTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(TlsVerifyTest, AFailedVerificationCompletesUntrustedWithItsReasonAndFingerprint) {
  const VerifyCase& c = GetParam();
  const KeyAndCert identity = c.selfSigned ? MakeCert(c.spec, nullptr) : Signed(c.spec);
  TlsTestServer server(Behaviour::Tls, identity);
  const TlsPeer peer = Handshake(server);
  EXPECT_EQ(peer.outcome, TlsOutcome::Untrusted);
  EXPECT_EQ(peer.verifyCode, c.code);
  EXPECT_EQ(peer.reason, c.reason);
  EXPECT_EQ(peer.trustable, c.trustable);
  // The expected value is computed separately from the PEM text. It is 32 SHA-256 bytes as two hex
  // digits each with 31 colons between, which makes 95 characters.
  EXPECT_EQ(peer.fingerprint, tls_test::FingerprintOf(identity.certPem));
  EXPECT_EQ(peer.fingerprint.size(), 32u * 3 - 1);
}

// The validity window runs from ten days ago to yesterday.
CertSpec Expired() {
  CertSpec spec;
  spec.validFromDays = -10;
  spec.validToDays = -1;
  return spec;
}

// Both the DNS name and the loopback address are taken out of the certificate, so nothing in it
// matches localhost; the CA signature still holds, leaving the name as the only failure.
CertSpec OtherName() {
  CertSpec spec;
  spec.commonName = "irc.other.example";
  spec.dnsNames = {"irc.other.example"};
  spec.ipLoopback = false;
  return spec;
}

// Only the in-date self-signed certificate may be offered for trust. SelfSignedExpired reports the
// same code 18, yet trustable must be false, so that flag can't be derived from the code alone.
INSTANTIATE_TEST_SUITE_P(
    Certificates, TlsVerifyTest,
    ::testing::Values(VerifyCase{"SelfSigned", CertSpec{}, true, 18, "self-signed certificate", true},
                      VerifyCase{"Expired", Expired(), false, 10, "certificate has expired", false},
                      VerifyCase{"WrongName", OtherName(), false, 62, "hostname mismatch", false},
                      VerifyCase{"SelfSignedExpired", Expired(), true, 18, "self-signed certificate", false}),
    [](const auto& p) { return std::string(p.param.name); });

struct BrokenCase {
  const char* name;
  Behaviour behaviour;
  bool timedOut;
};

class TlsBrokenPeerTest : public TlsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(TlsBrokenPeerTest, FailsWithAReasonWithinTheLimitAndLeavesThePlainSocket) {
  const BrokenCase& c = GetParam();
  TlsTestServer server(c.behaviour, Signed(CertSpec{}));
  // A limit of 700 ms keeps the Silent case short. That case must use up nearly all of it, at
  // least 650 ms, and every case must finish within 1000 ms.
  const TlsPeer peer = Handshake(server, "localhost", 700);
  EXPECT_EQ(peer.outcome, TlsOutcome::Failed);
  EXPECT_FALSE(peer.reason.empty());
  EXPECT_EQ(peer.timedOut, c.timedOut) << peer.reason;
  // After a failed handshake the socket is still open but no longer has a TLS session attached.
  EXPECT_FALSE(TlsActive(s_));
  EXPECT_LT(elapsedMs_, 700 + 300);
  if (c.timedOut) {
    EXPECT_GE(elapsedMs_, 650);
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, TlsBrokenPeerTest,
                         ::testing::Values(BrokenCase{"Garbage", Behaviour::Garbage, false},
                                           BrokenCase{"CloseInHandshake", Behaviour::CloseInHandshake, false},
                                           BrokenCase{"Silent", Behaviour::Silent, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TlsTest, BrokenPeerReasonsSayWhatHappened) {
  {
    TlsTestServer server(Behaviour::CloseInHandshake, Signed(CertSpec{}));
    EXPECT_EQ(Handshake(server).reason, "the server closed the connection during the handshake");
  }
  // Closed here because the next Handshake overwrites s_; TearDown closes the second socket.
  closesocket(s_);
  {
    TlsTestServer server(Behaviour::Garbage, Signed(CertSpec{}));
    // This is OpenSSL's wording when the first bytes of the reply do not form a TLS record header;
    // the Garbage server sends HTTP text.
    EXPECT_EQ(Handshake(server).reason, "wrong version number");
  }
}

TEST_F(TlsTest, HandshakeTimeOnLoopback) {
  TlsTestServer server(Behaviour::Tls, Signed(CertSpec{}));
  ASSERT_EQ(Handshake(server).outcome, TlsOutcome::Trusted);
  // Stores the time in the test report as well, where runs can be compared; the check itself is
  // only against the handshake limit.
  RecordProperty("handshake_ms", static_cast<int>(elapsedMs_));
  std::printf("TLS handshake on loopback: %lld ms\n", elapsedMs_);
  EXPECT_LT(elapsedMs_, kLimitMs);
}

}  // namespace
}  // namespace platform

// TLS end to end: ngircd serving a self-signed certificate made here with
// the openssl tool, the client connecting to its "+port".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/textconv.h"
#include "platform/tls.h"
#include "platform/winsock.h"
#include "session/tls_connect.h"
#include "storage/cert_trust.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// Each test starts an ngircd with a freshly made certificate. Most then run the client's Connect,
// with a message box hook that answers the trust question and keeps its text in boxes, so the
// number of boxes shows whether the user was asked. The hook has to be in place before a Connect
// that may ask. The last test goes below the client and times TlsConnect on its own sockets.
constexpr auto kBound = std::chrono::seconds(20);

// Paths of a PEM certificate and its key, with the SHA-256 fingerprint; an empty fingerprint means
// that making them failed.
struct Identity {
  std::string cert;
  std::string key;
  std::string fingerprint;  // "AB:CD:..."
};

// A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A self-signed certificate for localhost and 127.0.0.1, by the openssl tool.
Identity MakeIdentity(const std::string& folder, const std::string& name) {
  // The fingerprint starts empty and is filled in last, so each early return below reports failure
  // through it.
  Identity id{folder + "/" + name + ".crt", folder + "/" + name + ".key", {}};
  const std::string req =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30"
      " -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
      id.key + " -out " + id.cert + " >/dev/null 2>&1";
  // A missing openssl tool also ends here, as the shell then returns a nonzero status.
  if (std::system(req.c_str()) != 0) return id;
  const std::string out = folder + "/" + name + ".fp";
  const std::string fp = "openssl x509 -noout -fingerprint -sha256 -in " + id.cert + " >" + out;
  if (std::system(fp.c_str()) != 0) return id;
  const std::string text = Slurp(out);  // "sha256 Fingerprint=AB:...\n"
  const std::size_t eq = text.find('=');
  // Takes what lies between '=' and the line end. For "sha256 Fingerprint=AB:CD\n" the '=' is at
  // 18 and the newline at 24, so 5 characters are copied from 19. Without a newline the count is
  // huge and substr stops at the end of the text.
  if (eq != std::string::npos) id.fingerprint = text.substr(eq + 1, text.find('\n') - eq - 1);
  return id;
}

bool Contains(const std::vector<std::u16string>& texts, const std::u16string& part) {
  for (const auto& t : texts) {
    if (t.find(part) != std::u16string::npos) return true;
  }
  return false;
}

class TlsNgircdTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    // A refusal remembered from an earlier test in this process would otherwise suppress the
    // prompt.
    ForgetDeclinedCertificates();
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("zorby-tls-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    identity_ = MakeIdentity(folder_.string(), "server");
    ASSERT_FALSE(identity_.fingerprint.empty()) << "openssl could not make the certificate";
  }
  void TearDown() override {
    ClientTest::TearDown();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(folder_, ignored);
  }

  e2e::NgircdOptions TlsOptions(const Identity& id) const {
    e2e::NgircdOptions o;
    o.tlsCertFile = id.cert;
    o.tlsKeyFile = id.key;
    return o;
  }
  // The leading "+" asks for TLS: port 6697 becomes "+6697". The plain port test passes the bare
  // number.
  void UseTls(const e2e::Ngircd& ircd) { UseServer("+" + std::to_string(ircd.tlsPort())); }

  // The prompt answers `answer`; what it asked is kept.
  void AnswerTrust(int answer) {
    SetMessageBoxHook([this, answer](const std::u16string& text, const std::u16string& caption, UINT type) {
      // Every box is recorded, not just the trust question, so the counts in the tests also rule
      // out unexpected messages.
      boxes.push_back(caption + u": " + text);
      // The low four bits hold the button set and the higher ones the icon: 0x34 & 0x0F is 4,
      // MB_YESNO. Other boxes get IDOK.
      return (type & 0x0F) == MB_YESNO ? answer : IDOK;
    });
  }

  template <typename Pred>
  bool RunUntil(Pred pred) {
    return e2e::RunUntil(pred, kBound);
  }
  // Polls, because the server's lines arrive some time after Connect returns.
  bool Shown(const std::u16string& part) {
    return RunUntil([&] { return Contains(StatusTexts(), part); });
  }

  std::filesystem::path folder_;
  Identity identity_;
};

TEST_F(TlsNgircdTest, AnUntrustedCertificateIsRefusedWithTheLineAndTheFingerprintAsked) {
  e2e::Ngircd ircd(TlsOptions(identity_));
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UseTls(ircd);
  AnswerTrust(IDNO);
  EXPECT_EQ(Connect(), -1);
  EXPECT_TRUE(Contains(StatusTexts(),
                       u"*** TLS: certificate for 127.0.0.1 is not trusted (self-signed certificate)"));
  EXPECT_FALSE(Contains(StatusTexts(), u"*** Connecting to"));  // no login went out
  ASSERT_EQ(boxes.size(), 1u);
  // The prompt has to show the fingerprint, or the user has nothing to compare.
  EXPECT_NE(boxes[0].find(FromUtf8(identity_.fingerprint)), std::u16string::npos) << ToUtf8(boxes[0]);
  // Declining writes nothing to disk.
  EXPECT_FALSE(Exists(DataPath("certs.txt")));
  // A declined certificate is not asked about again at the next attempt.
  EXPECT_EQ(Connect(), -1);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(TlsNgircdTest, TrustedAfterThePromptItConnectsAndCarriesMessagesBothWays) {
  e2e::Ngircd ircd(TlsOptions(identity_));
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UseTls(ircd);
  AnswerTrust(IDYES);
  ASSERT_NE(Connect(), -1);
  EXPECT_TRUE(TlsActive(App().socket));
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network tester!~alice@")) << ircd.Output();
  EXPECT_TRUE(Contains(StatusTexts(),
                       u"*** Connecting to 127.0.0.1 (" + FromUtf8(std::to_string(ircd.tlsPort())) + u")"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Mode(DataPath("certs.txt")), 0600u);
  // The trust is stored for this host and port together with the fingerprint.
  EXPECT_EQ(CertSprawdz("127.0.0.1", ircd.tlsPort(), identity_.fingerprint), CertTrust::Same);

  scripted::Peer bob;  // on the plain port: ngircd relays between both
  ASSERT_TRUE(bob.Connect(ircd.port()));
  bob.Send("NICK bob\r\nUSER bob 0 * :Bob\r\n");
  ASSERT_TRUE(bob.WaitFor(" 001 bob ", 5000));
  bob.Send("PRIVMSG tester :hello over tls\r\n");
  EXPECT_TRUE(RunUntil([] {
    HWND view = pobierz_hwndtxt(App().hwndTab, u"bob");
    if (!view) return false;
    for (const auto& line : clienttest::ViewLines()[view])
      if (line.text == u"<bob> hello over tls") return true;
    return false;
  }));
  wyslij_linie(App().socket, u"PRIVMSG bob :and back over tls");
  EXPECT_TRUE(bob.WaitFor("PRIVMSG bob :and back over tls", 5000));

  // The next connection knows the certificate: no prompt.
  AppState& app = App();
  // Disconnects through the client's own path and hands over the socket's address, so that the
  // Connect below starts afresh.
  rozlacz(app.hwndTab, app.hMenu, &app.socket);
  ASSERT_NE(Connect(), -1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(RunUntil([] { return !App().registeredNick.empty(); }));
}

TEST_F(TlsNgircdTest, AChangedCertificateIsRefusedWithoutAsking) {
  // Kept outside the block, whose end destroys the first server and frees the port for the second.
  unsigned short tlsPort = 0;
  {
    e2e::Ngircd ircd(TlsOptions(identity_));
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    tlsPort = ircd.tlsPort();
    UseTls(ircd);
    AnswerTrust(IDYES);
    ASSERT_NE(Connect(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    AppState& app = App();
    rozlacz(app.hwndTab, app.hMenu, &app.socket);
  }
  // The same server comes back with another certificate.
  const Identity other = MakeIdentity(folder_.string(), "other");
  // With equal fingerprints the rest of the test would prove nothing.
  ASSERT_NE(other.fingerprint, identity_.fingerprint);
  e2e::NgircdOptions options = TlsOptions(other);
  // Trust is looked up by host and port, so on another port the new certificate would be unknown
  // rather than changed, and the prompt would appear.
  options.tlsPort = tlsPort;
  e2e::Ngircd ircd(options);
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  ASSERT_EQ(ircd.tlsPort(), tlsPort);
  // The first connection left its own "Connecting to" line, which would break the check below that
  // none appears.
  clienttest::ViewLines().clear();
  // The hook still answers yes, so a prompt here would let the connection through.
  EXPECT_EQ(Connect(), -1);
  EXPECT_TRUE(
      Contains(StatusTexts(),
               u"*** TLS: certificate for 127.0.0.1 has changed since it was trusted; refused (SHA-256 " +
                   FromUtf8(other.fingerprint) + u")"));
  EXPECT_EQ(boxes.size(), 1u);  // not asked again
  EXPECT_FALSE(Contains(StatusTexts(), u"*** Connecting to"));
  EXPECT_EQ(CertSprawdz("127.0.0.1", tlsPort, identity_.fingerprint), CertTrust::Same);  // the old one stays
}

TEST_F(TlsNgircdTest, APlainPortOfTheSameListStillConnectsWithoutTls) {
  e2e::Ngircd ircd(TlsOptions(identity_));
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UseServer(std::to_string(ircd.port()));
  ASSERT_NE(Connect(), -1);
  EXPECT_FALSE(TlsActive(App().socket));
  EXPECT_TRUE(Shown(u"Welcome to the Internet Relay Network tester!~alice@"));
  // No hook is needed, as a plain connection has no certificate to ask about.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TlsNgircdTest, HandshakeTimeWithNgircdOnLoopback) {
  e2e::Ngircd ircd(TlsOptions(identity_));
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  // The start value is about 1074 seconds in microseconds, above any plausible round, so the first
  // one replaces it.
  long long best = 1 << 30, total = 0;
  constexpr int kRounds = 10;
  for (int i = 0; i < kRounds; ++i) {
    const SOCKET s = platform::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in to;
    to.sin_family = AF_INET;
    to.sin_port = htons(ircd.tlsPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(platform::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    // The clock starts after the TCP connect, so only TlsConnect is measured.
    const auto start = std::chrono::steady_clock::now();
    const TlsPeer peer = TlsConnect(s, "127.0.0.1", 3000);
    const long long us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Nothing has trusted this certificate, so Untrusted is the expected end of each round; the
    // matching fingerprint shows that the server's certificate was received.
    EXPECT_EQ(peer.outcome, TlsOutcome::Untrusted);
    EXPECT_EQ(peer.fingerprint, identity_.fingerprint);
    best = std::min(best, us);
    total += us;
    closesocket(s);
  }
  WSACleanup();
  std::printf("TLS handshake with ngircd on loopback: best %lld us, mean %lld us\n", best, total / kRounds);
  // Three seconds is a loose bound: it catches a stalled handshake without failing on a slow
  // machine.
  EXPECT_LT(best, 3000000);
}

}  // namespace

// A TLS peer on loopback for the TLS layer's tests, with certificates made
// on the spot. POSIX sockets inside; this header shares nothing with them,
// so a test that uses winsock.h may include it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tls_test {

struct KeyAndCert {
  std::string keyPem;
  std::string certPem;
};

struct CertSpec {
  std::string commonName = "localhost";
  std::vector<std::string> dnsNames{"localhost"};
  bool ipLoopback = true;  // an IP SAN of 127.0.0.1
  int validFromDays = -1;  // relative to now
  int validToDays = 30;
  bool isCa = false;
};

// Self-signed when issuer is null.
KeyAndCert MakeCert(const CertSpec& spec, const KeyAndCert* issuer);
// SHA-256 of a PEM certificate as "AB:CD:...".
std::string FingerprintOf(const std::string& certPem);
// Writes text to a new file under the temporary folder; its path.
std::string WriteTempFile(const std::string& name, const std::string& text);

enum class Behaviour {
  Tls,               // handshake, send `greeting`, then echo; "QUIT\n" ends it with close_notify
  TlsThenDrop,       // handshake, send `greeting`, close without close_notify
  Garbage,           // answers the ClientHello with text that is no TLS
  CloseInHandshake,  // reads the ClientHello, then closes
  Silent,            // accepts and never answers
};

// Listens on 127.0.0.1 at once; serves one connection on its own thread.
class TlsTestServer {
 public:
  TlsTestServer(Behaviour behaviour, KeyAndCert identity, std::string greeting = {});
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  int port() const;
  // Waits for the connection to end (at most a few seconds); what it received.
  std::string Received();
  // True when the server's own handshake succeeded.
  bool Handshook();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tls_test

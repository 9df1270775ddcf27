/*
 * Makes P-256 certificates with OpenSSL and runs a loopback server for one connection that either
 * speaks real TLS or misbehaves in a chosen way. Keys and certificates travel as PEM text and are
 * parsed again where they are used, so no OpenSSL object passes through the interface. The
 * constructor listens and learns its port before it starts Serve on a second thread. That thread
 * fills received and handshook, and the accessors wait on done before reading them. The destructor
 * raises stop, waits for the thread and only then closes the listener.
 */
#include "tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

namespace tls_test {

namespace {

std::string PemOfKey(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  // BIO_get_mem_data points into the BIO's own memory, so the text is copied before the BIO is
  // freed.
  std::string text(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return text;
}

std::string PemOfCert(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  std::string text(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return text;
}

// The caller owns the returned key and must free it. BIO_new_mem_buf reads the string in place, so
// pem has to stay alive until the BIO is gone.
EVP_PKEY* KeyOf(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

X509* CertOf(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

// Value uses OpenSSL's configuration syntax, such as "critical,CA:TRUE"; one that cannot be parsed
// throws. X509_add_ext stores a copy at the end of the list, so ext is still ours to free.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) throw std::runtime_error("extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

KeyAndCert MakeCert(const CertSpec& spec, const KeyAndCert* issuer) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  // Shared by all calls and atomic, so two certificates from one process do not get the same
  // serial; the first gets 1001.
  static std::atomic<long> serial{1000};
  ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
  // Offsets are seconds from now: -1 day becomes -86400, which puts the start in the past.
  X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(spec.validFromDays) * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(spec.validToDays) * 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(spec.commonName.c_str()), -1, -1, 0);
  X509* issuerCert = issuer ? CertOf(issuer->certPem) : nullptr;
  // Without an issuer this is the new key itself, not a second object, which matters when freeing
  // below.
  EVP_PKEY* signingKey = issuer ? KeyOf(issuer->keyPem) : key;
  X509_set_issuer_name(cert, issuerCert ? X509_get_subject_name(issuerCert) : name);
  X509* extIssuer = issuerCert ? issuerCert : cert;
  if (spec.isCa) {
    AddExtension(cert, extIssuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, extIssuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else if (issuer) {
    AddExtension(cert, extIssuer, NID_basic_constraints, "CA:FALSE");
  }
  std::string san;
  for (const std::string& dns : spec.dnsNames) san += (san.empty() ? "" : ",") + std::string("DNS:") + dns;
  if (spec.ipLoopback) san += (san.empty() ? "" : ",") + std::string("IP:127.0.0.1");
  if (!san.empty()) AddExtension(cert, extIssuer, NID_subject_alt_name, san);
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above.
  X509_sign(cert, signingKey, EVP_sha256());
  KeyAndCert out{PemOfKey(key), PemOfCert(cert)};
  // Freed only when it was parsed from the issuer; in the self-signed case it is the same pointer
  // as key, and freeing both would release it twice. X509_free accepts the null issuerCert.
  if (issuer) EVP_PKEY_free(signingKey);
  X509_free(issuerCert);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

std::string FingerprintOf(const std::string& certPem) {
  X509* cert = CertOf(certPem);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  X509_digest(cert, EVP_sha256(), digest, &size);
  X509_free(cert);
  std::string text;
  char hex[4];
  for (unsigned int i = 0; i < size; ++i) {
    // Two digits with a leading zero, so a byte of 10 prints as 0A. The colon goes before each
    // byte but the first.
    std::snprintf(hex, sizeof hex, "%02X", digest[i]);
    if (i) text += ':';
    text += hex;
  }
  return text;
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
  // The process id in the folder name keeps test programs that run at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() / ("zorby_tls_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

struct TlsTestServer::Impl {
  Behaviour behaviour;
  KeyAndCert identity;
  std::string greeting;
  int listener = -1;
  int port = 0;
  std::string received;
  bool handshook = false;
  std::future<void> done;
  std::atomic<bool> stop{false};

  // Waits for fd to be readable for up to ms; false when it is not, or when
  // the test is over.
  bool Readable(int fd, int ms) {
    // Waits in slices of 20 ms, so a raised stop is noticed soon and the destructor need not sit
    // through a full five seconds. A hang-up also counts as readable; the following read then
    // reports it.
    for (int waited = 0; waited < ms && !stop; waited += 20) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    // Gives up after five seconds if no client connects, so the thread ends by itself.
    if (!Readable(listener, 5000)) return;
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    switch (behaviour) {
      case Behaviour::Garbage: {
        // The client's hello is read before replying: closing a socket with unread input makes
        // Linux send a reset, which could discard the reply on the client's side.
        if (Readable(fd, 5000)) {
          char hello[4096];
          (void)::recv(fd, hello, sizeof hello, 0);
        }
        const char junk[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        (void)::send(fd, junk, sizeof junk - 1, MSG_NOSIGNAL);
        Readable(fd, 5000);  // until the client gives up
        break;
      }
      case Behaviour::CloseInHandshake:
        // Reading the hello first lets the client see an ordinary end of stream instead of a
        // reset.
        if (Readable(fd, 5000)) {
          char hello[4096];
          (void)::recv(fd, hello, sizeof hello, 0);
        }
        break;
      case Behaviour::Silent:
        Readable(fd, 5000);  // the client's hello; never answered
        // Swallows whatever else arrives and ends when the client closes, stays quiet for five
        // seconds, or stop is raised.
        while (Readable(fd, 5000)) {
          char buffer[4096];
          if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
        break;
      case Behaviour::Tls:
      case Behaviour::TlsThenDrop:
        ServeTls(fd);
        break;
    }
    ::close(fd);
  }

  void ServeTls(int fd) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    X509* cert = CertOf(identity.certPem);
    EVP_PKEY* key = KeyOf(identity.keyPem);
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      handshook = true;
      if (!greeting.empty()) SSL_write(ssl, greeting.data(), static_cast<int>(greeting.size()));
      char buffer[4096];
      // TlsThenDrop never enters this loop and goes straight to SSL_free, which sends no
      // close_notify.
      while (behaviour == Behaviour::Tls && Readable(fd, 5000)) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
          if (SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ) continue;
          break;
        }
        received.append(buffer, static_cast<std::size_t>(n));
        // Looks at everything received so far, so a QUIT split over two reads is still found. The
        // piece that completes it is not echoed.
        if (received.ends_with("QUIT\n")) {
          SSL_shutdown(ssl);
          break;
        }
        SSL_write(ssl, buffer, n);
      }
    }
    // The context holds its own references to the certificate and key, so these calls only give up
    // the ones taken above.
    SSL_free(ssl);
    EVP_PKEY_free(key);
    X509_free(cert);
    SSL_CTX_free(ctx);
  }
};

TlsTestServer::TlsTestServer(Behaviour behaviour, KeyAndCert identity, std::string greeting)
    : impl_(std::make_unique<Impl>()) {
  impl_->behaviour = behaviour;
  impl_->identity = std::move(identity);
  impl_->greeting = std::move(greeting);
  // The port is left at 0, so the system picks a free one and getsockname reads it back. Because
  // listen precedes the thread, a client can connect as soon as the constructor returns.
  impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(impl_->listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::listen(impl_->listener, 1) != 0 ||
      ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("listen");
  impl_->port = ntohs(addr.sin_port);
  // The thread keeps a plain pointer to Impl, which stays valid because the destructor waits for
  // done before impl_ is released.
  impl_->done = std::async(std::launch::async, [impl = impl_.get()] { impl->Serve(); });
}

TlsTestServer::~TlsTestServer() {
  // The order matters: stop cuts the waits short, and the listener is closed only after the thread
  // has finished polling it.
  impl_->stop = true;
  if (impl_->done.valid()) impl_->done.wait();
  ::close(impl_->listener);
}

int TlsTestServer::port() const {
  return impl_->port;
}

std::string TlsTestServer::Received() {
  // If the client keeps its connection open, this waits until the server's own idle limit ends the
  // session, ten seconds at most.
  if (impl_->done.valid()) impl_->done.wait_for(std::chrono::seconds(10));
  return impl_->received;
}

// Becomes true only once SSL_accept succeeds, so it stays false for the behaviours that speak no
// TLS.
bool TlsTestServer::Handshook() {
  if (impl_->done.valid()) impl_->done.wait_for(std::chrono::seconds(10));
  return impl_->handshook;
}

}  // namespace tls_test

// The TLS step of a connection attempt and what the user is told of it.
#include "session/tls_connect.h"

#include <set>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/pipeline.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/textconv.h"
#include "platform/tls.h"
#include "storage/cert_trust.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"WSotworz";
constexpr char16_t kTrustCaption[] = u"Trust certificate?";

// Certificates refused at the prompt, kept in memory only. Automatic reconnects would otherwise
// open the same question again and again.
std::set<std::string> g_declined;

// Host "a", port 6697 and fingerprint "F1" give "a:6697 F1", so another port or a new certificate
// counts as a fresh question.
std::string DeclineKey(std::string_view host, int port, const std::string& fingerprint) {
  return std::string(host) + ":" + std::to_string(port) + " " + fingerprint;
}

void StatusLine(HWND hwndTab, const std::u16string& text) {
  RIDodajLinie(hwndTab, u"", u"*** TLS: " + text, App().colours[COL_INFO]);
}

std::u16string Certificate(std::string_view host) {
  return u"certificate for " + FromUtf8(host);
}

// The result is always false, so a caller can log, tell the user and fail in one return statement.
bool Refuse(HWND hwndTab, DWORD code, const std::u16string& text) {
  LogErrorCode(code, u"TlsConnect", kCaller);
  StatusLine(hwndTab, text);
  return false;
}

// The prompt of trust on first use; true when the user trusts the certificate.
bool AskTrust(std::string_view host, int port, const TlsPeer& peer) {
  const std::u16string text = u"The " + Certificate(host) + u" (port " + FromUtf8(std::to_string(port)) +
                              u") is not trusted: " + FromUtf8(peer.reason) + u".\n\nSHA-256 fingerprint:\n" +
                              FromUtf8(peer.fingerprint) +
                              u"\n\nTrust this certificate for this server from now on?";
  // Only Yes trusts; any other way of leaving the box counts as a refusal.
  return MessageBox(App().hwndMain, text.c_str(), kTrustCaption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Decides about a certificate that TlsConnect did not accept by itself: the stored fingerprint is
// consulted first, then earlier refusals, and the user last.
bool Untrusted(HWND hwndTab, std::string_view host, int port, const TlsPeer& peer) {
  const std::u16string reason = FromUtf8(peer.reason);
  // Such a certificate is refused before the store is consulted, so neither a saved fingerprint
  // nor the user can override it.
  if (!peer.trustable)
    return Refuse(hwndTab, ERROR_INVALID_DATA, Certificate(host) + u" is not trusted (" + reason + u")");
  // A changed fingerprint is refused without a prompt, so a replaced certificate cannot be waved
  // through by a hasty Yes. Only an unknown one goes on to the question.
  switch (CertSprawdz(host, port, peer.fingerprint)) {
    case CertTrust::Same:
      return true;
    case CertTrust::Changed:
      return Refuse(hwndTab, ERROR_INVALID_DATA,
                    Certificate(host) + u" has changed since it was trusted; refused (SHA-256 " +
                        FromUtf8(peer.fingerprint) + u")");
    case CertTrust::Unknown:
      break;
  }
  const std::string key = DeclineKey(host, port, peer.fingerprint);
  // The set is looked up first, so a known refusal skips the prompt. Inserting a key that is
  // already there changes nothing.
  if (g_declined.count(key) != 0 || !AskTrust(host, port, peer)) {
    g_declined.insert(key);
    return Refuse(hwndTab, ERROR_INVALID_DATA, Certificate(host) + u" is not trusted (" + reason + u")");
  }
  // Trusted for this connection even when it cannot be remembered.
  if (!CertZapamietaj(host, port, peer.fingerprint))
    StatusLine(hwndTab, Certificate(host) + u" trusted for this connection only (it could not be saved)");
  else
    StatusLine(hwndTab, Certificate(host) + u" trusted (SHA-256 " + FromUtf8(peer.fingerprint) + u")");
  return true;
}

}  // namespace

// True when the certificate was accepted, by TlsConnect, by the store or by the user. On false the
// reason has already been logged and shown, and the socket is not closed here.
bool TlsPolacz(HWND hwndTab, int s, std::string_view host, int port, int timeoutMs) {
  // A caller whose time is used up gets the timeout message without a handshake being started.
  if (timeoutMs <= 0)
    return Refuse(hwndTab, WSAETIMEDOUT, u"handshake with " + FromUtf8(host) + u" timed out");
  const TlsPeer peer = TlsConnect(s, host, timeoutMs);
  // Only the Untrusted outcome can still turn into success; a failed handshake falls through to
  // the messages below.
  switch (peer.outcome) {
    case TlsOutcome::Trusted:
      return true;
    case TlsOutcome::Untrusted:
      return Untrusted(hwndTab, host, port, peer);
    case TlsOutcome::Failed:
      break;
  }
  if (peer.timedOut)
    return Refuse(hwndTab, WSAETIMEDOUT, u"handshake with " + FromUtf8(host) + u" timed out");
  return Refuse(hwndTab, WSAECONNABORTED,
                u"handshake with " + FromUtf8(host) + u" failed (" + FromUtf8(peer.reason) + u")");
}

// Clears the refusals only; saved fingerprints stay. The next attempt may then ask about a
// certificate that was declined before.
void ForgetDeclinedCertificates() {
  g_declined.clear();
}

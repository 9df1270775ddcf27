// What the connection agreed with its server at login: the capabilities
// asked for and enabled, and where the negotiation stands. Kept here, the
// bottom layer, because the login (session) starts it, the inbound handlers
// (protocol) carry it on, and both must see one record.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

enum class CapPhase {
  Off,             // no negotiation on this connection (none started yet)
  Listing,         // "CAP LS 302" sent, its reply being read
  Requesting,      // "CAP REQ" sent, waiting for ACK or NAK
  Authenticating,  // SASL PLAIN under way
  Done,            // "CAP END" sent, or the server knows no CAP
};

struct CapNegotiation {
  CapPhase phase = CapPhase::Off;
  bool answered = false;  // the server answered CAP LS at least once
  // "sasl" is 1 and the server has a password: SASL stands in for PASS
  // where the server offers it.
  bool saslWanted = false;
  std::u16string saslAccount;
  std::u16string saslPassword;  // held only until SASL ends
  // Looked up by view, with no copy of the name.
  using Names = std::set<std::u16string, std::less<>>;
  Names offered;  // those LS named, of the ones we could ask for
  Names requested;
  Names enabled;
  std::u16string saslMechanisms;  // the value of "sasl=..." in LS, when given
  // With SASL wanted, the nick and user lines wait for the LS reply, and
  // the "PASS" line with them: it goes only when SASL cannot take the
  // password. Empty once sent or dropped.
  std::vector<std::u16string> heldRegistration;
  std::u16string heldPass;
  int socket = -1;
  // How the negotiation's own lines go out (the session's send).
  int (*send)(int socket, std::u16string_view line) = nullptr;
  // The limit's timer: on the main window, so that it ends with it.
  platform::HWND limitWindow = nullptr;
  platform::UINT_PTR limitTimer = 0;
};

// The limit timer's id on the main window (it runs its own procedure).
constexpr platform::UINT_PTR TIMER_CAPLIMIT = 20;

// The current connection's record.
CapNegotiation& Caps();
// A new connection: nothing offered or enabled, the limit timer stopped and
// the password forgotten.
void ResetCaps();
// True when the server acknowledged this capability and we asked for it.
bool CapEnabled(std::u16string_view name);
// How long a negotiation step may wait for the server's answer before
// registration goes on without it.
constexpr platform::UINT kCapLimitMs = 2000;
// Forgets the SASL credentials and a held PASS line (after success,
// failure or the limit).
void ForgetSaslSecret();
// True while the nick and user lines wait for the LS reply.
bool RegistrationHeld();
// Sends the held lines: the PASS line first when withPass (it is
// forgotten either way), then the nick and user lines.
void SendHeldRegistration(bool withPass);
// (Re)starts the limit of the step just sent. When it passes, the
// negotiation ends: "CAP END" when the server answered CAP LS, nothing
// when it never did (it knows no CAP and registers without it).
void ArmCapLimit();
// Ends the negotiation: the limit stopped, held registration lines sent
// with their PASS (SASL no longer can take the password), the secret
// forgotten, and "CAP END" sent when sendEnd and the connection is still
// the one it began on.
void EndCapNegotiation(bool sendEnd);
// One of the negotiation's lines to its connection; false when it has none.
bool SendCapLine(std::u16string_view line);

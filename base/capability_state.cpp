/*
 * Keeps the one negotiation record and the timer that bounds each step. ArmCapLimit() starts or
 * restarts that timer, and LimitReached() ends the negotiation through EndCapNegotiation() when it
 * fires. Ending releases the held registration lines and wipes the credentials before the phase
 * becomes Done. Lines leave through SendCapLine(), which drops them once the connection has
 * changed.
 */
#include "base/capability_state.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/window.h"

using namespace platform;

namespace {

CapNegotiation g_caps;

void LimitReached(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // A timer other than the recorded one is only killed, so a stale tick cannot end the current
  // negotiation.
  if (hwnd != g_caps.limitWindow || id != g_caps.limitTimer) {
    if (!KillTimer(hwnd, id)) LogError(u"KillTimer", u"LimitReached");
    return;
  }
  EndCapNegotiation(g_caps.answered);
}

// A timer of a window that is gone went with it.
void StopLimit(std::u16string_view caller) {
  if (!g_caps.limitTimer) return;
  const bool windowGone = g_caps.limitWindow && !IsWindow(g_caps.limitWindow);
  if (!windowGone && !KillTimer(g_caps.limitWindow, g_caps.limitTimer)) LogError(u"KillTimer", caller);
  g_caps.limitTimer = 0;
  g_caps.limitWindow = nullptr;
}

void Wipe(std::u16string& secret) {
  std::fill(secret.begin(), secret.end(), u'\0');
  secret.clear();
}

}  // namespace

CapNegotiation& Caps() {
  return g_caps;
}

void ResetCaps() {
  // Must run before the record is replaced, which would lose the id and window needed to kill the
  // timer.
  StopLimit(u"ResetCaps");
  ForgetSaslSecret();
  g_caps = CapNegotiation{};
}

bool CapEnabled(std::u16string_view name) {
  return g_caps.enabled.count(name) != 0;
}

void ForgetSaslSecret() {
  Wipe(g_caps.saslPassword);
  Wipe(g_caps.saslAccount);
  Wipe(g_caps.heldPass);
}

bool RegistrationHeld() {
  return !g_caps.heldRegistration.empty();
}

void SendHeldRegistration(bool withPass) {
  if (withPass && !g_caps.heldPass.empty()) SendCapLine(g_caps.heldPass);
  Wipe(g_caps.heldPass);
  // Moved out before sending, so RegistrationHeld() is already false while the lines go out.
  const std::vector<std::u16string> lines = std::move(g_caps.heldRegistration);
  g_caps.heldRegistration.clear();
  for (const std::u16string& line : lines) SendCapLine(line);
}

void ArmCapLimit() {
  HWND window = App().hwndMain;
  if (g_caps.limitTimer && g_caps.limitWindow != window) StopLimit(u"ArmCapLimit");
  // Reusing the id makes SetTimer replace the running timer; without a window, id 0 gets a new
  // one.
  const UINT_PTR id =
      SetTimer(window, window ? TIMER_CAPLIMIT : g_caps.limitTimer, kCapLimitMs, LimitReached);
  if (!id) LogError(u"SetTimer", u"ArmCapLimit");
  g_caps.limitWindow = id ? window : nullptr;
  g_caps.limitTimer = window && id ? TIMER_CAPLIMIT : id;
}

bool SendCapLine(std::u16string_view line) {
  // A line of an old connection's negotiation goes nowhere.
  const AppState& app = App();
  if (!g_caps.send || g_caps.socket == -1 || app.socket != g_caps.socket || app.connected != 1) return false;
  g_caps.send(g_caps.socket, line);
  return true;
}

void EndCapNegotiation(bool sendEnd) {
  StopLimit(u"EndCapNegotiation");
  if (RegistrationHeld()) {
    g_caps.saslWanted = false;
    SendHeldRegistration(true);
  }
  ForgetSaslSecret();
  // A repeated call finds Done and stops here, so it sends no second "CAP END".
  if (g_caps.phase == CapPhase::Off || g_caps.phase == CapPhase::Done) return;
  g_caps.phase = CapPhase::Done;
  if (sendEnd) SendCapLine(u"CAP END");
}

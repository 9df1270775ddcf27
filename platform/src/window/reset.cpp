// Back to a clean window system: no windows, messages, timers or program classes.
#include <algorithm>

#include "window/window_state.h"

namespace platform {

namespace {
constexpr LONG kTaskBarHeight = 26;
}  // namespace

namespace detail {

void ClearWindowSystemState() {
  auto& ws = WS();
  // Destroy from the top so that owned windows go before their owners.
  while (!ws.topLevel.empty()) {
    HWND top = ws.topLevel.back();
    DestroyWindow(top);
    if (!ws.topLevel.empty() && ws.topLevel.back() == top) ws.topLevel.pop_back();
  }
  // Everything else starts afresh; the registrars of system classes stay.
  auto registrars = std::move(ws.registrars);
  ws = WindowSystem{};
  ws.registrars = std::move(registrars);
}

void AddSystemClassRegistrar(void (*registrar)()) {
  if (!registrar) return;
  auto& list = WS().registrars;
  if (std::find(list.begin(), list.end(), registrar) != list.end()) return;
  list.push_back(registrar);
  registrar();
}

}  // namespace detail

void ResetWindowSystem() {
  detail::ClearWindowSystemState();
  WS().workArea = RECT{0, kTaskBarHeight, 0, 0};
  detail::InitScreen();
  for (auto registrar : WS().registrars) registrar();
}

}  // namespace platform

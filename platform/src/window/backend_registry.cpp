// The backend in use.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/window.h"
#include "services/socket_poll.h"
#include "window/window_state.h"

namespace platform {

namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
// How long a backend that cannot wait on sockets waits for input between two
// looks at them.
constexpr int kSocketLookStepMs = 5;

bool SocketReady(InputEvent& out) {
  out = InputEvent{};
  out.kind = InputEvent::Kind::SocketReady;
  return true;
}

}  // namespace

bool Backend::WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets) {
  if (sockets.empty()) return WaitEvent(out, timeoutMs);
  const std::uint64_t start = NowMs();
  for (;;) {
    if (sys::WaitReadable(sockets, 0) > 0) return SocketReady(out);
    int step = kSocketLookStepMs;
    if (timeoutMs >= 0) {
      const std::uint64_t passed = NowMs() - start;
      if (passed >= static_cast<std::uint64_t>(timeoutMs)) return false;
      step = std::min<int>(step, timeoutMs - static_cast<int>(passed));
    }
    if (WaitEvent(out, step)) return true;
  }
}

Backend& CurrentBackend() {
  if (!Slot()) throw std::logic_error("no backend installed");
  return *Slot();
}

bool HasBackend() {
  return Slot() != nullptr;
}

void SetBackend(std::unique_ptr<Backend> backend) {
  // Windows of the old screen go away while their backend is still there.
  detail::ClearWindowSystemState();
  Slot() = std::move(backend);
  ResetWindowSystem();
}

}  // namespace platform

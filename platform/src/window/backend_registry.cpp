// The backend in use.
#include <memory>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/window.h"
#include "window/window_state.h"

namespace platform {

namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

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

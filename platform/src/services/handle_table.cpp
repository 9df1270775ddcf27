#include <unordered_map>

#include "platform/error.h"
#include "platform/handle.h"

namespace platform {

namespace detail {
KernelObject g_invalidHandle;
}

namespace {

std::unordered_map<HANDLE, std::unique_ptr<KernelObject>>& Table() {
  static std::unordered_map<HANDLE, std::unique_ptr<KernelObject>> table;
  return table;
}

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE RegisterHandle(std::unique_ptr<KernelObject> object) {
  HANDLE h = object.get();
  Table().emplace(h, std::move(object));
  return h;
}

KernelObject* LookupHandle(HANDLE h) {
  auto it = Table().find(h);
  if (it == Table().end()) {
    SetInvalidHandleError();
    return nullptr;
  }
  return it->second.get();
}

BOOL CloseHandle(HANDLE h) {
  auto it = Table().find(h);
  if (it == Table().end()) {
    SetInvalidHandleError();
    return FALSE;
  }
  std::unique_ptr<KernelObject> object = std::move(it->second);
  Table().erase(it);
  const DWORD result = object->Close();
  if (result != ERROR_SUCCESS) {
    SetLastError(result);
    return FALSE;
  }
  return TRUE;
}

}  // namespace platform

/*
 * Owns the open objects from registration until closing, in one table keyed by their addresses.
 * One mutex guards the table, not the objects: LookupHandle returns a bare pointer that is valid
 * only until the handle is closed.
 */
#include <mutex>
#include <unordered_map>

#include "platform/error.h"
#include "platform/handle.h"

namespace platform {

namespace detail {
KernelObject g_invalidHandle;
}

namespace {

// Other threads (sound playback) may open files too.
struct Table {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::unique_ptr<KernelObject>> open;
};

Table& Handles() {
  static Table table;
  return table;
}

}  // namespace

void SetInvalidHandleError() {
  SetLastError(ERROR_INVALID_HANDLE);
}

HANDLE RegisterHandle(std::unique_ptr<KernelObject> object) {
  // The address is taken before the move below empties object.
  HANDLE h = object.get();
  std::lock_guard lock(Handles().mutex);
  Handles().open.emplace(h, std::move(object));
  return h;
}

KernelObject* LookupHandle(HANDLE h) {
  std::lock_guard lock(Handles().mutex);
  auto it = Handles().open.find(h);
  if (it == Handles().open.end()) {
    SetInvalidHandleError();
    return nullptr;
  }
  return it->second.get();
}

BOOL CloseHandle(HANDLE h) {
  std::unique_ptr<KernelObject> object;
  {
    std::lock_guard lock(Handles().mutex);
    auto it = Handles().open.find(h);
    if (it == Handles().open.end()) {
      SetInvalidHandleError();
      return FALSE;
    }
    object = std::move(it->second);
    Handles().open.erase(it);
  }
  // Runs outside the lock, so a slow close does not hold up other threads. The handle is gone even
  // when this fails.
  const DWORD result = object->Close();
  if (result != ERROR_SUCCESS) {
    SetLastError(result);
    return FALSE;
  }
  return TRUE;
}

}  // namespace platform

// Kernel object handles: files, file searches and other objects that the
// program closes with CloseHandle (or FindClose).
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform {

// Base of every object a HANDLE stands for. Close releases what the object
// holds and returns ERROR_SUCCESS or the code of the failure.
struct KernelObject {
  virtual ~KernelObject() = default;
  virtual DWORD Close() { return 0; }
};

using HANDLE = KernelObject*;

namespace detail {
extern KernelObject g_invalidHandle;
}
inline constexpr HANDLE INVALID_HANDLE_VALUE = &detail::g_invalidHandle;

void SetInvalidHandleError();

// The handle table owns every open object.
HANDLE RegisterHandle(std::unique_ptr<KernelObject> object);
// The object behind a handle when it is open and of type T, else nullptr
// (with ERROR_INVALID_HANDLE as the last error).
KernelObject* LookupHandle(HANDLE h);
template <typename T>
T* LookupHandleAs(HANDLE h) {
  T* object = dynamic_cast<T*>(LookupHandle(h));
  if (object == nullptr) SetInvalidHandleError();
  return object;
}

BOOL CloseHandle(HANDLE h);

}  // namespace platform

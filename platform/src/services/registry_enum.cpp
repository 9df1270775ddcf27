// Enumeration, the diagnostic sink and the test reload.
#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/registry.h"
#include "services/registry_handles.h"
#include "services/registry_store.h"

namespace platform {

namespace {

constexpr LONG Code(DWORD code) {
  return static_cast<LONG>(code);
}

// Copies a name with its terminator into a buffer of *chars characters;
// *chars becomes the name's length.
LONG CopyName(const std::u16string& name, LPWSTR out, DWORD* chars) {
  if (out == nullptr || chars == nullptr) return Code(ERROR_INVALID_PARAMETER);
  // The room counts the terminator but the length returned does not: "Run" needs 4 characters and
  // sets *chars to 3. When the room is too small *chars is left as it was, so the caller does not
  // learn the size needed.
  if (name.size() + 1 > *chars) return Code(ERROR_MORE_DATA);
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = 0;
  *chars = static_cast<DWORD>(name.size());
  return Code(ERROR_SUCCESS);
}

}  // namespace

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* /*reserved*/, DWORD* type,
                  BYTE* data, DWORD* size) {
  if (data != nullptr && size == nullptr) return Code(ERROR_INVALID_PARAMETER);
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  return reg::Store::Instance().Read([&](const reg::Tree& tree) {
    const reg::Node* node = reg::Find(tree, target.root, target.path);
    if (node == nullptr) return Code(ERROR_KEY_DELETED);
    // The index is a position in the current list, so adding or deleting between calls can shift
    // what it refers to. Running past the end is how a caller's loop finishes.
    if (index >= node->values.size()) return Code(ERROR_NO_MORE_ITEMS);
    const reg::Value& v = node->values[index];
    // The name is delivered before the data. If the data then does not fit, *nameChars already
    // holds the name's length and must be set to the buffer size again before a retry.
    if (LONG code = CopyName(v.name, name, nameChars); code != Code(ERROR_SUCCESS)) return code;
    // Going through the shared reader gives the data the same size rules as RegQueryValueEx.
    return reg::QueryValue(*node, v.name, type, data, size);
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* /*reserved*/, LPWSTR keyClass,
                  DWORD* classChars, FILETIME* lastWrite) {
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  return reg::Store::Instance().Read([&](const reg::Tree& tree) {
    const reg::Node* node = reg::Find(tree, target.root, target.path);
    if (node == nullptr) return Code(ERROR_KEY_DELETED);
    if (index >= node->subkeys.size()) return Code(ERROR_NO_MORE_ITEMS);
    const reg::Node& child = node->subkeys[index];
    if (LONG code = CopyName(child.name, name, nameChars); code != Code(ERROR_SUCCESS)) return code;
    if (keyClass != nullptr) {
      // classChars matters only when a class buffer is given, and a null one is then an invalid
      // parameter. A failure here comes after the name was already copied.
      if (LONG code = CopyName(child.keyClass, keyClass, classChars); code != Code(ERROR_SUCCESS))
        return code;
    }
    if (lastWrite != nullptr) *lastWrite = FILETIME{};  // not kept
    return Code(ERROR_SUCCESS);
  });
}

void SetRegistryDiagnosticSink(std::function<void(const std::u16string&)> sink) {
  reg::Store::Instance().SetSink(std::move(sink));
}

std::uint64_t RegistryVersion() {
  return reg::Store::Instance().Version();
}

void ReloadRegistryForTests() {
  reg::Store::Instance().Drop();
}

}  // namespace platform

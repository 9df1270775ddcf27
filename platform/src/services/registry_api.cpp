// Open, create, query, set, delete and close.
#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/registry.h"
#include "platform/textcase.h"
#include "services/registry_handles.h"
#include "services/registry_store.h"

namespace platform {

namespace {

constexpr LONG Code(DWORD code) {
  return static_cast<LONG>(code);
}

// A null name and an empty one are treated alike.
std::u16string_view NameOf(LPCWSTR name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

// The key a handle names joined with a subkey path; a code when the handle
// is not open or the path cannot name a key.
LONG Target(HKEY key, LPCWSTR subKey, RegistryKey& out) {
  // Resolve puts the handle's own path in out and SplitPath extends it: a handle on A\B with
  // subkey C gives A\B\C.
  if (!reg::Resolve(key, out)) return Code(ERROR_INVALID_HANDLE);
  if (!reg::SplitPath(NameOf(subKey), out.path)) return Code(ERROR_FILE_NOT_FOUND);
  return Code(ERROR_SUCCESS);
}

// Copies a value out under the caller's byte size.
LONG CopyOut(const reg::Value& v, DWORD* type, BYTE* data, DWORD* size) {
  // Written before the size test, so the caller learns the type even when the buffer is too small.
  if (type) *type = v.type;
  const auto needed = static_cast<DWORD>(v.data.size());
  // A null buffer is a question about size and succeeds without copying.
  if (data == nullptr) {
    if (size) *size = needed;
    return Code(ERROR_SUCCESS);
  }
  // The caller must pass size whenever it passes data; both public readers check this. The room is
  // read before the needed size overwrites it: a 10-byte value with room for 4 sets *size to 10,
  // returns ERROR_MORE_DATA and leaves the buffer untouched.
  const DWORD room = *size;
  *size = needed;
  if (room < needed) return Code(ERROR_MORE_DATA);
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  return Code(ERROR_SUCCESS);
}

}  // namespace

namespace reg {
// Shared by RegQueryValueEx and RegEnumValue. Both call it inside the store's Read, because the
// node belongs to the tree.
LONG QueryValue(const Node& node, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size) {
  const Value* v = node.FindValue(name);
  if (v == nullptr) return Code(ERROR_FILE_NOT_FOUND);
  return CopyOut(*v, type, data, size);
}
}  // namespace reg

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM /*sam*/, PHKEY result) {
  // The result is cleared right after this test, so a failed open leaves the caller with null and
  // not an old handle.
  if (result == nullptr) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  RegistryKey target;
  if (LONG code = Target(key, subKey, target); code != Code(ERROR_SUCCESS)) return code;
  // The key can be deleted between this lookup and the opening of the handle. That does no harm,
  // as the handle holds a path and later calls look it up again.
  const LONG code = reg::Store::Instance().Read([&](const reg::Tree& tree) {
    return reg::Find(tree, target.root, target.path) ? Code(ERROR_SUCCESS) : Code(ERROR_FILE_NOT_FOUND);
  });
  if (code == Code(ERROR_SUCCESS)) *result = reg::OpenHandle(target.root, std::move(target.path));
  return code;
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPWSTR keyClass, DWORD /*options*/,
                    REGSAM /*sam*/, LPSECURITY_ATTRIBUTES /*security*/, PHKEY result, DWORD* disposition) {
  if (result == nullptr) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  RegistryKey base;
  // Target is not used here: a bad path has a different code on creation, and the base key is
  // needed by itself for the check inside Write.
  if (!reg::Resolve(key, base)) return Code(ERROR_INVALID_HANDLE);
  RegistryKey target = base;
  if (!reg::SplitPath(NameOf(subKey), target.path)) return Code(ERROR_INVALID_PARAMETER);
  bool createdNew = false;
  const LONG code = reg::Store::Instance().Write([&](reg::Tree& tree) {
    // Nothing is made below a key deleted since its handle was opened.
    if (reg::Find(tree, base.root, base.path) == nullptr) return reg::Change{Code(ERROR_KEY_DELETED), false};
    std::size_t created = 0;
    reg::Node* node = reg::Make(tree, target.root, target.path, &created);
    createdNew = created != 0;
    // The class goes to the last key of the path, and only when something was created; an existing
    // key keeps its class.
    if (createdNew && keyClass != nullptr) node->keyClass = keyClass;
    // The second member says whether the tree changed, so merely opening an existing key counts as
    // no change.
    return reg::Change{Code(ERROR_SUCCESS), createdNew};
  });
  if (code != Code(ERROR_SUCCESS)) return code;
  if (disposition) *disposition = createdNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = reg::OpenHandle(target.root, std::move(target.path));
  return code;
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* size) {
  if (data != nullptr && size == nullptr) return Code(ERROR_INVALID_PARAMETER);
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  return reg::Store::Instance().Read([&](const reg::Tree& tree) {
    const reg::Node* node = reg::Find(tree, target.root, target.path);
    // The handle is open but its path no longer leads to a key.
    if (node == nullptr) return Code(ERROR_KEY_DELETED);
    return reg::QueryValue(*node, NameOf(valueName), type, data, size);
  });
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                   DWORD size) {
  // Null data with size 0 is accepted and stores an empty value.
  if (data == nullptr && size != 0) return Code(ERROR_INVALID_PARAMETER);
  // Tested before the bytes are copied. The text reader holds values to the same limit.
  if (size > reg::kMaxValueBytes) return Code(ERROR_INVALID_PARAMETER);
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  const std::u16string name(NameOf(valueName));
  std::vector<BYTE> bytes(data, data + size);
  return reg::Store::Instance().Write([&](reg::Tree& tree) {
    reg::Node* node = reg::Find(tree, target.root, target.path);
    if (node == nullptr) return reg::Change{Code(ERROR_KEY_DELETED), false};
    reg::Value* v = node->FindValue(name);
    // Writing what is already there succeeds but is reported as no change.
    if (v != nullptr && v->type == type && v->data == bytes) return reg::Change{Code(ERROR_SUCCESS), false};
    if (v == nullptr) {
      node->values.push_back(reg::Value{name, type, {}});
      // Taken after push_back, which may move the values in memory. An existing value keeps its
      // position and the name it was stored under.
      v = &node->values.back();
    }
    v->type = type;
    v->data = std::move(bytes);
    return reg::Change{Code(ERROR_SUCCESS), true};
  });
}

LONG RegDeleteValue(HKEY key, LPCWSTR valueName) {
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  const std::u16string_view name = NameOf(valueName);
  return reg::Store::Instance().Write([&](reg::Tree& tree) {
    reg::Node* node = reg::Find(tree, target.root, target.path);
    if (node == nullptr) return reg::Change{Code(ERROR_KEY_DELETED), false};
    auto it = std::find_if(node->values.begin(), node->values.end(),
                           [&](const reg::Value& v) { return CompareNoCase(v.name, name) == 0; });
    if (it == node->values.end()) return reg::Change{Code(ERROR_FILE_NOT_FOUND), false};
    // Later values move down one place, so a caller that deletes while enumerating must ask for
    // the same index again.
    node->values.erase(it);
    return reg::Change{Code(ERROR_SUCCESS), true};
  });
}

// Finds the parent and erases the child from it. From a handle on K, subkey A\B makes the parent
// path K\A and the last name B.
LONG RegDeleteKey(HKEY key, LPCWSTR subKey) {
  RegistryKey target;
  if (!reg::Resolve(key, target)) return Code(ERROR_INVALID_HANDLE);
  reg::Path sub;
  if (!reg::SplitPath(NameOf(subKey), sub)) return Code(ERROR_FILE_NOT_FOUND);
  if (sub.empty()) return Code(ERROR_INVALID_PARAMETER);  // a root, or the key itself
  // Copied, because pop_back destroys the original.
  const std::u16string last = sub.back();
  sub.pop_back();
  target.path.insert(target.path.end(), sub.begin(), sub.end());
  return reg::Store::Instance().Write([&](reg::Tree& tree) {
    reg::Node* parent = reg::Find(tree, target.root, target.path);
    if (parent == nullptr) return reg::Change{Code(ERROR_FILE_NOT_FOUND), false};
    auto it = std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                           [&](const reg::Node& n) { return CompareNoCase(n.name, last) == 0; });
    if (it == parent->subkeys.end()) return reg::Change{Code(ERROR_FILE_NOT_FOUND), false};
    // The key's whole subtree goes with it, whether or not it has subkeys. Handles open on those
    // keys stay in the table, and reads through them give ERROR_KEY_DELETED.
    parent->subkeys.erase(it);
    return reg::Change{Code(ERROR_SUCCESS), true};
  });
}

// Closing a root succeeds and changes nothing. Closing another handle twice gives
// ERROR_INVALID_HANDLE the second time.
LONG RegCloseKey(HKEY key) {
  return reg::CloseHandle(key) ? Code(ERROR_SUCCESS) : Code(ERROR_INVALID_HANDLE);
}

}  // namespace platform

/*
 * Keeps the table of open keys, in which a handle is the address of a key object the table owns.
 * The two roots are static objects outside it, so they need no opening and survive closing. A
 * mutex guards the table, and resolving copies the key out, so the copy stays valid if another
 * thread closes the handle.
 */
#include "services/registry_handles.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

RegistryKey g_machine{reg::kMachine, {}};
RegistryKey g_user{reg::kUser, {}};

struct Handles {
  std::mutex mutex;
  std::unordered_map<HKEY, std::unique_ptr<RegistryKey>> open;
};

Handles& Table() {
  static Handles handles;
  return handles;
}

}  // namespace

const HKEY HKEY_LOCAL_MACHINE = &g_machine;
const HKEY HKEY_CURRENT_USER = &g_user;

namespace reg {

bool IsRoot(HKEY key) {
  return key == &g_machine || key == &g_user;
}

HKEY OpenHandle(Root root, Path path) {
  auto key = std::make_unique<RegistryKey>(RegistryKey{root, std::move(path)});
  // Taken before the pointer is moved into the table; the object itself stays at this address.
  HKEY h = key.get();
  std::lock_guard lock(Table().mutex);
  Table().open.emplace(h, std::move(key));
  return h;
}

bool Resolve(HKEY key, RegistryKey& out) {
  if (IsRoot(key)) {
    out = *key;
    return true;
  }
  std::lock_guard lock(Table().mutex);
  // The handle is compared as an address and not followed, so a closed one is refused without
  // reading freed memory.
  auto it = Table().open.find(key);
  if (it == Table().open.end()) return false;
  out = *it->second;
  return true;
}

bool CloseHandle(HKEY key) {
  if (IsRoot(key)) return true;
  std::lock_guard lock(Table().mutex);
  return Table().open.erase(key) != 0;
}

}  // namespace reg
}  // namespace platform

// Registry key handles: a handle names its key by path, so a handle whose
// key was deleted meanwhile fails cleanly instead of pointing nowhere.
#pragma once

#include "platform/registry.h"
#include "services/registry_tree.h"

namespace platform {

struct RegistryKey {
  reg::Root root = reg::kMachine;
  reg::Path path;
};

namespace reg {

HKEY OpenHandle(Root root, Path path);
// The key a handle names, or false for a handle that is not open.
bool Resolve(HKEY key, RegistryKey& out);
bool CloseHandle(HKEY key);
bool IsRoot(HKEY key);

// Reads a value of a key as RegQueryValueEx does.
LONG QueryValue(const Node& node, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size);

}  // namespace reg
}  // namespace platform

#include "base/settings_key.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "base/reg_data.h"
#include "platform/registry.h"
#include "platform/scopes.h"

using namespace platform;

namespace {

// A folder value, read without reports, with one separator at its end.
std::u16string ReadFolder(const char16_t* keyPath, std::u16string_view name) {
  std::u16string folder;
  LONG code = 0;
  if (const RegKeyScope key{OpenKey(keyPath, &code)}) QueryTextValue(key.get(), name, kFolderBytes, folder);
  return WithSeparator(std::move(folder));
}

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

// Number settings as last read, kept while the store reads as it did
// (RegistryVersion): the line pipeline asks for several on every line.
struct NumberCache {
  std::uint64_t version = 0;
  std::unordered_map<std::u16string, DWORD, NameHash, std::equal_to<>> values;
};

NumberCache& Numbers() {
  static NumberCache cache;
  return cache;
}

DWORD ReadNumber(std::u16string_view name) {
  LONG code = 0;
  const RegKeyScope key{OpenKey(kSettingsKey, &code)};
  if (!key) return kMissingNumber;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = REG_NONE;
  const std::u16string valueName(name);
  code =
      RegQueryValueEx(key.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (code != 0 || type != REG_DWORD || size != sizeof value) return kMissingNumber;
  return value;
}

}  // namespace

DWORD RegCzytajLONG(std::u16string_view name) {
  NumberCache& cache = Numbers();
  if (RegistryVersion() != cache.version) cache.values.clear();
  if (const auto it = cache.values.find(name); it != cache.values.end()) return it->second;
  const DWORD value = ReadNumber(name);
  // The read may have loaded the store: keep the value for the version it saw.
  if (const std::uint64_t version = RegistryVersion(); version != cache.version) {
    cache.values.clear();
    cache.version = version;
  }
  cache.values.emplace(name, value);
  return value;
}

std::u16string RegCzytajInstallDir() {
  return ReadFolder(kAppKey, u"InstallDir");
}

std::u16string RegCzytajDictPath() {
  return ReadFolder(kSettingsKey, u"dictpath");
}

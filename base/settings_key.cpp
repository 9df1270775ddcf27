#include "base/settings_key.h"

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

}  // namespace

DWORD RegCzytajLONG(std::u16string_view name) {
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

std::u16string RegCzytajInstallDir() {
  return ReadFolder(kAppKey, u"InstallDir");
}

std::u16string RegCzytajDictPath() {
  return ReadFolder(kSettingsKey, u"dictpath");
}

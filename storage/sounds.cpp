#include "storage/sounds.h"

#include <string>

#include "platform/registry.h"
#include "base/diag_log.h"
#include "storage/config.h"
#include "base/reg_data.h"

using namespace platform;

int RegTworzDzwieki() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char16_t keyClass[] = u"aaa";
  LONG code = RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSoundsKey, 0, keyClass, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition);
  LogRegistryError(code, u"RegCreateKeyEx", u"RegTworzDzwieki");
  if (code != 0) return 1;
  for (const SoundEvent& event : kSoundEvents) {
    const auto data = StringData(event.defaultFile, 0);
    const std::u16string name(event.name);
    code = RegSetValueEx(key, name.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    LogRegistryError(code, u"RegSetValueEx", u"RegTworzDzwieki");
  }
  LogRegistryError(RegCloseKey(key), u"RegCloseKey", u"RegTworzDzwieki");
  return 1;
}

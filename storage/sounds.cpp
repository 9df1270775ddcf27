/*
 * Gives each row of the event table a string value in the sounds key, replacing any already there;
 * failures are logged, not returned.
 */
#include "storage/sounds.h"

#include <string>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/registry.h"
#include "platform/scopes.h"
#include "storage/config.h"

using namespace platform;

int RegTworzDzwieki() {
  char16_t keyClass[] = u"aaa";
  RegKeyScope key =
      RegKeyScope::Create(HKEY_LOCAL_MACHINE, kSoundsKey, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS);
  LogRegistryError(key.result(), u"RegCreateKeyEx", u"RegTworzDzwieki");
  if (key.result() != 0) return 1;
  for (const SoundEvent& event : kSoundEvents) {
    const auto data = StringData(event.defaultFile, 0);
    // The API needs a terminated name, which a string_view does not promise.
    const std::u16string name(event.name);
    const LONG code =
        RegSetValueEx(key.get(), name.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    // A failed write is logged and the loop goes on to the next event.
    LogRegistryError(code, u"RegSetValueEx", u"RegTworzDzwieki");
  }
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegTworzDzwieki");
  return 1;
}

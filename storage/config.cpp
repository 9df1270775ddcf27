// Reading and writing single settings: every operation opens its key, makes
// one access and closes the key again.
#include "storage/config.h"

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/error.h"
#include "platform/scopes.h"

using namespace platform;

int RegZapiszMsg(std::u16string_view name, std::u16string_view text, DWORD byteSize) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegZapiszMsg");
  if (!key) return 1;
  const std::vector<BYTE> data = StringData(text, byteSize);
  const std::u16string valueName(name);
  code = RegSetValueEx(key.get(), valueName.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszMsg");
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegZapiszMsg");
  return 1;
}

int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, DWORD byteSize) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegCzytajMsg");
  if (!key) return 1;
  LogRegistryError(QueryTextValue(key.get(), name, byteSize, buffer), u"RegQueryValueEx", u"RegCzytajMsg");
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegCzytajMsg");
  return 1;
}

int RegZapiszLONG(std::u16string_view name, DWORD value) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  if (!key) return 1;
  const std::u16string valueName(name);
  code = RegSetValueEx(key.get(), valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszLONG");
  return 1;
}

int RegCzytajKolory(ColourTable& table) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegCzytajKolory");
  if (!key) return 1;
  BYTE data[kColourTableBytes] = {};
  DWORD size = kColourTableBytes;
  code = RegQueryValueEx(key.get(), u"kolory", nullptr, nullptr, data, &size);
  LogRegistryError(code, u"RegQueryValueEx", u"RegCzytajKolory");
  if (code == 0) {
    // A shorter value covers only the leading bytes, so only the leading slots.
    for (DWORD i = 0; i < size && i < kColourTableBytes; ++i) {
      COLORREF& slot = table[i / kBytesPerColour];
      const unsigned shift = 8 * (i % kBytesPerColour);
      slot = (slot & ~(0xFFu << shift)) | (static_cast<COLORREF>(data[i]) << shift);
    }
  }
  LogRegistryError(key.Close(), u"RegCloseKey", u"RegCzytajKolory");
  return 1;
}

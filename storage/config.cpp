// Reading and writing single settings: every operation opens its key, makes
// one access and closes the key again.
#include "storage/config.h"

#include "platform/error.h"
#include "base/diag_log.h"
#include "base/reg_data.h"

using namespace platform;

namespace {

constexpr DWORD kColourBytes = COLOUR_COUNT * 4;

}  // namespace

int RegZapiszMsg(std::u16string_view name, std::u16string_view text, DWORD byteSize) {
  LONG code = 0;
  HKEY key = OpenKey(kSettingsKey, &code);
  LogRegistryError(code, u"RegOpenKeyEx", u"RegZapiszMsg");
  if (key == nullptr) return 1;
  const std::vector<BYTE> data = StringData(text, byteSize);
  const std::u16string valueName(name);
  code = RegSetValueEx(key, valueName.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszMsg");
  LogRegistryError(RegCloseKey(key), u"RegCloseKey", u"RegZapiszMsg");
  return 1;
}

int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, DWORD byteSize) {
  LONG code = 0;
  HKEY key = OpenKey(kSettingsKey, &code);
  LogRegistryError(code, u"RegOpenKeyEx", u"RegCzytajMsg");
  if (key == nullptr) return 1;
  LogRegistryError(QueryTextValue(key, name, byteSize, buffer), u"RegQueryValueEx", u"RegCzytajMsg");
  LogRegistryError(RegCloseKey(key), u"RegCloseKey", u"RegCzytajMsg");
  return 1;
}

int RegZapiszLONG(std::u16string_view name, DWORD value) {
  LONG code = 0;
  HKEY key = OpenKey(kSettingsKey, &code);
  if (key == nullptr) return 1;
  const std::u16string valueName(name);
  code = RegSetValueEx(key, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
  LogRegistryError(code, u"RegSetValueEx", u"RegZapiszLONG");
  RegCloseKey(key);
  return 1;
}

int RegCzytajKolory(ColourTable& table) {
  LONG code = 0;
  HKEY key = OpenKey(kSettingsKey, &code);
  LogRegistryError(code, u"RegOpenKeyEx", u"RegCzytajKolory");
  if (key == nullptr) return 1;
  BYTE data[kColourBytes] = {};
  DWORD size = kColourBytes;
  code = RegQueryValueEx(key, u"kolory", nullptr, nullptr, data, &size);
  LogRegistryError(code, u"RegQueryValueEx", u"RegCzytajKolory");
  if (code == 0) {
    // A shorter value covers only the leading bytes, so only the leading slots.
    for (DWORD i = 0; i < size && i < kColourBytes; ++i) {
      COLORREF& slot = table[i / 4];
      const unsigned shift = 8 * (i % 4);
      slot = (slot & ~(0xFFu << shift)) | (static_cast<COLORREF>(data[i]) << shift);
    }
  }
  LogRegistryError(RegCloseKey(key), u"RegCloseKey", u"RegCzytajKolory");
  return 1;
}


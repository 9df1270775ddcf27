// The first start: every default written into the settings key.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/scopes.h"
#include "platform/timefn.h"
#include "storage/config.h"
#include "storage/install.h"
#include "storage/settings_table.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

constexpr int kNickNumbers = 250;

std::u16string RandomNick() {
  // The remainder is 0 to 249, so the number is 1 to 250. RegTworzRejestr seeds std::rand before
  // any default is made.
  const int number = std::rand() % kNickNumbers + 1;
  std::u16string nick = u"zorby";
  for (char c : std::to_string(number)) nick.push_back(static_cast<char16_t>(c));
  return nick;
}

// Lowest byte first, the order in which RegCzytajKolory puts the slots together again: 0x00D9E9FF
// becomes FF E9 D9 00.
std::vector<BYTE> ColourData() {
  ColourTable table{};
  DomyslneKolory(table);
  std::vector<BYTE> data;
  for (COLORREF c : table) {
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<BYTE>(c >> shift));
  }
  return data;
}

std::vector<BYTE> DwordData(DWORD value) {
  std::vector<BYTE> data;
  for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<BYTE>(value >> shift));
  return data;
}

// The type and bytes of one default.
DWORD DefaultData(const SettingEntry& s, std::vector<BYTE>& data) {
  switch (s.source) {
    case SettingDefault::RandomNick:
      data = StringData(RandomNick(), s.bytes);
      return REG_SZ;
    case SettingDefault::InstallDir:
      data = StringData(RegCzytajInstallDir(), s.bytes);
      return REG_SZ;
    case SettingDefault::Colours:
      data = ColourData();
      return REG_BINARY;
    case SettingDefault::Fixed:
    // Fixed values go on to the type check below; NotWritten entries are filtered out by
    // RegTworzRejestr before this switch.
    case SettingDefault::NotWritten:
      break;
  }
  if (s.type == SettingType::Dword) {
    data = DwordData(s.number);
    return REG_DWORD;
  }
  data = StringData(s.text, s.bytes);
  return REG_SZ;
}

// "server" readable as a number marks an initialised store.
bool HasServerValue(HKEY key) {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = REG_NONE;
  const LONG code = RegQueryValueEx(key, u"server", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  LogRegistryError(code, u"RegQueryValueEx", u"RegTworzKlucz");
  // A value of another type or size counts as missing too, and RegTworzKlucz then writes the
  // defaults.
  return code == 0 && type == REG_DWORD && size == sizeof value;
}

}  // namespace

int RegTworzRejestr(HKEY key) {
  RegKeyScope owned(key);  // closed here, whoever opened it
  std::srand(GetTickCount());
  for (const SettingEntry& s : SettingsTable()) {
    if (s.source != SettingDefault::NotWritten) {
      std::vector<BYTE> data;
      const DWORD type = DefaultData(s, data);
      const std::u16string name(s.name);
      // A failed write is logged and the loop goes on, so one bad entry does not cost the others
      // their defaults.
      const LONG code =
          RegSetValueEx(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
      LogRegistryError(code, u"RegSetValueEx", u"RegTworzRejestr");
    }
    // Tested for NotWritten entries as well, so the sounds are written at this point of the table
    // whatever the entry's own source is.
    if (s.soundsFollow) RegTworzDzwieki();
  }
  LogRegistryError(owned.Close(), u"RegCloseKey", u"RegTworzRejestr");
  return 1;
}

int RegTworzKlucz() {
  ConnectRegistryDiagnostics();
  // About sixty writes: saved together instead of one file replacement each.
  RegistryWriteBatch batch;
  // Must come before the defaults: the InstallDir default reads the folder recorded here, and on a
  // new installation this step also creates the settings key opened next.
  EnsureInstallation();
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", u"RegTworzKlucz");
  if (key) {
    if (HasServerValue(key.get())) {
      LogRegistryError(key.Close(), u"RegCloseKey", u"RegTworzKlucz");
    } else {
      // Release gives the handle up because RegTworzRejestr closes it; otherwise key would close
      // it a second time.
      RegTworzRejestr(key.Release());
    }
  }
  // Reached even when the key did not open, since EnsureInstallation may have written values by
  // then.
  LogRegistryError(batch.Commit(), u"RegistryWriteBatch", u"RegTworzKlucz");
  return 1;
}

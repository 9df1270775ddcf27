// Playing an event's sound and the options page's view of the sounds subkey.
#include <string>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "platform/commctrl.h"
#include "platform/registry.h"
#include "platform/scopes.h"
#include "platform/sound.h"
#include "storage/config.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

// Opens the sounds subkey; none open when it cannot (the code is reported).
RegKeyScope OpenSounds(std::u16string_view caller) {
  LONG code = 0;
  RegKeyScope key(OpenKey(kSoundsKey, &code));
  LogRegistryError(code, u"RegOpenKeyEx", caller);
  return key;
}

// Closed explicitly, not left to the scope's end, so that the result of closing can be logged
// under the caller's name.
void CloseSounds(RegKeyScope& key, std::u16string_view caller) {
  LogRegistryError(key.Close(), u"RegCloseKey", caller);
}

}  // namespace

// Leaves path as it was when the key does not open or no file name is read, so the caller passes
// an empty string and tests that; the result is 1 either way.
int RegWczytajDzwiek(std::u16string_view event, std::u16string& path) {
  constexpr char16_t kCaller[] = u"RegWczytajDzwiek";
  RegKeyScope key = OpenSounds(kCaller);
  if (!key) return 1;
  std::u16string file;
  LogRegistryError(QueryTextValue(key.get(), event, kSoundValueBytes, file), u"RegQueryValueEx", kCaller);
  CloseSounds(key, kCaller);
  // A name with a folder part is still taken from inside the installation.
  if (!file.empty()) path = RegCzytajInstallDir() + file;
  return 1;
}

int PlayWAV(std::u16string_view event) {
  std::u16string path;
  if (RegCzytajLONG(u"snd_enable") != 0) RegWczytajDzwiek(event, path);
  if (path.empty()) return 1;
  // SND_ASYNC returns while the sound still plays; SND_NODEFAULT keeps the system's default sound
  // from standing in for a file that is not found.
  if (!PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
    LogError(u"PlaySound2", u"PlayWAV");
  }
  return 1;
}

// Works by position: row n of the list has to be event n of kSoundEvents. RegZapiszDzwieki relies
// on the same order when it reads the rows back.
int RegWczytajDzwieki(HWND soundList) {
  constexpr char16_t kCaller[] = u"RegWczytajDzwieki";
  RegKeyScope key = OpenSounds(kCaller);
  if (!key) return 1;
  int row = 0;
  for (const SoundEvent& event : kSoundEvents) {
    // Declared inside the loop, so one event's file name is never carried over to the next row.
    std::u16string file;
    LogRegistryError(QueryTextValue(key.get(), event.name, kSoundValueBytes, file), u"RegQueryValueEx",
                     kCaller);
    if (!ListView_SetItemText(soundList, row, kSoundFileColumn, file.c_str())) {
      LogError(u"ListView_SetItemText", kCaller);
    }
    ++row;
  }
  CloseSounds(key, kCaller);
  return 1;
}

int RegZapiszDzwieki(HWND soundList) {
  constexpr char16_t kCaller[] = u"RegZapiszDzwieki";
  RegKeyScope key = OpenSounds(kCaller);
  if (!key) return 1;
  int row = 0;
  for (const SoundEvent& event : kSoundEvents) {
    // Zeroed for each row: if the list gives no text, an empty string is stored, not the previous
    // row's file.
    char16_t text[kSoundFileMax + 1] = {};
    ListView_GetItemText(soundList, row, kSoundFileColumn, text, static_cast<int>(kSoundFileMax + 1));
    const auto data = StringData(text, kSoundValueBytes);
    const std::u16string name(event.name);
    LogRegistryError(
        RegSetValueEx(key.get(), name.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
        u"RegSetValueEx", kCaller);
    ++row;
  }
  CloseSounds(key, kCaller);
  return 1;
}

// Filling the "Settings" pages from the settings key when the dialog opens,
// and writing them back, with their side effects, when OK is pressed.
#include "options/pages_settings.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "base/settings_key.h"
#include "commands/notify_list.h"
#include "options/colors_page.h"
#include "options/server_dialogs.h"
#include "options/settings_bindings.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/scopes.h"
#include "storage/config.h"
#include "storage/server_list.h"
#include "storage/settings_table.h"
#include "storage/sounds.h"
#include "storage/special_lists.h"

using namespace platform;

namespace {

// The "whspmax" entries "1" to "5".
constexpr int kMaxWhispers = 5;
// A special-list entry is taken through a buffer of 256 characters.
constexpr std::size_t kSpecialEntryMax = 255;

// The places one loader or saver reports under: each kind of call is
// numbered in its order ("RegQueryValueEx", "RegQueryValueEx2", ...).
class PageLog {
 public:
  explicit PageLog(std::u16string_view caller) : caller_(caller) {}

  void Registry(LONG code, std::u16string_view call, int& counter) const {
    LogRegistryError(code, Numbered(call, ++counter), caller_);
  }
  void Failed(std::u16string_view call, int& counter) const { LogError(Numbered(call, ++counter), caller_); }

  int reads = 0;
  int writes = 0;
  int sets = 0;
  int gets = 0;

 private:
  static std::u16string Numbered(std::u16string_view call, int n) {
    std::u16string tag(call);
    if (n > 1) {
      for (char c : std::to_string(n)) tag.push_back(static_cast<char16_t>(c));
    }
    return tag;
  }

  std::u16string_view caller_;
};

bool ReadDword(HKEY key, std::u16string_view name, PageLog& log, DWORD& out) {
  const std::u16string valueName(name);
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG code =
      RegQueryValueEx(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  log.Registry(code, u"RegQueryValueEx", log.reads);
  if (code != 0 || type != REG_DWORD || size != sizeof value) return false;
  out = value;
  return true;
}

void WriteDword(HKEY key, std::u16string_view name, DWORD value, PageLog& log) {
  const std::u16string valueName(name);
  const LONG code = RegSetValueEx(key, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  sizeof value);
  log.Registry(code, u"RegSetValueEx", log.writes);
}

// Text, terminator and zeros: exactly `bytes` bytes for a text that fits.
void WriteText(HKEY key, std::u16string_view name, std::u16string_view text, DWORD bytes, PageLog& log) {
  const std::u16string valueName(name);
  const std::vector<BYTE> data = StringData(text, bytes);
  const LONG code =
      RegSetValueEx(key, valueName.c_str(), 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
  log.Registry(code, u"RegSetValueEx", log.writes);
}

// What a check box shows when its value cannot be read: the first start's default.
DWORD DefaultNumber(std::u16string_view name) {
  const SettingEntry* entry = FindSetting(name);
  return entry && entry->type == SettingType::Dword ? entry->number : 0;
}

std::u16string FieldText(HWND dialog, int control, int chars, PageLog& log) {
  std::vector<char16_t> buffer(static_cast<std::size_t>(chars) + 1, u'\0');
  if (GetDlgItemText(dialog, control, buffer.data(), static_cast<int>(buffer.size())) == 0 &&
      GetWindowTextLength(GetDlgItem(dialog, control)) != 0) {
    log.Failed(u"GetDlgItemText", log.gets);
  }
  return buffer.data();
}

void LoadBinding(HWND dialog, HKEY key, const SettingBinding& b, PageLog& log) {
  if (b.kind == BindingKind::Check) {
    DWORD value = 0;
    if (!ReadDword(key, b.value, log, value)) value = DefaultNumber(b.value);
    CheckDlgButton(dialog, b.control, value != 0 ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  std::u16string text;  // stays empty when the value cannot be read
  log.Registry(QueryTextValue(key, b.value, b.readBytes, text), u"RegQueryValueEx", log.reads);
  SendDlgItemMessage(dialog, b.control, EM_LIMITTEXT, static_cast<WPARAM>(b.limit), 0);
  if (!SetDlgItemText(dialog, b.control, text.c_str())) log.Failed(u"SetDlgItemText", log.sets);
}

void SaveBinding(HWND dialog, HKEY key, const SettingBinding& b, PageLog& log) {
  if (b.kind == BindingKind::Check) {
    WriteDword(key, b.value, IsDlgButtonChecked(dialog, b.control) == BST_CHECKED ? 1 : 0, log);
    return;
  }
  WriteText(key, b.value, FieldText(dialog, b.control, b.savedChars, log), b.readBytes, log);
}

void LoadPage(HWND dialog, HKEY key, OptionsPage page, PageLog& log) {
  for (const SettingBinding& b : SettingBindings()) {
    if (b.page == page) LoadBinding(dialog, key, b, log);
  }
}

void SavePage(HWND dialog, HKEY key, OptionsPage page, PageLog& log) {
  for (const SettingBinding& b : SettingBindings()) {
    if (b.page == page) SaveBinding(dialog, key, b, log);
  }
}

LRESULT ComboMessage(HWND dialog, int combo, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessage(dialog, combo, msg, wParam, lParam);
}

void AddEntry(HWND dialog, int combo, const std::u16string& text) {
  ComboMessage(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string EntryText(HWND dialog, int combo, int index) {
  const LRESULT length = ComboMessage(dialog, combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  ComboMessage(dialog, combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The settings key open for the save; a store that lost it (damaged or
// deleted) gets it again, so that OK still writes every value.
RegKeyScope OpenForSave(std::u16string_view caller) {
  RegKeyScope key = RegKeyScope::Open(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_ALL_ACCESS);
  LogRegistryError(key.result(), u"RegOpenKeyEx", caller);
  if (key) return key;
  key =
      RegKeyScope::Create(HKEY_LOCAL_MACHINE, kSettingsKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS);
  LogRegistryError(key.result(), u"RegCreateKeyEx", caller);
  return key;
}

void Close(RegKeyScope& key, std::u16string_view caller) {
  if (key) LogRegistryError(key.Close(), u"RegCloseKey", caller);
}

}  // namespace

void wczytaj_ustawienia(HWND dialog, OptionsState& state) {
  constexpr char16_t kCaller[] = u"wczytaj_ustawienia";
  RegKeyScope key = RegKeyScope::Open(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_ALL_ACCESS);
  LogRegistryError(key.result(), u"RegOpenKeyEx", kCaller);
  // Without the key every read fails and the pages show their defaults.
  RegOpCzytajConnection(dialog, key.get(), state);
  RegOpCzytajOptions(dialog, key.get());
  RegOpCzytajColors(dialog, key.get(), state.colors);
  RegOpCzytajSounds(dialog, key.get(), state.soundList);
  RegOpCzytajInfo(dialog, key.get());
  RegOpCzytajFiles(dialog, key.get());
  Close(key, kCaller);
}

// One batch: the settings file is replaced once, with every page's values.
void zapisz_ustawienia(HWND dialog, OptionsState& state) {
  constexpr char16_t kCaller[] = u"zapisz_ustawienia";
  RegistryWriteBatch batch;
  RegKeyScope key = OpenForSave(kCaller);
  RegOpZapiszConnection(dialog, key.get(), state);
  RegOpZapiszOptions(dialog, key.get());
  RegOpZapiszColors(dialog, key.get(), state.colors);
  RegOpZapiszSounds(dialog, key.get(), state.soundList);
  RegOpZapiszInfo(dialog, key.get());
  RegOpZapiszFiles(dialog, key.get());
  Close(key, kCaller);
  LogRegistryError(batch.Commit(), u"RegistryWriteBatch", kCaller);
}

void RegOpCzytajConnection(HWND dialog, HKEY key, OptionsState& state) {
  PageLog log(u"RegOpCzytajConnection");
  state.servers.clear();
  SrvCzytajPlik(state.servers);
  DWORD server = 0;
  // Unreadable, or past the end: the first record.
  const int position = ReadDword(key, u"server", log, server) ? static_cast<int>(server) : -1;
  SrvPokazListe(dialog, state.servers, position);
  LoadPage(dialog, key, PAGE_CONNECTION, log);
}

void RegOpZapiszConnection(HWND dialog, HKEY key, OptionsState& state) {
  PageLog log(u"RegOpZapiszConnection");
  RegSrvIdxZapisz(dialog, key, state.servers);
  SrvZapiszPlik(state.servers);
  SavePage(dialog, key, PAGE_CONNECTION, log);
}

void RegSrvIdxZapisz(HWND dialog, HKEY key, const ServerList& list) {
  PageLog log(u"RegSrvIdxZapisz");
  const int position = SelectedServerPosition(dialog);
  // Nothing selected, or a record no longer in the list: "server" stays.
  if (position < 0 || position >= static_cast<int>(list.size())) return;
  WriteDword(key, u"server", static_cast<DWORD>(position), log);
}

void RegOpCzytajOptions(HWND dialog, HKEY key) {
  PageLog log(u"RegOpCzytajOptions");
  LoadPage(dialog, key, PAGE_OPTIONS, log);
}

void RegOpZapiszOptions(HWND dialog, HKEY key) {
  PageLog log(u"RegOpZapiszOptions");
  SavePage(dialog, key, PAGE_OPTIONS, log);
}

void RegOpCzytajSounds(HWND dialog, HKEY key, HWND soundList) {
  PageLog log(u"RegOpCzytajSounds");
  LoadPage(dialog, key, PAGE_SOUNDS, log);
  if (soundList) RegWczytajDzwieki(soundList);
  AddEntry(dialog, IDC_OPT_SND_FILE, u"");
  Pliki2Combo(dialog, IDC_OPT_SND_FILE, u"*.wav");
  OpSoundsRefresh(dialog);
}

void RegOpZapiszSounds(HWND dialog, HKEY key, HWND soundList) {
  PageLog log(u"RegOpZapiszSounds");
  SavePage(dialog, key, PAGE_SOUNDS, log);
  if (soundList) RegZapiszDzwieki(soundList);
}

void RegOpCzytajInfo(HWND dialog, HKEY key) {
  PageLog log(u"RegOpCzytajInfo");
  LoadPage(dialog, key, PAGE_INFO, log);
  const std::array<std::pair<int, const char16_t*>, 3> lists = {
      {{IDS_SPLIST_IGNORES, u"ignore"}, {IDS_SPLIST_HLIGHTS, u"hlights"}, {IDS_SPLIST_NOTIFY, u"notify"}}};
  for (const auto& [combo, name] : lists) {
    OpSpListCzytaj(dialog, combo, name);
    ComboMessage(dialog, combo, CB_SETCURSEL, 0, 0);
  }
}

// The notify list is rebuilt at once from the "notify" just written.
void RegOpZapiszInfo(HWND dialog, HKEY key) {
  PageLog log(u"RegOpZapiszInfo");
  SavePage(dialog, key, PAGE_INFO, log);
  OpSpListZapisz(dialog, IDS_SPLIST_IGNORES, u"ignore");
  OpSpListZapisz(dialog, IDS_SPLIST_HLIGHTS, u"hlights");
  OpSpListZapisz(dialog, IDS_SPLIST_NOTIFY, u"notify");
  NotifyList_Delete();
  NotifyList_Load();
}

void RegOpCzytajFiles(HWND dialog, HKEY key) {
  PageLog log(u"RegOpCzytajFiles");
  LoadPage(dialog, key, PAGE_FILES, log);
  for (int n = 1; n <= kMaxWhispers; ++n) {
    AddEntry(dialog, IDC_OPT_WHSP_MAX, std::u16string(1, static_cast<char16_t>(u'0' + n)));
  }
  DWORD maximum = 0;
  // A missing value, or one the combo has no entry for, shows the default.
  if (!ReadDword(key, u"whspmax", log, maximum) || maximum < 1 || maximum > kMaxWhispers) {
    maximum = DefaultNumber(u"whspmax");
  }
  ComboMessage(dialog, IDC_OPT_WHSP_MAX, CB_SETCURSEL, static_cast<WPARAM>(maximum) - 1, 0);
}

void RegOpZapiszFiles(HWND dialog, HKEY key) {
  PageLog log(u"RegOpZapiszFiles");
  SavePage(dialog, key, PAGE_FILES, log);
  const LRESULT selected = ComboMessage(dialog, IDC_OPT_WHSP_MAX, CB_GETCURSEL, 0, 0);
  if (selected >= 0) WriteDword(key, u"whspmax", static_cast<DWORD>(selected) + 1, log);
}

// Every run of characters that ends with a blank is one entry; what follows
// the last blank is no entry, and an empty run (two blanks) is dropped.
void OpSpListCzytaj(HWND dialog, int combo, const char16_t* valueName) {
  std::u16string text;
  RegCzytajMsg(valueName, text, kSpecialListBytes);
  std::size_t start = 0;
  for (std::size_t blank = text.find(u' '); blank != std::u16string::npos; blank = text.find(u' ', start)) {
    std::u16string entry = text.substr(start, blank - start);
    start = blank + 1;
    if (entry.empty()) continue;
    if (entry.size() > kSpecialEntryMax) entry.resize(kSpecialEntryMax);
    AddEntry(dialog, combo, entry);
  }
}

// The entries in combo order, each followed by one blank. The stored value
// holds 1000 characters: an entry that would pass them is left out (the
// ones after it are still taken when they fit), so the save never writes
// past the value's length.
void OpSpListZapisz(HWND dialog, int combo, const char16_t* valueName) {
  std::u16string text;
  const LRESULT count = ComboMessage(dialog, combo, CB_GETCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    const std::u16string entry = EntryText(dialog, combo, i);
    if (entry.empty() || text.size() + entry.size() + 1 > kSpecialListMaxChars) continue;
    text += entry;
    text += u' ';
  }
  RegZapiszMsg(valueName, text, kSpecialListBytes);
}

void Pliki2Combo(HWND dialog, int combo, const char16_t* pattern) {
  const std::u16string search = RegCzytajInstallDir() + pattern;
  WIN32_FIND_DATA found;
  HANDLE handle = FindFirstFile(search.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) {
    LogError(u"FindFirstFile", u"Pliki2Combo");
    return;
  }
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) AddEntry(dialog, combo, found.cFileName);
  } while (FindNextFile(handle, &found));
  if (!FindClose(handle)) LogError(u"FindClose", u"Pliki2Combo");
}

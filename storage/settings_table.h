// Every value of the settings key with its type and first-start default: the
// one table behind the defaults writer and the command-line settings.
#pragma once

#include <span>
#include <string_view>

#include "platform/types.h"

enum class SettingType { Dword, String, Binary };

// Where a first-start default comes from.
enum class SettingDefault {
  Fixed,       // number or text of the entry
  RandomNick,  // "zorby" and a number 1..250 drawn at random
  InstallDir,  // the installation folder
  Colours,     // the default colour scheme
  NotWritten,  // set by the installation, not by the defaults
};

// One value of the settings key: its name, type and first-start default.
struct SettingEntry {
  std::u16string_view name;
  SettingType type;
  SettingDefault source;
  platform::DWORD number;     // Dword default
  std::u16string_view text;   // String default
  platform::DWORD bytes;      // data length of a String default
  bool soundsFollow = false;  // the sounds subkey is made right after this value
};

// The default "email": a user part that names no real mailbox.
inline constexpr char16_t kDefaultEmail[] = u"zorby@localhost";
inline constexpr char16_t kDefaultReason[] = u"Larkspire Zorby v1.0";

// In the order the first start writes them.
std::span<const SettingEntry> SettingsTable();
// The entry of that name (letter case ignored, as the registry does), or null.
const SettingEntry* FindSetting(std::u16string_view name);

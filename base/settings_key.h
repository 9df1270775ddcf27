// Where the settings live and the reads that never report: the diagnostic
// log itself needs "debug" and the installation folder, and must not log
// while it reads them.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Registry paths under HKEY_LOCAL_MACHINE.
inline constexpr char16_t kSettingsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
inline constexpr char16_t kSoundsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\sounds\\";
inline constexpr char16_t kAppKey[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

// The value every number read gives when it cannot be read.
inline constexpr platform::DWORD kMissingNumber = 0xFFFFFFFFu;

// RegCzytajLONG (read a number): a number setting; kMissingNumber when the
// value cannot be read.
platform::DWORD RegCzytajLONG(std::u16string_view name);
// RegCzytajInstallDir (read the installation folder): always ending with a
// separator.
std::u16string RegCzytajInstallDir();
// RegCzytajDictPath (read the dictionary folder, "dictpath"): always ending
// with a separator.
std::u16string RegCzytajDictPath();

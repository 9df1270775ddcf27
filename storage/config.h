// The settings key: every setting with its default, read at the moment of use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "platform/types.h"

// Registry paths under HKEY_LOCAL_MACHINE.
inline constexpr char16_t kSettingsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
inline constexpr char16_t kSoundsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\sounds\\";
inline constexpr char16_t kAppKey[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

using ColourTable = std::array<platform::COLORREF, COLOUR_COUNT>;

// First start: writes every default when "server" is missing.
int RegTworzKlucz();
int RegZapiszMsg(std::u16string_view name, std::u16string_view text, platform::DWORD byteSize);
// Reads a string value into buffer (at most byteSize bytes); on any failure the
// buffer is left as the caller prepared it.
int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, platform::DWORD byteSize);
int RegZapiszLONG(std::u16string_view name, platform::DWORD value);
// 0xFFFFFFFF when the value cannot be read.
platform::DWORD RegCzytajLONG(std::u16string_view name);
int RegCzytajKolory(ColourTable& table);
// The installation folder, always ending with a separator.
std::u16string RegCzytajInstallDir();
std::u16string RegCzytajDictPath();
int DomyslneKolory(ColourTable& table);

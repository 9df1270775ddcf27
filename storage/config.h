// The settings key: every setting with its default, read at the moment of use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "platform/registry.h"
#include "platform/types.h"

// Registry paths under HKEY_LOCAL_MACHINE.
inline constexpr char16_t kSettingsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
inline constexpr char16_t kSoundsKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\sounds\\";
inline constexpr char16_t kAppKey[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

using ColourTable = std::array<platform::COLORREF, COLOUR_COUNT>;

// The value every number read gives when it cannot be read.
inline constexpr platform::DWORD kMissingNumber = 0xFFFFFFFFu;

// First start: the installation when it is absent, then every default when
// "server" is missing. Returns 1.
int RegTworzKlucz();
// Writes every default into the open settings key, then closes it. Returns 1.
int RegTworzRejestr(platform::HKEY key);
// Writes the text with a data length of byteSize bytes (text, terminator,
// zeros); a longer text is written whole, with the length it needs.
int RegZapiszMsg(std::u16string_view name, std::u16string_view text, platform::DWORD byteSize);
// Reads a string value into buffer (at most byteSize bytes); on any failure the
// buffer is left as the caller prepared it.
int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, platform::DWORD byteSize);
int RegZapiszLONG(std::u16string_view name, platform::DWORD value);
// kMissingNumber when the value cannot be read.
platform::DWORD RegCzytajLONG(std::u16string_view name);
// Reads "kolory" (at most 96 bytes) over the leading slots of table.
int RegCzytajKolory(ColourTable& table);
// The installation folder, always ending with a separator.
std::u16string RegCzytajInstallDir();
// The dictionary folder ("dictpath"), always ending with a separator.
std::u16string RegCzytajDictPath();
int DomyslneKolory(ColourTable& table);

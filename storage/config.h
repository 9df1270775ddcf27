// The settings key: every setting with its default, read at the moment of use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/settings_key.h"
#include "platform/registry.h"
#include "platform/types.h"

using ColourTable = std::array<platform::COLORREF, COLOUR_COUNT>;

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
// Reads "kolory" (at most 96 bytes) over the leading slots of table.
int RegCzytajKolory(ColourTable& table);
int DomyslneKolory(ColourTable& table);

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
// "kolory" holds every colour of the table as four bytes, low byte first.
constexpr platform::DWORD kBytesPerColour = 4;
constexpr platform::DWORD kColourTableBytes = COLOUR_COUNT * kBytesPerColour;

// RegTworzKlucz (create the key), the first start: the installation when it
// is absent, then every default when "server" is missing. Returns 1.
int RegTworzKlucz();
// RegTworzRejestr (fill the registry): writes every default into the open
// settings key, then closes it. Returns 1.
int RegTworzRejestr(platform::HKEY key);
// RegZapiszMsg (save a text): writes the text with a data length of byteSize
// bytes (text, terminator, zeros); a longer text is written whole, with the
// length it needs.
int RegZapiszMsg(std::u16string_view name, std::u16string_view text, platform::DWORD byteSize);
// RegCzytajMsg (read a text): a string value into buffer (at most byteSize
// bytes); on any failure the buffer is left as the caller prepared it.
int RegCzytajMsg(std::u16string_view name, std::u16string& buffer, platform::DWORD byteSize);
// RegZapiszLONG (save a number): a DWORD setting.
int RegZapiszLONG(std::u16string_view name, platform::DWORD value);
// RegCzytajKolory (read the colours): "kolory" (at most kColourTableBytes)
// over the leading slots of table.
int RegCzytajKolory(ColourTable& table);
// DomyslneKolory (default colours): the whole table set to the default scheme.
int DomyslneKolory(ColourTable& table);

// The bytes of registry values as the settings store writes and reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/types.h"

// Room for a folder read from the registry. The handheld read 250 bytes; a
// deeper Linux home would then lose its whole path and point at "/".
inline constexpr platform::DWORD kFolderBytes = 8192;

// UTF-16 text, its terminator and zeros up to byteSize bytes; never cut.
std::vector<platform::BYTE> StringData(std::u16string_view text, platform::DWORD byteSize);
// The text of string data: the units up to the first terminator (an odd last
// byte is dropped).
std::u16string TextOfData(const platform::BYTE* data, platform::DWORD size);
// A folder path with exactly one separator at its end ("/" when empty).
std::u16string WithSeparator(std::u16string folder);

// Opens a key of HKEY_LOCAL_MACHINE; null with *code set when it cannot.
platform::HKEY OpenKey(const char16_t* path, platform::LONG* code);
// A string value of an open key into out (at most byteSize bytes): the
// query's result, or ERROR_INVALID_DATA (out untouched) for a value that is
// not text.
platform::LONG QueryTextValue(platform::HKEY key, std::u16string_view name, platform::DWORD byteSize,
                              std::u16string& out);

// The file name of a chat log, made from a conversation name the server
// sent: the name is kept where it is safe and percent-escaped where it is
// not, so no two names share a file and the name can be read back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest file name the file system takes, in bytes of UTF-8.
constexpr std::size_t kFileNameBytes = 255;
// A name cut to fit ends in this mark and a hash of the whole name. The mark
// is no escape, so no name that fits can read the same.
constexpr char16_t kCutMark[] = u"%~";

// The conversation name made safe as a file name: "/", "\", "%", control
// characters and lone surrogates percent-escaped (UTF-8 bytes), and every
// "." that would stand beside another "." in "<name>.<date>.txt"; "" is "%".
// Ordinary names such as "#test" stay as they are.
std::u16string SafeLogName(std::u16string_view name);
// "<safe name>.<date>.txt" within kFileNameBytes: a name too long keeps as
// much of its start as fits before kCutMark and the hash of the whole name.
std::u16string LogFileName(std::u16string_view name, std::u16string_view date);

// A channel or query tab that opens shows the end of its last chat log
// first, so the conversation has its context.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// The most of a log that is read: its last 64 KiB.
constexpr std::size_t kEarlierBytesMax = 64 * 1024;
// The number of lines when "backlog" has no value, and the most it may ask.
constexpr platform::DWORD kEarlierLinesDefault = 50;
constexpr platform::DWORD kEarlierLinesMax = 1000;
// The longest line shown; a longer one is no record of ours and is cut.
constexpr std::size_t kEarlierLineChars = 1024;

// The text lines at the end of a log's bytes (the window read from its end;
// cut is true when it does not start at the file's start, so its first line
// may be a piece): UTF-8 read as the receive path reads it, control
// characters shown as U+FFFD, at most count lines. Bytes with a NUL are no
// text: nothing.
std::vector<std::u16string> LastLogLines(std::string_view bytes, bool cut, std::size_t count);

// Shows the last "backlog" lines of name's most recent log in the view,
// under "*** Earlier lines from <date>", in the Info colour, when its log
// switch ("logchan" or "logpriv") is on. Nothing is written to the log.
void PokazWczesniejszeLinie(platform::HWND view, std::u16string_view name);

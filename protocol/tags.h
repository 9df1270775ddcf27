// Message tags: the "@key=value;key2 " a line may start with, read before
// the line reaches the four-token split, which never sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/timefn.h"

struct MessageTag {
  std::u16string key;    // with its "+" for a client-only tag
  std::u16string value;  // unescaped; empty for a key without "="
};
using MessageTags = std::vector<MessageTag>;

// A line starting with "@": its tags into out, and the rest of the line
// after the blanks that follow them (empty when nothing follows). Any other
// line is returned whole with out empty.
std::u16string_view SplitTags(std::u16string_view line, MessageTags& out);
// A tag value's escapes read: "\:" ";", "\s" blank, "\\" "\", "\r" CR,
// "\n" LF; any other escaped character stands for itself and a lone "\" at
// the end is dropped.
std::u16string UnescapeTagValue(std::u16string_view escaped);
// The value of the last tag of that key, or null.
const std::u16string* FindTag(const MessageTags& tags, std::u16string_view key);
// "YYYY-MM-DDThh:mm:ss.sssZ" (the fraction optional, 1 to 9 digits) as
// local time; false for anything else or a date that does not exist.
bool ServerTimeToLocal(std::u16string_view text, platform::SYSTEMTIME& local);

// The message being dispatched without its tags (set by the framing): the
// whole line, for a handler that reads more than the four tokens.
std::u16string_view CurrentLine();

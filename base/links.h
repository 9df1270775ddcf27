// Addresses and channel names in a line of plain text (formatting codes
// already read out), for the view to underline and open on a tap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class LinkKind { Url, Channel };

struct LinkSpan {
  std::size_t start = 0;  // in UTF-16 units
  std::size_t length = 0;
  LinkKind kind = LinkKind::Url;
  bool operator==(const LinkSpan&) const = default;
};

// The links in order, none overlapping. An address starts with "http://",
// "https://", "ircs://" or "www." (any letter case) at the start of a word
// and runs to a blank or a control character; punctuation at its end is not
// part of it unless it closes a bracket opened inside it. A channel is a
// word starting with "#" at the start or after a blank. One pass: the time
// grows with the text's length alone.
std::vector<LinkSpan> FindLinks(std::u16string_view plainText);

// True when the text may hold an address (a cheap test before FindLinks).
bool MayHoldUrl(std::u16string_view plainText);

// What opening the link hands on: the text shown, with "http://" put
// before a "www." address.
std::u16string LinkTarget(std::u16string_view plainText, const LinkSpan& link);

// Event sounds: the events, their default files and the sounds subkey.
#pragma once

#include <array>
#include <string_view>

struct SoundEvent {
  std::u16string_view name;
  std::u16string_view defaultFile;  // empty: no sound
};

// In their fixed order, the order of the options page's sound list.
inline constexpr std::array<SoundEvent, 13> kSoundEvents = {{
    {u"join", u"join.wav"},
    {u"part", u"part.wav"},
    {u"query", u""},
    {u"invite", u""},
    {u"notice", u"notice.wav"},
    {u"highlight", u"highlight.wav"},
    {u"quit", u"quit.wav"},
    {u"ping", u"ping.wav"},
    {u"kick", u"kick.wav"},
    {u"op", u"op.wav"},
    {u"deop", u""},
    {u"voice", u""},
    {u"devoice", u""},
}};

// Creates (or opens) the sounds subkey with the class "aaa" and writes the
// thirteen defaults. Returns 1.
int RegTworzDzwieki();

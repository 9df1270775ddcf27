// Event sounds: the events, their default files and the sounds subkey.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/types.h"

// An event that can play a sound, and the file the first start gives it.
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

// RegTworzDzwieki (create the sounds): creates (or opens) the sounds subkey
// with the class "aaa" and writes the thirteen defaults. Returns 1.
int RegTworzDzwieki();

// A sound value's room: 249 characters and the terminator.
inline constexpr platform::DWORD kSoundValueBytes = 500;
inline constexpr std::size_t kSoundFileMax = 249;

// PlayWAV: plays the event's file asynchronously when "snd_enable" is not 0 and the
// event has a file. Never blocks; a refusal goes to the diagnostic log only.
// Returns 1.
int PlayWAV(std::u16string_view event);
// RegWczytajDzwiek (load a sound): the installation folder + the event's file
// name into path; path is left as it was when the event has no file.
int RegWczytajDzwiek(std::u16string_view event, std::u16string& path);
// The options page's sound list: row i is event i, this column its file name.
constexpr int kSoundFileColumn = 1;
// RegWczytajDzwieki (load the sounds): every event's file into the list.
int RegWczytajDzwieki(platform::HWND soundList);
// RegZapiszDzwieki (save the sounds): the list's file names into the subkey.
int RegZapiszDzwieki(platform::HWND soundList);

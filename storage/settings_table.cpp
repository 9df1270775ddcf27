#include "storage/settings_table.h"

#include <array>

#include "platform/textcase.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Lengths in bytes, not characters: 128 bytes are 64 UTF-16 units.
constexpr DWORD kNameBytes = 128;
constexpr DWORD kShortBytes = 32;

// For any fixed number, not just 0 and 1: "maxlines" starts at 20000. The entry's bytes stay 0, as
// only other types use them.
constexpr SettingEntry Flag(std::u16string_view name, DWORD value) {
  return {name, SettingType::Dword, SettingDefault::Fixed, value, {}, 0};
}

constexpr SettingEntry Text(std::u16string_view name, std::u16string_view text, DWORD bytes) {
  return {name, SettingType::String, SettingDefault::Fixed, 0, text, bytes};
}

constexpr std::array kSettings = {
    Flag(u"server", 0),
    SettingEntry{u"nick", SettingType::String, SettingDefault::RandomNick, 0, {}, kNameBytes},
    SettingEntry{u"alternick", SettingType::String, SettingDefault::RandomNick, 0, {}, kNameBytes},
    Text(u"fullname", kDefaultReason, kNameBytes),
    Text(u"email", kDefaultEmail, kNameBytes),
    Flag(u"short_jp", 0),
    Flag(u"show_adr", 0),
    Flag(u"rejoin", 0),
    Flag(u"reconnect", 0),
    Flag(u"hideping", 0),
    Flag(u"skipmotd", 0),
    Flag(u"splashscr", 1),
    SettingEntry{u"kolory", SettingType::Binary, SettingDefault::Colours, 0, {}, kColourTableBytes},
    Flag(u"bmp", 0),
    Text(u"bmpfile", u"", kShortBytes),
    Flag(u"bmpblend", 6),
    SettingEntry{u"snd_enable", SettingType::Dword, SettingDefault::Fixed, 1, {}, 0, true},
    Flag(u"tstamps", 0),
    Text(u"partmsg", kDefaultReason, kNameBytes),
    Text(u"quitmsg", kDefaultReason, kNameBytes),
    Flag(u"en_ignore", 0),
    Flag(u"en_hlights", 0),
    Flag(u"en_notify", 0),
    Flag(u"not_whois", 0),
    Text(u"ignore", u"", kShortBytes),
    Text(u"hlights", u"", kShortBytes),
    Text(u"notify", u"", kShortBytes),
    Flag(u"logchan", 0),
    Flag(u"logpriv", 0),
    Flag(u"logstat", 0),
    SettingEntry{u"logpath", SettingType::String, SettingDefault::InstallDir, 0, {}, kNameBytes},
    Flag(u"debug", 0),
    Flag(u"whsp_enable", 1),
    Flag(u"whspteach", 0),
    Flag(u"whspback", 0),
    Flag(u"whspmax", 2),
    Flag(u"whspnicks", 1),       // the channel's nicks before the dictionary's words
    Flag(u"mirc_colors", 1),     // 1: formatting codes drawn, 0: dropped
    Flag(u"notify_desktop", 1),  // desktop notifications while the client is not in front
    Flag(u"backlog", 50),        // lines of the last log shown when a tab opens; 0: none
    Flag(u"maxlines", 20000),    // lines a tab's view keeps; 0: every line
    Flag(u"autorejoin", 1),      // the channels of a lost link joined again after the reconnect
    Flag(u"sasl", 0),            // 1: the server's password logs in by SASL PLAIN
    SettingEntry{u"dictpath", SettingType::String, SettingDefault::NotWritten, 0, {}, 0},
};

}  // namespace

std::span<const SettingEntry> SettingsTable() {
  return kSettings;
}

// A plain search from the top, so of two entries whose names differ only in case the first would
// win.
const SettingEntry* FindSetting(std::u16string_view name) {
  for (const SettingEntry& s : kSettings) {
    if (CompareNoCase(s.name, name) == 0) return &s;
  }
  return nullptr;
}

// The check-box and text settings of the "Settings" pages and their controls.
// A field accepts exactly what its saver keeps (the stored length holds those
// characters and the terminator), so nothing typed is cut on OK.
#include <array>

#include "options/options_ids.h"
#include "options/settings_bindings.h"

namespace {

// A check box needs only page, name and control: LoadBinding and SaveBinding return from their
// Check branch before they look at any size or limit.
constexpr SettingBinding Check(OptionsPage page, std::u16string_view value, int control) {
  return SettingBinding{page, value, control, BindingKind::Check};
}

constexpr SettingBinding Text(OptionsPage page, std::u16string_view value, int control,
                              platform::DWORD bytes) {
  // One UTF-16 unit is kept for the terminator: 120 bytes are 60 units, so 59 characters. Keep
  // bytes at 4 or more, since 2 would give 0, which EM_LIMITTEXT takes as no limit of its own.
  const int chars = static_cast<int>(bytes / sizeof(char16_t)) - 1;
  // The same count goes in twice, as the typing limit and as the length read back on save.
  return SettingBinding{page, value, control, BindingKind::Text, bytes, chars, chars};
}

// Row order within a page is the order of its registry calls, and so sets the numbers in the log:
// "logpath", fourth on its page, is read as "RegQueryValueEx4". A check box whose name has no
// Dword entry in the settings table shows unchecked when its value can't be read.
constexpr auto kBindings = std::to_array<SettingBinding>({
    Text(PAGE_CONNECTION, u"nick", IDC_OPT_NICK, 120),
    Text(PAGE_CONNECTION, u"alternick", IDC_OPT_ALTERNICK, 120),
    Text(PAGE_CONNECTION, u"fullname", IDC_OPT_FULLNAME, 500),
    Text(PAGE_CONNECTION, u"email", IDC_OPT_EMAIL, 240),
    Check(PAGE_OPTIONS, u"short_jp", IDC_OPT_SHORT_JP),
    Check(PAGE_OPTIONS, u"show_adr", IDC_OPT_SHOW_ADR),
    Check(PAGE_OPTIONS, u"rejoin", IDC_OPT_REJOIN),
    Check(PAGE_OPTIONS, u"reconnect", IDC_OPT_RECONNECT),
    Check(PAGE_OPTIONS, u"hideping", IDC_OPT_HIDEPING),
    Check(PAGE_OPTIONS, u"skipmotd", IDC_OPT_SKIPMOTD),
    Check(PAGE_OPTIONS, u"splashscr", IDC_OPT_SPLASH),
    Check(PAGE_SOUNDS, u"snd_enable", IDC_OPT_SND_ENABLE),
    Check(PAGE_INFO, u"tstamps", IDC_OPT_TSTAMPS),
    Text(PAGE_INFO, u"partmsg", IDC_OPT_PARTMSG, 500),
    Text(PAGE_INFO, u"quitmsg", IDC_OPT_QUITMSG, 500),
    Check(PAGE_INFO, u"en_ignore", IDC_OPT_EN_IGNORE),
    Check(PAGE_INFO, u"en_hlights", IDC_OPT_EN_HLIGHTS),
    Check(PAGE_INFO, u"en_notify", IDC_OPT_EN_NOTIFY),
    Check(PAGE_INFO, u"not_whois", IDC_OPT_NOT_WHOIS),
    Check(PAGE_FILES, u"logchan", IDC_OPT_LOGCHAN),
    Check(PAGE_FILES, u"logpriv", IDC_OPT_LOGPRIV),
    Check(PAGE_FILES, u"logstat", IDC_OPT_LOGSTAT),
    Text(PAGE_FILES, u"logpath", IDC_OPT_LOGPATH, 500),
    Check(PAGE_FILES, u"debug", IDC_OPT_DEBUG),
    Check(PAGE_FILES, u"whsp_enable", IDC_OPT_WHSP_ENABLE),
    Check(PAGE_FILES, u"whspteach", IDC_OPT_WHSP_TEACH),
    Check(PAGE_FILES, u"whspback", IDC_OPT_WHSP_BACK),
});

}  // namespace

// Loading and saving both walk this span and filter by page, so one new row covers both
// directions. The array is static, so the span stays valid.
std::span<const SettingBinding> SettingBindings() {
  return kBindings;
}

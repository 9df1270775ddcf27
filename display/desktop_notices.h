// Desktop notifications for what wants the user while the client is not in
// front: a highlight, a private message, an invitation. At most one a second
// is raised; what comes sooner is gathered into the next one.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/types.h"

// The most a notification body keeps of the message.
constexpr std::size_t kNoticeBodyMax = 256;
// The least time between two notifications.
constexpr platform::DWORD kNoticeGapMs = 1000;

// A highlighted line of nick's in a channel (or a query: tabName is the nick).
void NoticeHighlight(std::u16string_view nick, std::u16string_view tabName, std::u16string_view text);
// A private message of nick's, shown in the query tab of that name.
void NoticePrivate(std::u16string_view nick, std::u16string_view text);
// An invitation from nick, shown in the status tab.
void NoticeInvite(std::u16string_view nick, std::u16string_view channel);
// Drops a gathered burst and the tabs of notifications still out (tests, a
// new main window).
void ForgetDesktopNotices();

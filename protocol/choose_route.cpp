// The choice of route for the current message: the dispatcher's fixed order,
// first match wins. What each route runs is in dispatch_table.cpp.
#include <climits>

#include "platform/textcase.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"

using namespace platform;

namespace {

bool Is(int slot, std::u16string_view word) {
  return CompareNoCase(pobierz_token(slot), word) == 0;
}

bool StartsWithCtcp(std::u16string_view text) {
  return !text.empty() && text.front() == kCtcpMark;
}

}  // namespace

long ReadDecimal(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    int digit = text[i] - u'0';
    if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

// Commands are looked for in the prefixed slot; only the server's ERROR and
// PING come without a prefix.
Route ChooseRoute(int /*count*/) {
  if (Is(kCommand, u"JOIN")) return Route::Join;
  if (Is(kCommand, u"PART")) return Route::Part;
  if (Is(kCommand, u"NICK")) return Route::Nick;
  if (Is(kBareCommand, u"ERROR") && Is(kBareArgument, u"Closing") && Is(kBareNextWord, u"Link:")) {
    return Route::Disconnected;
  }
  if (Is(kCommand, u"QUIT")) return Route::Quit;
  if (Is(kCommand, u"TOPIC")) return Route::Topic;
  if (Is(kCommand, u"INVITE")) return Route::Invite;
  if (Is(kCommand, u"KICK")) return Route::Kick;
  if (Is(kCommand, u"MODE")) return Route::Mode;
  if (Is(kCommand, u"NOTICE")) {
    return StartsWithCtcp(pobierz_token(kRest)) ? Route::NoticeCtcp : Route::Notice;
  }
  if (Is(kCommand, u"PRIVMSG")) {
    return StartsWithCtcp(pobierz_token(kRest)) ? Route::PrivmsgCtcp : Route::Privmsg;
  }
  if (Is(kBareCommand, u"PING")) return Route::Ping;
  if (ReadDecimal(pobierz_token(kCommand)) > 0) return Route::Numeric;
  return Route::Fallback;
}

// The choice of route for the current message: the dispatcher's fixed order,
// first match wins. What each route runs is in dispatch_table.cpp.
#include <climits>

#include "protocol/dispatcher.h"

#include "platform/textcase.h"
#include "protocol/framing.h"

using namespace platform;

namespace {

bool Is(int n, std::u16string_view word) { return CompareNoCase(pobierz_token(n), word) == 0; }

bool StartsWithCtcp(std::u16string_view text) { return !text.empty() && text.front() == u'\x01'; }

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

Route ChooseRoute(int /*count*/) {
  if (Is(1, u"JOIN")) return Route::Join;
  if (Is(1, u"PART")) return Route::Part;
  if (Is(1, u"NICK")) return Route::Nick;
  if (Is(0, u"ERROR") && Is(1, u"Closing") && Is(2, u"Link:")) return Route::Disconnected;
  if (Is(1, u"QUIT")) return Route::Quit;
  if (Is(1, u"TOPIC")) return Route::Topic;
  if (Is(1, u"INVITE")) return Route::Invite;
  if (Is(1, u"KICK")) return Route::Kick;
  if (Is(1, u"MODE")) return Route::Mode;
  if (Is(1, u"NOTICE")) return StartsWithCtcp(pobierz_token(3)) ? Route::NoticeCtcp : Route::Notice;
  if (Is(1, u"PRIVMSG")) return StartsWithCtcp(pobierz_token(3)) ? Route::PrivmsgCtcp : Route::Privmsg;
  if (Is(0, u"PING")) return Route::Ping;
  if (ReadDecimal(pobierz_token(1)) > 0) return Route::Numeric;
  return Route::Fallback;
}

// Every inbound handler, put into the dispatcher's table. A route left out
// here shows its message in the status tab.
#include "protocol/dispatcher.h"
#include "protocol/handlers.h"

// Each adapter captures nothing and hands its handler just the parts of the context it takes, so a
// handler that needs another field is changed here as well as in its declaration. Route::Fallback
// is not set.
void RegisterInboundHandlers() {
  SetInboundHandler(Route::Join, [](const InboundContext& c) { return reply_JOIN(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::Part, [](const InboundContext& c) { return reply_PART(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::Nick, [](const InboundContext& c) { return reply_NICK(c.hwndTab); });
  SetInboundHandler(Route::Disconnected,
                    [](const InboundContext& c) { return reply_Disconnected(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::Quit,
                    [](const InboundContext& c) { return reply_QUIT(c.hwndTab, c.hwndText, c.count); });
  SetInboundHandler(Route::Topic, [](const InboundContext& c) { return reply_TOPIC(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::Invite,
                    [](const InboundContext& c) { return reply_INVITE(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::Kick,
                    [](const InboundContext& c) { return reply_KICK(c.hwndTab, c.hwndText, c.socket); });
  SetInboundHandler(Route::Mode,
                    [](const InboundContext& c) { return reply_MODE(c.hwndTab, c.hwndText, c.socket); });
  // Shares Parsuj_CTCP with PrivmsgCtcp below and passes the same arguments, so the call itself
  // does not tell a notice from a private message.
  SetInboundHandler(Route::NoticeCtcp,
                    [](const InboundContext& c) { return Parsuj_CTCP(c.hwndTab, c.socket); });
  SetInboundHandler(Route::Notice,
                    [](const InboundContext& c) { return reply_NOTICE(c.hwndTab, c.hwndText); });
  SetInboundHandler(Route::PrivmsgCtcp,
                    [](const InboundContext& c) { return Parsuj_CTCP(c.hwndTab, c.socket); });
  SetInboundHandler(Route::Privmsg, [](const InboundContext& c) { return reply_PRIVMSG(c.hwndTab); });
  SetInboundHandler(Route::Ping, [](const InboundContext& c) { return reply_PING(c.hwndTab, c.socket); });
  // Numerics need the socket because some of them answer the server: NickRefused sends another
  // /NICK, HostFromWhoisAutoban a MODE +b. This is the one adapter here that passes hwndEdit on.
  SetInboundHandler(Route::Numeric,
                    [](const InboundContext& c) { return reply_Numeric(c.hwndTab, c.hwndEdit, c.socket); });
}

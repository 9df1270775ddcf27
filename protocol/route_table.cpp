// Which handler each route of the dispatcher calls.
//
// A handler joins by replacing its row's nullptr with an adapter, e.g.
//   {Route::Join, [](const InboundContext& c) { return reply_JOIN(c.hwndTab, c.hwndText); }},
// A row still empty shows the message as the last row of the order does.
#include <array>

#include "protocol/dispatcher.h"
#include "protocol/handlers.h"

namespace {

struct RouteEntry {
  Route route;
  InboundHandler handler;
};

constexpr std::array<RouteEntry, static_cast<size_t>(Route::Count)> kRoutes{{
    {Route::Join, nullptr},          // reply_JOIN(hwndTab, hwndText)
    {Route::Part, nullptr},          // reply_PART(hwndTab, hwndText)
    {Route::Nick, nullptr},          // reply_NICK(hwndTab)
    {Route::Disconnected, nullptr},  // reply_Disconnected(hwndTab, hwndText)
    {Route::Quit, nullptr},          // reply_QUIT(hwndTab, hwndText, count)
    {Route::Topic, nullptr},         // reply_TOPIC(hwndTab, hwndText)
    {Route::Invite, nullptr},        // reply_INVITE(hwndTab, hwndText)
    {Route::Kick, nullptr},          // reply_KICK(hwndTab, hwndText, socket)
    {Route::Mode, nullptr},          // reply_MODE(hwndTab, hwndText, socket)
    {Route::NoticeCtcp, nullptr},    // Parsuj_CTCP(hwndTab, socket)
    {Route::Notice, nullptr},        // reply_NOTICE(hwndTab, hwndText)
    {Route::PrivmsgCtcp, nullptr},   // Parsuj_CTCP(hwndTab, socket)
    {Route::Privmsg, nullptr},       // reply_PRIVMSG(hwndTab)
    {Route::Ping, nullptr},          // reply_PING(hwndTab, socket)
    {Route::Numeric, nullptr},       // reply_Numeric(hwndTab, hwndEdit, socket)
    {Route::Fallback, nullptr},      // token 3 to the status tab
}};

constexpr bool InRouteOrder() {
  for (size_t i = 0; i < kRoutes.size(); ++i) {
    if (static_cast<size_t>(kRoutes[i].route) != i) return false;
  }
  return true;
}
static_assert(InRouteOrder(), "one row per route, in the order of Route");

}  // namespace

InboundHandler RouteHandler(Route route) {
  return route < Route::Count ? kRoutes[static_cast<size_t>(route)].handler : nullptr;
}

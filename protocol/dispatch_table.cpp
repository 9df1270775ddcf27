// The dispatcher's table: the handler of every route, and the dispatch of the
// current message through it. The route itself is chosen in choose_route.cpp.
#include <array>

#include "base/app_state.h"
#include "base/capability_state.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "protocol/capabilities.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"

using namespace platform;

namespace {

// Whatever no handler takes shows its rest in the status tab.
int Fallback(const InboundContext& c) {
  return RIDodajLinie(c.hwndTab, u"", pobierz_token(kRest), App().colours[COL_NORMAL]);
}

// The handler is found by row index alone; the route is kept beside it so that the order can be
// checked at compile time.
struct RouteEntry {
  Route route;
  InboundHandler handler;
};

// Each captureless lambda fits a handler's own parameter list to the one InboundHandler signature,
// picking what it needs from the context. Rows must follow the order of Route, since RouteHandler
// uses the route's value as the index.
constexpr std::array<RouteEntry, static_cast<size_t>(Route::Count)> kRoutes{{
    {Route::Join, [](const InboundContext& c) { return reply_JOIN(c.hwndTab, c.hwndText); }},
    {Route::Part, [](const InboundContext& c) { return reply_PART(c.hwndTab, c.hwndText); }},
    {Route::Nick, [](const InboundContext& c) { return reply_NICK(c.hwndTab); }},
    {Route::Disconnected, [](const InboundContext& c) { return reply_Disconnected(c.hwndTab, c.hwndText); }},
    {Route::Quit, [](const InboundContext& c) { return reply_QUIT(c.hwndTab, c.hwndText, c.count); }},
    {Route::Topic, [](const InboundContext& c) { return reply_TOPIC(c.hwndTab, c.hwndText); }},
    {Route::Invite, [](const InboundContext& c) { return reply_INVITE(c.hwndTab, c.hwndText); }},
    {Route::Kick, [](const InboundContext& c) { return reply_KICK(c.hwndTab, c.hwndText, c.socket); }},
    {Route::Mode, [](const InboundContext& c) { return reply_MODE(c.hwndTab, c.hwndText, c.socket); }},
    {Route::NoticeCtcp, [](const InboundContext& c) { return Parsuj_CTCP(c.hwndTab, c.socket); }},
    {Route::Notice, [](const InboundContext& c) { return reply_NOTICE(c.hwndTab, c.hwndText); }},
    {Route::PrivmsgCtcp, [](const InboundContext& c) { return Parsuj_CTCP(c.hwndTab, c.socket); }},
    {Route::Privmsg, [](const InboundContext& c) { return reply_PRIVMSG(c.hwndTab); }},
    {Route::Ping, [](const InboundContext& c) { return reply_PING(c.hwndTab, c.socket); }},
    {Route::Numeric, [](const InboundContext& c) { return reply_Numeric(c.hwndTab, c.hwndEdit, c.socket); }},
    {Route::Fallback, Fallback},
}};

constexpr bool InRouteOrder() {
  for (size_t i = 0; i < kRoutes.size(); ++i) {
    // With the Join and Part rows swapped, row 0 would hold a route whose value isn't 0. A row
    // left out at the end is value-initialised, so its null handler fails here too.
    if (static_cast<size_t>(kRoutes[i].route) != i || !kRoutes[i].handler) return false;
  }
  return true;
}
static_assert(InRouteOrder(), "one row per route, in the order of Route, each with its handler");

// The login's negotiation, and what a capability it enabled brings, come
// before the fixed order of routes.
bool TakenBeforeRouting(const InboundContext& c) {
  // False doesn't mean nothing happened: numeric 1 can end the negotiation here and still goes on
  // to Route::Numeric.
  if (TakeNegotiationMessage(c)) return true;
  // ChooseRoute has no case for AWAY: while the capability isn't enabled, such a line reads as
  // number 0 and ends in Route::Fallback.
  if (CapEnabled(u"away-notify") && CompareNoCase(pobierz_token(kCommand), u"AWAY") == 0) {
    reply_AWAY(c.hwndTab);
    return true;
  }
  return false;
}

// Handlers a test set in place of the table's.
std::array<InboundHandler, static_cast<size_t>(Route::Count)> g_testOverrides{};

}  // namespace

InboundHandler RouteHandler(Route route) {
  // Route::Count and anything above it give null instead of reading past the table.
  return route < Route::Count ? kRoutes[static_cast<size_t>(route)].handler : nullptr;
}

// The result is 1 on every path; what the handler returns is dropped.
int obsluz_odpowiedz(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, int count) {
  const InboundContext ctx{hwndTab, hwndText, hwndEdit, socket, count};
  if (TakenBeforeRouting(ctx)) return 1;
  const Route route = ChooseRoute(count);
  // The index needs no check because ChooseRoute returns only routes that have a row. A null
  // override means the table's handler, which the static_assert guarantees is there.
  InboundHandler handler = g_testOverrides[static_cast<size_t>(route)];
  (handler ? handler : RouteHandler(route))(ctx);
  return 1;
}

// An override stays until it is replaced or reset; passing null brings back the table's handler
// for that route alone.
void SetInboundHandlerForTest(Route route, InboundHandler handler) {
  if (route < Route::Count) g_testOverrides[static_cast<size_t>(route)] = handler;
}

void ResetInboundHandlersForTest() {
  g_testOverrides.fill(nullptr);
}

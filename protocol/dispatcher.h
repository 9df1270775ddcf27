// Which handler a message goes to, tested in a fixed order.
#pragma once

#include <string_view>

#include "platform/types.h"

// One row of the dispatcher's order, first match wins.
enum class Route {
  Join,
  Part,
  Nick,
  Disconnected,  // ERROR Closing Link:
  Quit,
  Topic,
  Invite,
  Kick,
  Mode,
  NoticeCtcp,
  Notice,
  PrivmsgCtcp,
  Privmsg,
  Ping,
  Numeric,
  Fallback,  // the rest slot to the status tab
  Count,
};

// What the dispatcher hands every handler: the windows the line may be
// written to, the socket an answer goes to, and the token count.
struct InboundContext {
  platform::HWND hwndTab;
  platform::HWND hwndText;
  platform::HWND hwndEdit;
  int socket;
  int count;
};

using InboundHandler = int (*)(const InboundContext&);

// The route of the current message.
Route ChooseRoute(int count);
// The handler the route table names for a route.
InboundHandler RouteHandler(Route route);
// Tests only: a handler run instead of the table's, until the reset.
void SetInboundHandlerForTest(Route route, InboundHandler handler);
void ResetInboundHandlersForTest();
// Leading digits as a decimal number (0 for a word), as atoi reads them.
long ReadDecimal(std::u16string_view text);

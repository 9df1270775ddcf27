// The dispatcher end to end: received text through the framing to the
// status tab, for what no route takes, and a handler set in a row's place.
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "display/pipeline.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"

using namespace platform;

namespace {

class DispatcherDisplayTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Timestamps are turned off so that the expected texts can be compared whole.
    RegZapiszLONG(u"tstamps", 0);
  }
  // Text is appended to the client's own receive buffer, so a line without its LF stays there
  // until a later call completes it.
  void Receive(const std::u16string& text) {
    App().receiveBuffer += text;
    przetwarzaj(App().hwndTab, App().hwndText, App().hwndEdit, -1, App().receiveBuffer);
  }
};

TEST_F(DispatcherDisplayTest, EveryRouteHasItsHandlerInTheTable) {
  for (int r = 0; r < static_cast<int>(Route::Count); ++r) {
    SCOPED_TRACE(r);
    EXPECT_NE(RouteHandler(static_cast<Route>(r)), nullptr);
  }
}

TEST_F(DispatcherDisplayTest, WhatNoRouteTakesShowsItsRestInTheStatusTab) {
  Receive(
      u":srv WALLCHOPS #c :multi-prefix\r\n"
      u"NOTICE\r\n"
      u"x\r\n");
  // The first line splits into four tokens and only the last, "multi-prefix", is shown; the two
  // one-token lines have no rest, yet each still adds an empty line.
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"multi-prefix", u"", u""}));
  for (const auto& line : StatusLines()) EXPECT_EQ(line.colour, App().colours[COL_NORMAL]);
}

TEST_F(DispatcherDisplayTest, AHandlerSetForARouteRunsInsteadOfTheFallback) {
  SetInboundHandlerForTest(Route::Ping, [](const InboundContext& ctx) {
    EXPECT_EQ(ctx.count, 2);
    EXPECT_EQ(pobierz_token(1), u"srv.name");
    // The empty target puts "pong" in the status tab, where StatusTexts finds it.
    return RIDodajLinie(ctx.hwndTab, u"", u"pong", 7);
  });
  // The 001 line goes by another route, so "hi" after "pong" shows that replacing one handler
  // leaves that route working.
  Receive(u"PING :srv.name\r\n:s 001 me :hi\r\n");
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"pong", u"hi"}));
}

}  // namespace

// The message of the day from a real ngircd, shown in the status tab or
// skipped by "skipmotd", while the other registration replies are shown.
#include <optional>
#include <string>
#include <vector>

#include "ngircd_client_fixture.h"

using namespace platform;

namespace {

const std::vector<std::string> kMotd = {"Welcome to the Zorby test network", "Be nice, talk slowly"};

struct MotdCase {
  const char* name;
  std::optional<DWORD> skipmotd;  // nullopt: the value is missing
  bool shown;
};

class MotdNgircdTest : public e2e::NgircdClientTest, public ::testing::WithParamInterface<MotdCase> {
 protected:
  MotdNgircdTest() : NgircdClientTest(e2e::NgircdOptions{.motdLines = kMotd}) {}
  void BeforeConnect() override {
    if (GetParam().skipmotd) SetSetting(u"skipmotd", *GetParam().skipmotd);
  }
};

TEST_P(MotdNgircdTest, TheMotdIsShownOnlyWhenNotSkipped) {
  if (!GetParam().skipmotd) {
    ASSERT_EQ(RegCzytajLONG(u"skipmotd"), 0xFFFFFFFFu);
  }
  // The server answers in order: once the JOIN is shown, the MOTD came before it.
  ClientJoins(u"#after");
  const std::vector<std::u16string> motd = {u"- irc.zorby.test message of the day",
                                            u"- Welcome to the Zorby test network", u"- Be nice, talk slowly",
                                            u"End of MOTD command"};
  std::vector<std::u16string> seen;
  for (const ViewLine& l : ViewLinesOf(u"")) {
    for (const auto& m : motd) {
      if (l.text == m) {
        seen.push_back(l.text);
        EXPECT_EQ(l.colour, Slot(COL_NORMAL)) << ToUtf8(l.text);
      }
    }
  }
  EXPECT_EQ(seen, GetParam().shown ? motd : std::vector<std::u16string>{}) << Dump(u"");
  // The rest of the registration is shown either way.
  EXPECT_TRUE(StatusHas(u"Welcome to the Internet Relay Network zclient!")) << Dump(u"");
  EXPECT_TRUE(StatusHas(u"Your host is irc.zorby.test")) << Dump(u"");
  EXPECT_TRUE(StatusHas(u"There are ")) << Dump(u"");
}

INSTANTIATE_TEST_SUITE_P(Skipmotd, MotdNgircdTest,
                         ::testing::Values(MotdCase{"Zero", 0, true}, MotdCase{"One", 1, false},
                                           MotdCase{"Two", 2, false},
                                           MotdCase{"Missing", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<MotdCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace

// The suggestion list against a real ngircd: the real main window completes
// a typed command with a tap on a tick and sends it, and in a channel it
// offers the peers' nicks and addresses one of them at the start of the line.
#include <string>
#include <string_view>
#include <vector>

#include "e2e/screenshot_fixture.h"
#include "platform/commctrl.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

// The fixture points the client at a local ngircd, and each test registers its scripted peers
// before Connect brings the client in as tester. Text typed into the input fills a list that Rows
// reads back, TapTick picks one row of it, and InputText shows what the tap wrote. Status lines or
// a peer's own socket then prove that the finished line went through the server.
constexpr char16_t kChannel[] = u"#zorby";

class SuggestionsNgircdTest : public ScreenshotTest {
 protected:
  SuggestionsNgircdTest() : ScreenshotTest(kChannel, u"tester") {}

  void SetUp() override {
    ScreenshotTest::SetUp();
    RegZapiszLONG(u"whspmax", 3);
  }

  static std::u16string InputText() {
    char16_t text[300] = {};
    GetWindowText(App().hwndEdit, text, 300);
    return text;
  }

  static std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    HWND list = App().hwndWhisper;
    // Without a list window the loop never runs, so a missing list and an empty one both give no
    // rows.
    for (int i = 0; list && i < ListView_GetItemCount(list); ++i) {
      char16_t text[256] = {};
      ListView_GetItemText(list, i, kWhisperWordColumn, text, 256);
      rows.emplace_back(text);
    }
    return rows;
  }

  void TapTick(int row) {
    HWND list = App().hwndWhisper;
    ASSERT_NE(list, nullptr);
    RECT cell{};
    ASSERT_TRUE(ListView_GetSubItemRect(list, row, kWhisperTickColumn, LVIR_BOUNDS, &cell));
    // Aims at the middle of the tick cell: edges 10 and 30 give x = 20.
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    Stylus(list, InputEvent::Kind::StylusDown, x, y);
    Stylus(list, InputEvent::Kind::StylusUp, x, y);
    RunFor(100);
  }

  bool StatusHas(std::u16string_view part) const {
    for (const auto& line : StatusLines()) {
      if (line.first.find(part) != std::u16string::npos) return true;
    }
    return false;
  }
};

TEST_F(SuggestionsNgircdTest, ATickCompletesTheCommandThatEnterSends) {
  Peer("alice");
  ASSERT_NO_FATAL_FAILURE(Connect());
  TypeIntoInput(u"/wh");
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"/who", u"/whowas", u"/whois"}));
  ASSERT_TRUE(WroteDocShot(SettledScreen(), "suggestions.png"));

  TapTick(2);
  EXPECT_EQ(InputText(), u"/whois ");
  EXPECT_EQ(App().hwndWhisper, nullptr);
  TypeIntoInput(u"alice");
  PressEnter();
  EXPECT_EQ(InputText(), u"");
  // ngircd answers the WHOIS that was sent: alice's real name comes back.
  EXPECT_TRUE(RunUntil([&] { return StatusHas(u"alice") && StatusHas(u"~alice"); })) << ircd.Output();
}

TEST_F(SuggestionsNgircdTest, AChannelsPeersAreOfferedAndAddressedAtTheStartOfTheLine) {
  scripted::Peer& alice = Peer("alice");
  ASSERT_TRUE(Joins(alice));
  ASSERT_TRUE(Joins(Peer("albert")));
  ASSERT_NO_FATAL_FAILURE(Connect());
  TypeIntoInput(u"/join #zorby");
  PressEnter();
  ASSERT_TRUE(RunUntil([&] { return ListItems().size() == 3; }));
  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), ChannelIndex());

  TypeIntoInput(u"al");
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"alice", u"albert"}));
  TapTick(0);
  EXPECT_EQ(InputText(), u"alice: ");
  TypeIntoInput(u"hello");
  PressEnter();
  EXPECT_NE(alice.LineWith("PRIVMSG #zorby :alice: hello", 5000), "");
}

}  // namespace

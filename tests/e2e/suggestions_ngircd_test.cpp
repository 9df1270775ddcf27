// The suggestion list against a real ngircd: the real main window completes
// a typed command with a tap on a tick and sends it, and in a channel it
// offers the peers' nicks and addresses one of them at the start of the line.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "doc_shot.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/commctrl.h"
#include "platform/textconv.h"
#include "src/services/png_writer.h"
#include "support/list_view_points.h"
#include "support/scripted_server.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

// The fixture points the client at a local ngircd, and each test registers its scripted peers
// before Connect brings the client in as tester. Text typed into the input fills a list that Rows
// reads back, TapTick picks one row of it, and InputText shows what the tap wrote. Status lines or
// a peer's own socket then prove that the finished line went through the server.
constexpr char16_t kChannel[] = u"#zorby";

class SuggestionsNgircdTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Fatal, because no port is worth configuring unless the server came up; a fatal failure in
    // SetUp also skips the test body.
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"snd_enable", 0);
    RegZapiszLONG(u"whspmax", 3);
    UsePort(ircd.port());
  }

  scripted::Peer& Peer(const std::string& nick) {
    // Held by pointer so that a returned reference stays valid when the vector grows: the second
    // test keeps alice while it adds albert.
    peers.push_back(std::make_unique<scripted::Peer>());
    scripted::Peer& p = *peers.back();
    EXPECT_TRUE(p.Connect(ircd.port()));
    p.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\n");
    // Waits for the welcome numeric, so the nick is registered before a test relies on it.
    EXPECT_TRUE(p.WaitFor(" 001 ", 5000)) << nick;
    return p;
  }

  void Connect() {
    Start();
    Command(IDM_CONNECT);
    ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"tester"; })) << ircd.Output();
  }

  template <typename Pred>
  bool RunUntil(Pred pred) {
    return e2e::RunUntil(pred, std::chrono::seconds(15), 100, 2);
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

  std::vector<std::u16string> ListItems() const {
    return support::ListTexts(pobierz_hwndlisty(App().hwndTab, kChannel));
  }

  e2e::Ngircd ircd;
  // Declared after the server, so the peers are destroyed before it.
  std::vector<std::unique_ptr<scripted::Peer>> peers;
};

TEST_F(SuggestionsNgircdTest, ATickCompletesTheCommandThatEnterSends) {
  Peer("alice");
  Connect();
  TypeIntoInput(u"/wh");
  // The order counts, since the tap below picks /whois by its index, 2.
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"/who", u"/whowas", u"/whois"}));
  RunFor(200);
  PumpMessages();
  const Surface& screen = backend->LastPresented();
  const std::string path = DocShotPath("suggestions.png");
  ASSERT_TRUE(WritePng(screen, path)) << path;

  TapTick(2);
  // The typed "/wh" is replaced, and the trailing space lets the nick follow directly.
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
  alice.Send("JOIN #zorby\r\n");
  // Waiting for each JOIN makes alice enter the channel before albert.
  ASSERT_TRUE(alice.WaitFor("JOIN", 5000));
  scripted::Peer& albert = Peer("albert");
  albert.Send("JOIN #zorby\r\n");
  ASSERT_TRUE(albert.WaitFor("JOIN", 5000));
  Connect();
  TypeIntoInput(u"/join #zorby");
  PressEnter();
  // Three entries are alice, albert and tester; typing earlier could miss a peer.
  ASSERT_TRUE(RunUntil([&] { return ListItems().size() == 3; }));
  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), znajdz_zakladke(App().hwndTab, kChannel));

  TypeIntoInput(u"al");
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"alice", u"albert"}));
  TapTick(0);
  EXPECT_EQ(InputText(), u"alice: ");
  TypeIntoInput(u"hello");
  PressEnter();
  EXPECT_NE(alice.LineWith("PRIVMSG #zorby :alice: hello", 5000), "");
}

}  // namespace

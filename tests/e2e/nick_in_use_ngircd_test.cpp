// A nick already in use at login against a real ngircd: the real main window
// connects through File -> Connect with its own login lines, falls back to
// "alternick", and when that is held too asks for a nick in its prompt.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/mainwindow_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/modal_script.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kConnect = 40008;

class NickInUseNgircdTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"tstamps", 0);
    UsePort(ircd.port());
    RegZapiszMsg(u"nick", u"zclient", 120);
    RegZapiszMsg(u"alternick", u"zalt", 60);
  }
  void TearDown() override {
    script.reset();
    MainWindowTest::TearDown();
  }

  // A peer registered under nick, keeping it from the client.
  void Hold(scripted::Peer& peer, const std::string& nick) {
    ASSERT_TRUE(peer.Connect(ircd.port()));
    peer.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :holder\r\n");
    ASSERT_TRUE(peer.WaitFor(" 001 ", 5000));
  }
  // True when the server knows the nick as online (asked by the peer).
  bool Online(scripted::Peer& peer, const std::string& nick) {
    peer.Send("ISON " + nick + "\r\n");
    const std::string reply = peer.LineWith(" 303 ");
    return reply.size() >= nick.size() + 1 && reply.substr(reply.size() - nick.size() - 1) == ":" + nick;
  }

  bool HasStatus(const std::u16string& part) const {
    for (const auto& line : StatusLines()) {
      if (line.first.find(part) != std::u16string::npos) return true;
    }
    return false;
  }
  int CountStatusWith(const std::u16string& part) const {
    int n = 0;
    for (const auto& line : StatusLines()) n += line.first.find(part) != std::u16string::npos;
    return n;
  }
  // Runs the window (virtual clock, real server) until pred holds or the bound passes.
  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = std::chrono::seconds(15)) {
    return e2e::RunUntil(pred, bound);
  }

  // Input for the nick prompt, which opens inside the receive tick.
  modaltest::ModalScript& Script() {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    return *script;
  }
  bool PromptOpen() const {
    const HWND top = GetActiveWindow();
    return top != nullptr && top != main;
  }
  static std::u16string Caption(HWND w) {
    char16_t text[100] = {};
    GetWindowText(w, text, 100);
    return text;
  }

  e2e::Ngircd ircd;
  std::unique_ptr<modaltest::ModalScript> script;
};

TEST_F(NickInUseNgircdTest, AHeldNickFallsBackToTheAlternativeNick) {
  scripted::Peer holder;
  Hold(holder, "zclient");
  Start();
  Command(kConnect);
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"zalt"; })) << ircd.Output();
  EXPECT_TRUE(HasStatus(u"zclient :Nickname already in use"));
  EXPECT_TRUE(App().pendingNick.empty());
  EXPECT_TRUE(Online(holder, "zalt"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(NickInUseNgircdTest, WhenTheAlternativeIsHeldTooThePromptedNickRegisters) {
  scripted::Peer first;
  scripted::Peer second;
  Hold(first, "zclient");
  Hold(second, "zalt");
  Start();
  std::u16string caption;
  Script()
      .Until([&] { return PromptOpen(); })
      .Do([&] { caption = Caption(GetActiveWindow()); })
      .Type(u"zthird")
      .KeyDown(VK_RETURN);
  Command(kConnect);
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"zthird"; })) << ircd.Output();
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(caption, u"Nickname already in use");
  EXPECT_TRUE(HasStatus(u"zclient :Nickname already in use"));
  EXPECT_TRUE(HasStatus(u"zalt :Nickname already in use"));
  EXPECT_TRUE(HasStatus(u"Welcome to the Internet Relay Network zthird!"));
  EXPECT_TRUE(Online(first, "zthird"));
  EXPECT_EQ(App().connected, 1);
}

TEST_F(NickInUseNgircdTest, CancellingThePromptDropsTheConnectionForGood) {
  RegZapiszLONG(u"reconnect", 1);
  scripted::Peer first;
  scripted::Peer second;
  Hold(first, "zclient");
  Hold(second, "zalt");
  Start();
  Script().Until([&] { return PromptOpen(); }).KeyDown(VK_ESCAPE);
  Command(kConnect);
  ASSERT_TRUE(RunUntil([] { return App().socket == -1; })) << ircd.Output();
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(StatusLines().back().first, u"*** Disconnected");
  // Not even "reconnect" brings it back: the user said no.
  RunFor(3 * static_cast<int>(kReconnectTimerMs));
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(CountStatusWith(u"*** Connecting to"), 1);
  EXPECT_TRUE(App().registeredNick.empty());
}

}  // namespace

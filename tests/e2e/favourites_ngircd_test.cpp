// A favourite sentence through a real ngircd: added with the Favorites
// drop-down's prompt, chosen into the input line, sent with Enter to a peer
// in the channel, removed, and still gone when the client starts again.
#include <chrono>
#include <string>

#include "app/favourites_menu_fixture.h"
#include "display/tabs.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

using favtest::SentenceRow;

constexpr int kConnect = 40008;

class FavouritesNgircdTest : public favtest::FavouritesWindowTest {
 protected:
  // The port and nick are stored before the test calls Start, so the client's first connection
  // already uses them.
  void SetUp() override {
    FavouritesWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"snd_enable", 0);
    UsePort(ircd.port());
    RegZapiszMsg(u"nick", u"zorby", 120);
  }
  template <typename Pred>
  bool RunUntil(Pred pred) {
    return e2e::RunUntil(pred, std::chrono::seconds(15), 100, 2);
  }

  // Constructed with the fixture object, before SetUp runs, and destroyed only after TearDown.
  e2e::Ngircd ircd;
};

TEST_F(FavouritesNgircdTest, AddedChosenSentWithEnterRemovedAndGoneAfterARestart) {
  // The peer joins first, so the server relays the client's later JOIN to her.
  scripted::Peer alice;
  ASSERT_TRUE(alice.Connect(ircd.port()));
  alice.Send("NICK alice\r\nUSER alice 0 * :alice\r\nJOIN #zorby\r\n");
  ASSERT_TRUE(alice.WaitFor("JOIN", 5000));
  Start();
  Command(kConnect);
  // A JOIN sent before registration completes would be refused, so the nick is awaited first.
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"zorby"; })) << ircd.Output();
  TypeIntoInput(u"/join #zorby");
  PressEnter();
  ASSERT_TRUE(RunUntil([] { return znajdz_zakladke(App().hwndTab, u"#zorby") >= 0; }));
  // Once alice has seen zorby join, a message to the channel will reach her.
  ASSERT_TRUE(alice.WaitFor("zorby", 5000));

  AddThroughPrompt(u"hello from the menu");
  ASSERT_EQ(Items(), std::vector<std::u16string>{u"hello from the menu"});
  Choose(SentenceRow(0));
  // Choosing appends a space to the sentence; the line alice receives below ends without it.
  EXPECT_EQ(EditText(), u"hello from the menu ");
  EXPECT_EQ(alice.LineWith("PRIVMSG", 1000), "") << "nothing is sent before Enter";
  SetFocus(App().hwndEdit);
  PressEnter();
  // In the prefix, alice is the client's own user name, not the peer's nick.
  EXPECT_EQ(alice.LineWith("PRIVMSG"), ":zorby!~alice@127.0.0.1 PRIVMSG #zorby :hello from the menu");

  RemoveThroughPrompt(0);
  EXPECT_TRUE(Items().empty());
  // After the restart, an empty list shows that the removal reached the disk, not just memory.
  Restart();
  EXPECT_EQ(App().favouriteCount, 0);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(FileText(FilePath()), "");
}

}  // namespace

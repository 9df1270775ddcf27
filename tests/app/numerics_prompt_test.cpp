// A refused nick at login (alternative nick, then the prompt), the silent
// WHOIS of a ban request, and the ban-list picker.
#include "numerics_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

// Every case begins in the middle of a login: registeredNick is empty and pendingNick holds the
// nick just offered. The empty registeredNick is what makes a refusal something to answer, as
// AfterRegistrationOnlyTheTextIsShown proves by filling it in.
class NickInUseTest : public PromptingTest {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    App().registeredNick.clear();
    App().pendingNick = u"tester";
    SetText(kSettingsKey, u"alternick", u"tester_");
  }
};

TEST_F(NickInUseTest, TheAlternativeNickIsSentFirst) {
  Receive(u":s 433 * tester :Nickname already in use");
  EXPECT_EQ(SentLines(1), "NICK tester_\n");
  EXPECT_EQ(App().pendingNick, u"tester_");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"tester :Nickname already in use"});
  // The welcome is matched against pendingNick, which the refusal has moved on to "tester_". Had
  // it stayed "tester", this 001 would name a stranger and the login would not complete.
  Receive(u":s 001 tester_ :Welcome");
  EXPECT_EQ(App().registeredNick, u"tester_");
}

// By the second refusal pendingNick already equals the stored alternative, so offering it again
// would go round in circles and the user is asked instead.
TEST_F(NickInUseTest, WhenTheAlternativeIsRefusedTooThePromptAsksForANick) {
  Receive(u":s 433 * tester :in use");
  ASSERT_EQ(SentLines(1), "NICK tester_\n");
  std::u16string caption;
  // The script has to be in place before Receive: the prompt runs its own modal loop inside the
  // handler, and Receive comes back only when that loop has ended.
  Script()
      .Do([&] {
        char16_t text[100] = {};
        GetWindowText(Dialog(), text, 100);
        caption = text;
      })
      .Type(u"third")
      .KeyDown(VK_RETURN);
  Receive(u":s 433 * tester_ :in use");
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(caption, u"Nickname already in use");
  EXPECT_EQ(SentLines(1), "NICK third\n");
  EXPECT_EQ(App().pendingNick, u"third");
  // The typed nick is taken out of the shared prompt state once used, so the next prompt does not
  // start with an old answer.
  EXPECT_FALSE(Prompts().answer.has_value());
  EXPECT_EQ(Requests().disconnect, 0);
}

TEST_F(NickInUseTest, CancellingThePromptDropsTheConnection) {
  // This alternative differs from the refused nick in letter case alone. It counts as the same
  // nick, so no NICK goes out and the prompt opens at the first refusal.
  SetText(kSettingsKey, u"alternick", u"TESTER");
  Script().KeyDown(VK_ESCAPE);
  // 432 (a malformed nick) takes the same way through the alternative and the prompt as 433 (a
  // nick in use).
  Receive(u":s 432 * tester :Erroneous nickname");
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(Requests().disconnect, 1);
  EXPECT_EQ(Sent(), "");
}

TEST_F(NickInUseTest, AnEmptyAlternativeGoesStraightToThePrompt) {
  SetText(kSettingsKey, u"alternick", u"");
  Script().KeyDown(VK_ESCAPE);
  Receive(u":s 433 * tester :in use");
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(Requests().disconnect, 1);
  EXPECT_EQ(Sent(), "");
}

TEST_F(NickInUseTest, AfterRegistrationOnlyTheTextIsShown) {
  App().registeredNick = u"tester";
  // Here the first word after the number is the user's own nick instead of the "*" of an
  // unfinished login. It is left out of the shown line either way.
  Receive(u":s 433 tester other :Nickname already in use");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"other :Nickname already in use"});
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Requests().disconnect, 0);
}

// A channel and a nick pending together mean that a ban waits for the WHOIS to supply the host.
// BanListTest sets the channel alone, which means a request for the list.
class BanRequestTest : public PromptingTest {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    Channel(u"#c", {u"me", u"bob"});
    App().pendingChannel = u"#c";
    App().pendingNick = u"bob";
  }
};

TEST_F(BanRequestTest, TheWhoisOfTheBannedNickSendsTheBanAndShowsNothing) {
  // The server writes "Bob" where the request holds "bob", so the match must ignore case. The mask
  // is made from the host alone: host.example gives *!*@host.example, whatever the nick or user
  // name.
  Receive(u":s 311 me Bob bobuser host.example * :Bob Real");
  EXPECT_EQ(SentLines(1), "MODE #c +b *!*@host.example\n");
  Receive(u":s 312 me bob irc.example :server");
  Receive(u":s 317 me bob 10 :idle");
  Receive(u":s 318 me bob :End of WHOIS list");
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_TRUE(App().pendingNick.empty());
  EXPECT_TRUE(App().pendingChannel.empty());
  // With both pending fields cleared, the same replies are now an ordinary WHOIS. Fields left over
  // would swallow these lines and send the ban a second time.
  Receive(u":s 311 me bob bobuser host.example * :Bob Real");
  Receive(u":s 318 me bob :End of WHOIS list");
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"bob bobuser@host.example * :Bob Real",
                                                        u"bob :End of WHOIS list"}));
  EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_WHOIS));
}

TEST_F(BanRequestTest, AKickAfterTheBanFollowsItOnce) {
  Bans().kickAfterBan = true;
  // The pending kick is a whole command line, sent as it stands after the MODE. The ban goes first
  // so that the kicked user cannot come straight back in.
  Bans().pendingKick = u"KICK #c bob :bye";
  Receive(u":s 311 me bob u host.example * :Bob");
  EXPECT_EQ(SentLines(2), "MODE #c +b *!*@host.example\nKICK #c bob :bye\n");
  EXPECT_FALSE(Bans().kickAfterBan);
  EXPECT_TRUE(Bans().pendingKick.empty());
}

TEST_F(BanRequestTest, AWhoisOfSomeoneElseIsShown) {
  Receive(u":s 311 me ann u host * :Ann");
  Receive(u":s 319 me ann :#c");
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"ann u@host * :Ann", u"ann :#c"}));
  EXPECT_EQ(Sent(), "");
}

// The reply ends after the user name, so there is no host to build a mask from and no MODE may be
// sent.
TEST_F(BanRequestTest, AWhoisWithoutAHostBansNobody) {
  Receive(u":s 311 me bob u");
  EXPECT_EQ(Sent(), "");
}

class BanListTest : public PromptingTest {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    Channel(u"#c", {u"me"});
    App().pendingChannel = u"#c";
    App().pendingNick.clear();
  }
  // The list box's entries of the dialog on top.
  static std::vector<std::u16string> Entries() {
    std::vector<std::u16string> out;
    // The dialog is the active window, so this helper gives the picker's entries only while a
    // script step runs on top of it.
    const HWND dialog = Dialog();
    const auto n = SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
      char16_t text[200] = {};
      SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  // The picker's OK button is the one that removes, so its enabled state tells whether a removal
  // can be confirmed.
  static bool RemoveEnabled() { return IsWindowEnabled(GetDlgItem(Dialog(), IDOK)) != FALSE; }
};

TEST_F(BanListTest, BansAreCollectedAndTheChosenOneRemoved) {
  Receive(u":s 367 me #c *!*@a.example op 1700000000");
  // The spelling "#C" still belongs to the request for "#c", and it is this reply's spelling that
  // the MODE line below carries.
  Receive(u":s 367 me #C *!*@b.example op 1700000001");
  Receive(u":s 368 me #c :End of Channel Ban List");
  EXPECT_EQ(AllLines(), 0u);
  // The end of the list only asks the main window for its timer. The picker is opened by
  // koniec_banlisty, which the test calls itself further down.
  EXPECT_EQ(Requests().banListTimer, 1);
  std::vector<std::u16string> entries;
  std::u16string caption;
  std::u16string label;
  bool enabledBefore = true;
  bool enabledAfter = false;
  Script()
      .Do([&] {
        entries = Entries();
        char16_t text[100] = {};
        GetWindowText(Dialog(), text, 100);
        caption = text;
        GetDlgItemText(Dialog(), IDC_PICK_LABEL, text, 100);
        label = text;
        enabledBefore = RemoveEnabled();
        const HWND list = GetDlgItem(Dialog(), IDC_PICK_LIST);
        SendMessage(list, LB_SETCURSEL, 1, 0);
        // Setting a list box's selection by message sends the parent no LBN_SELCHANGE, so the test
        // sends it by hand. Without it the dialog would not learn of the choice and the button
        // would stay disabled.
        SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_PICK_LIST, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
        enabledAfter = RemoveEnabled();
      })
      .KeyDown(VK_RETURN);
  koniec_banlisty(tab, App().socket);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"*!*@a.example", u"*!*@b.example"}));
  EXPECT_EQ(caption, u"#c banlist");
  EXPECT_EQ(label, u"Select ban to remove:");
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(SentLines(1), "MODE #C -b *!*@b.example\n");
  EXPECT_TRUE(Bans().bans.empty());
  EXPECT_EQ(Prompts().chosen, -1);
  EXPECT_TRUE(App().pendingChannel.empty());
  EXPECT_EQ(Shown().focusInput, 1);
}

TEST_F(BanListTest, AChannelWithoutBansOpensAnEmptyListThatCannotBeConfirmed) {
  Receive(u":s 368 me #c :End of Channel Ban List");
  ASSERT_EQ(Requests().banListTimer, 1);
  std::size_t count = 1;
  // Return is tried first and must do nothing while no entry is selected; the Escape after it is
  // what closes the picker. If Return had ended the dialog, the script could not finish.
  Script().Do([&] { count = Entries().size(); }).Key(VK_RETURN).KeyDown(VK_ESCAPE);
  koniec_banlisty(tab, App().socket);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Shown().focusInput, 1);
}

TEST_F(BanListTest, BanRepliesOutsideARequestAreShown) {
  // Three replies fall outside a list request: two because another channel is pending, and the
  // third because a pending nick makes it a ban request.
  App().pendingChannel = u"#other";
  Receive(u":s 367 me #c *!*@a op 1");
  Receive(u":s 368 me #c :End of Channel Ban List");
  App().pendingChannel = u"#c";
  App().pendingNick = u"bob";
  Receive(u":s 367 me #c *!*@a op 1");
  EXPECT_EQ(StatusTexts().size(), 3u);
  EXPECT_TRUE(Bans().bans.empty());
  EXPECT_EQ(Requests().banListTimer, 0);
}

}  // namespace
}  // namespace handlertest

// The "Commands" drop-down and the user list's tap-and-hold menu: every
// item against the exact line that reaches a loopback server.
#include "commands/menu_commands.h"

#include <optional>
#include <string>

#include "display/context_menus.h"
#include "numerics_fixture.h"
#include "platform/menu.h"
#include "scrollback/color_edit_state.h"
#include "storage/special_lists.h"
#include "support/list_view_points.h"

void RegisterBuiltInMenus();

using namespace platform;

namespace handlertest {
namespace {

WNDPROC g_requestProc = nullptr;

// Answers UM_GETSOCKET with the socket in App(), so that code asking the main window gets the
// loopback connection. The remaining messages go on to the earlier procedure through
// CallWindowProc.
LRESULT SocketMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == UM_GETSOCKET) return App().socket;
  return CallWindowProc(g_requestProc, hwnd, msg, wParam, lParam);
}

// A prompt's answers: none (no prompt expected), one field, or two.
struct Answer {
  // Empty for a prompt with one field, where second holds the text; set for a prompt with two.
  std::optional<std::u16string> first;
  std::u16string second;
};

// Runs a menu choice from start to end: a script of input is queued, a message opens the menu, and
// the modal loops of the menu and its prompt use up the script while messages are pumped. The
// result is then read from what the server received.
class MenuCommandsTest : public PromptingTest {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    RegisterBuiltInMenus();
    ProvideMenuCommands();  // as the main window's creation does
    g_requestProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SocketMainProc)));
    Channel(u"#c", {u"@op", u"+bob", u"carol"});
    // TabCtrl_SetCurSel sends no selection notification, so ZmienZakladke is called to carry out
    // the change of tab.
    TabCtrl_SetCurSel(tab, Index(u"#c"));
    ZmienZakladke(tab);
    list = pobierz_hwndlisty(tab, u"#c");
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    DisplayMenuProcs() = DisplayMenus{};
    PromptingTest::TearDown();
  }

  // The screen point of a nick's entry in the list.
  POINT EntryPoint(std::u16string_view nick) {
    const int i = znajdz_na_liscie(tab, u"#c", nick);
    EXPECT_GE(i, 0);
    return support::ListItemCentre(list, i);
  }

  // Script steps that pick the n-th item (from 0) of an open menu and
  // answer the prompt it opens, if any.
  static void Choose(modaltest::ModalScript& s, int item, const std::optional<Answer>& answer) {
    s.Until([] { return IsMenuTracking(); });
    // The first Down selects item 0, so item n takes n + 1 presses: kOp is 6 and takes seven.
    // Without an answer the script ends with Return; with one it waits for the prompt, fills it in
    // and confirms it.
    for (int i = 0; i <= item; ++i) s.Key(VK_DOWN);
    s.KeyDown(VK_RETURN);
    if (!answer) return;
    s.Until([] { return GetActiveWindow() != nullptr && GetDlgItem(GetActiveWindow(), IDC_PROMPT_EDIT1); });
    // The answer is copied into the step, because the step runs later, after Choose has returned.
    s.Do([answer] {
      HWND dialog = GetActiveWindow();
      if (answer->first) SetDlgItemText(dialog, IDC_PROMPT_EDIT1, answer->first->c_str());
      SetDlgItemText(dialog, answer->first ? IDC_PROMPT_EDIT2 : IDC_PROMPT_EDIT1, answer->second.c_str());
    });
    s.KeyDown(VK_RETURN);
  }

  // A tap-and-hold on the nick's entry, as the list view reports it, and
  // the item chosen from the menu it opens.
  void HoldAndChoose(std::u16string_view nick, int item, const std::optional<Answer>& answer = std::nullopt) {
    const POINT at = EntryPoint(nick);
    // The script has to be complete before the message is posted, since the menu and the prompt
    // run inside PumpMessages and take their input from it. The nick is given as listed, mark
    // included, because EntryPoint looks up the entry.
    Choose(Script(), item, answer);
    SetFocus(list);
    PostMessage(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    PumpMessages();
    EXPECT_TRUE(script->Finished());
  }

  HWND list = nullptr;
};

// Items of the user list's menu, counted from 0.
enum UserMenuItem : int {
  // The values are positions in the menu and decide how often Down is pressed, so the order has to
  // match the menu's.
  kQuery = 0,
  kNotice,
  kWhois,
  kPing,
  kIgnore,
  kUnignore,
  kOp,
  kDeop,
  kVoice,
  kDevoice,
  kKick,
  kKickReason,
  kBan,
  kBanKick,
  kBanKickReason,
};

// A 311 reply carries nick, user name and host in that order. The ban is built from the host
// alone: host.example gives *!*@host.example.
constexpr char16_t kBobWhois[] = u":s 311 me bob bobuser host.example * :Bob Real";

struct UserCase {
  const char* name;
  std::u16string entry;  // the nick as the list shows it
  int item;
  std::optional<Answer> answer;
  std::u16string reply;  // what the server answers first ("" for nothing)
  std::string sent;      // every line the client sends
};

TEST_F(MenuCommandsTest, EachUserListItemSendsItsLine) {
  // The mark is taken off the nick before it is sent, so +bob becomes bob. An empty reason leaves
  // out the colon as well. A ban needs the host, so those rows start with a WHOIS and have a
  // reply.
  const UserCase cases[] = {
      {"notice", u"+bob", kNotice, Answer{{}, u"hello you"}, u"", "NOTICE bob :hello you\n"},
      {"whois", u"@op", kWhois, {}, u"", "WHOIS op\n"},
      {"op without the voice mark", u"+bob", kOp, {}, u"", "MODE #c +o bob\n"},
      {"deop without the op mark", u"@op", kDeop, {}, u"", "MODE #c -o op\n"},
      {"voice", u"carol", kVoice, {}, u"", "MODE #c +v carol\n"},
      {"devoice", u"+bob", kDevoice, {}, u"", "MODE #c -v bob\n"},
      {"kick has no reason", u"carol", kKick, {}, u"", "KICK #c carol\n"},
      {"kick with a reason", u"carol", kKickReason, Answer{{}, u"go away"}, u"", "KICK #c carol :go away\n"},
      {"kick with an empty reason", u"carol", kKickReason, Answer{{}, u""}, u"", "KICK #c carol\n"},
      {"ban", u"+bob", kBan, {}, kBobWhois, "WHOIS bob\nMODE #c +b *!*@host.example\n"},
      {"ban and kick",
       u"+bob",
       kBanKick,
       {},
       kBobWhois,
       "WHOIS bob\nMODE #c +b *!*@host.example\nKICK #c bob\n"},
      {"ban and kick with a reason", u"+bob", kBanKickReason, Answer{{}, u"flood"}, kBobWhois,
       "WHOIS bob\nMODE #c +b *!*@host.example\nKICK #c bob :flood\n"},
  };
  for (const UserCase& c : cases) {
    SCOPED_TRACE(c.name);
    HoldAndChoose(c.entry, c.item, c.answer);
    if (!c.reply.empty()) {
      // Choosing a ban sends only the WHOIS; MODE, and KICK where wanted, must wait for the reply.
      // Until then the nick and channel are kept in App().
      EXPECT_EQ(SentLines(1), "WHOIS bob\n");
      EXPECT_EQ(App().pendingNick, u"bob");
      EXPECT_EQ(App().pendingChannel, u"#c");
      Receive(c.reply);
      Receive(u":s 318 me bob :End of WHOIS list");
      // SentLines(1) above has already taken the WHOIS from the stream, so it is put back in front
      // for the comparison.
      EXPECT_EQ("WHOIS bob\n" + Sent(), c.sent);
      EXPECT_TRUE(App().pendingNick.empty());
      EXPECT_FALSE(Bans().kickAfterBan);
    } else {
      EXPECT_EQ(Sent(), c.sent);
    }
  }
}

// The menu is opened by the stylus itself here, not by a posted WM_CONTEXTMENU. The stylus goes
// down on carol, the item is chosen while it is still down, and it is lifted last.
TEST_F(MenuCommandsTest, ARealHoldOnAnEntryOpensTheMenuForThatEntry) {
  const POINT at = EntryPoint(u"carol");
  InputEvent down;
  down.kind = InputEvent::Kind::StylusDown;
  down.x = at.x;
  down.y = at.y;
  InputEvent up = down;
  up.kind = InputEvent::Kind::StylusUp;
  modaltest::ModalScript& s = Script();
  s.Add(down);
  Choose(s, kVoice, std::nullopt);
  s.Add(up);
  RunFor(3000);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(Sent(), "MODE #c +v carol\n");
}

// Cancels first in the prompts of three items and then in the menu itself. Sent() is read once at
// the end, so a line sent by one of the four would be found there.
TEST_F(MenuCommandsTest, ACancelledPromptOrMenuSendsNothing) {
  const POINT at = EntryPoint(u"carol");
  for (int item : {kNotice, kKickReason, kBanKickReason}) {
    modaltest::ModalScript& s = Script();
    s.Until([] { return IsMenuTracking(); });
    for (int i = 0; i <= item; ++i) s.Key(VK_DOWN);
    s.KeyDown(VK_RETURN);
    s.Until([] { return GetActiveWindow() != nullptr && GetDlgItem(GetActiveWindow(), IDC_PROMPT_EDIT1); });
    s.KeyDown(VK_ESCAPE);
    SetFocus(list);
    PostMessage(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
    PumpMessages();
    EXPECT_TRUE(script->Finished()) << item;
  }
  Script().Until([] { return IsMenuTracking(); }).KeyDown(VK_ESCAPE);
  PostMessage(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(at.x, at.y));
  PumpMessages();
  EXPECT_EQ(Sent(), "");
  EXPECT_FALSE(Bans().kickAfterBan);
  EXPECT_TRUE(App().pendingNick.empty());
}

// A kick for op is still waiting for its ban. The second choice sends its WHOIS but must not
// overwrite pendingKick.
TEST_F(MenuCommandsTest, AKickStillWaitingForItsBanKeepsItsLine) {
  Bans().kickAfterBan = true;
  Bans().pendingKick = u"KICK #c op :first";
  HoldAndChoose(u"+bob", kBanKickReason, Answer{{}, u"second"});
  EXPECT_EQ(SentLines(1), "WHOIS bob\n");
  EXPECT_EQ(Bans().pendingKick, u"KICK #c op :first");
}

// The list changes are local and send nothing to the server. After bob is removed op is still
// found, so only the named entry goes; -1 means that a nick isn't in the list.
TEST_F(MenuCommandsTest, IgnoreAndUnignoreChangeTheListAndSaySo) {
  HoldAndChoose(u"+bob", kIgnore);
  EXPECT_EQ(RegSpListSprawdz(u"bob", u"", u"ignore"), 0);
  HoldAndChoose(u"@op", kIgnore);
  HoldAndChoose(u"+bob", kUnignore);
  EXPECT_EQ(RegSpListSprawdz(u"bob", u"", u"ignore"), -1);
  EXPECT_EQ(RegSpListSprawdz(u"op", u"", u"ignore"), 0);
  const auto& lines = LinesOf(Index(u"#c"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, u"*** Added bob to ignore list");
  EXPECT_EQ(lines[1].text, u"*** Added op to ignore list");
  EXPECT_EQ(lines[2].text, u"*** Removed bob from ignore list");
  for (const ViewLine& l : lines) EXPECT_EQ(l.colour, Slot(COL_INFO2));
  EXPECT_EQ(Sent(), "");
}

TEST_F(MenuCommandsTest, QueryOpensATabAndPingGoesOutAsCtcp) {
  HoldAndChoose(u"+bob", kQuery);
  EXPECT_GE(Index(u"bob"), 1);
  EXPECT_EQ(Sent(), "");
  TabCtrl_SetCurSel(tab, Index(u"#c"));
  ZmienZakladke(tab);
  HoldAndChoose(u"@op", kPing);
  const std::string ping = SentLines(1);
  // What follows PING is left open, so only the start and the closing 0x01 with its line feed are
  // compared; rfind with position 0 tests for a prefix.
  EXPECT_EQ(ping.rfind("PRIVMSG op :\x01PING ", 0), 0u) << ping;
  EXPECT_EQ(ping.substr(ping.size() - 2), "\x01\n");
}

// A line feed ends a command in this protocol, so one inside a nick or a reason would start a
// second command. In the entry the two characters CR and LF become two spaces: evil, two spaces,
// QUIT :x, all in one MODE line.
TEST_F(MenuCommandsTest, ALineBreakInAnEntryOrAnAnswerNeverMakesASecondLine) {
  ASSERT_EQ(DodajDoListyOpt(tab, u"#c", u"evil\r\nQUIT :x"), 1);
  HoldAndChoose(u"evil\r\nQUIT :x", kOp);
  EXPECT_EQ(Sent(), "MODE #c +o evil  QUIT :x\n");
  HoldAndChoose(u"carol", kKickReason, Answer{{}, u"bye\nQUIT :now"});
  const std::string kick = Sent();
  EXPECT_EQ(kick.rfind("KICK #c carol :bye", 0), 0u) << kick;
  EXPECT_EQ(kick.find('\n'), kick.size() - 1) << kick;
  EXPECT_EQ(kick.find('\r'), std::string::npos) << kick;
}

TEST(NickOfEntryTest, OnlyOneLeadingMarkIsDropped) {
  EXPECT_EQ(NickOfEntry(u"@op"), u"op");
  EXPECT_EQ(NickOfEntry(u"+bob"), u"bob");
  EXPECT_EQ(NickOfEntry(u"carol"), u"carol");
  EXPECT_EQ(NickOfEntry(u"@+x"), u"+x");
  EXPECT_EQ(NickOfEntry(u""), u"");
}

// The "Commands" drop-down.

struct CommandCase {
  int id;
  Answer answer;
  std::string sent;
};

// partmsg supplies the reason for PART. QUIT has a typed answer here, so quitmsg is set but must
// not be used. The QUIT row comes last.
TEST_F(MenuCommandsTest, EachCommandsItemSendsItsLine) {
  SetText(kSettingsKey, u"partmsg", u"see you");
  SetText(kSettingsKey, u"quitmsg", u"gone");
  const CommandCase cases[] = {
      {40101, {{}, u"#new"}, "JOIN #new\n"},
      {40102, {{}, u"#c"}, "PART #c :see you\n"},
      {40103, {{}, u"#a,#b"}, "LIST #a,#b\n"},
      {40104, {{}, u"#a"}, "NAMES #a\n"},
      {40105, {{}, u"bob"}, "WHOIS bob\n"},
      {40106, {{}, u"bob"}, "WHOWAS bob\n"},
      {40107, {{}, u"#c"}, "WHO #c\n"},
      {40108, {{}, u"newnick"}, "NICK newnick\n"},
      {40110, {u"#c", u"a new topic"}, "TOPIC #c :a new topic\n"},
      {40111, {u"bob", u"#c"}, "INVITE bob #c\n"},
      {40112, {u"#c", u"bob"}, "KICK #c bob\n"},
      {40113, {u"bob", u"hello you"}, "NOTICE bob :hello you\n"},
      {40109, {{}, u"bye now"}, "QUIT :bye now\n"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.id);
    modaltest::ModalScript& s = Script();
    s.Do([&c] {
      HWND dialog = GetActiveWindow();
      if (c.answer.first) SetDlgItemText(dialog, IDC_PROMPT_EDIT1, c.answer.first->c_str());
      SetDlgItemText(dialog, c.answer.first ? IDC_PROMPT_EDIT2 : IDC_PROMPT_EDIT1, c.answer.second.c_str());
    });
    s.KeyDown(VK_RETURN);
    // The result is 1 for the quit that was sent and 0 for the other commands.
    EXPECT_EQ(ObslugaMenuCommands(tab, c.id, App().socket), c.id == 40109 ? 1 : 0);
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_FALSE(Prompts().answer.has_value());
    EXPECT_FALSE(Prompts().first.has_value());
  }
}

// Escape and an empty confirmation are different: the first returns 0 and sends nothing, the
// second returns 1 and takes the text from quitmsg.
TEST_F(MenuCommandsTest, QuitConfirmedEmptyUsesTheQuitMessageAndCancelledSendsNothing) {
  SetText(kSettingsKey, u"quitmsg", u"gone");
  Script().KeyDown(VK_ESCAPE);
  EXPECT_EQ(ObslugaMenuCommands(tab, 40109, App().socket), 0);
  EXPECT_EQ(Sent(), "");
  Script().KeyDown(VK_RETURN);
  EXPECT_EQ(ObslugaMenuCommands(tab, 40109, App().socket), 1);
  EXPECT_EQ(Sent(), "QUIT :gone\n");
}

// A socket of -1 stands for no connection. The refusal is written to the current tab, #c, and the
// result is 0 although the prompt was confirmed.
TEST_F(MenuCommandsTest, WithoutAConnectionTheMenuLineIsRefusedAndQuitYieldsNothing) {
  Script().Type(u"bye").KeyDown(VK_RETURN);
  EXPECT_EQ(ObslugaMenuCommands(tab, 40109, -1), 0);
  EXPECT_EQ(TextsOf(u"#c"), std::vector<std::u16string>{u"* /QUIT: not connected to server"});
}

TEST_F(MenuCommandsTest, AnAnswerWithALineBreakStaysOneLine) {
  Script()
      .Do([] { SetDlgItemText(GetActiveWindow(), IDC_PROMPT_EDIT1, u"#a\r\nQUIT :x"); })
      .KeyDown(VK_RETURN);
  ObslugaMenuCommands(tab, 40101, App().socket);
  const std::string join = Sent();
  EXPECT_EQ(join.rfind("JOIN #a", 0), 0u) << join;
  EXPECT_EQ(join.find('\n'), join.size() - 1) << join;
}

// The views' menus: a channel's, a query's and the status tab's.

class ViewMenuTest : public MenuCommandsTest {
 protected:
  bool RealViews() const override { return true; }

  // The item at top (from 0) of the view's menu, or the sub-th item of the
  // drop-down there; the prompt it opens answered.
  void HoldViewAndChoose(std::u16string_view tabName, int top, std::optional<int> sub,
                         const std::optional<Answer>& answer = std::nullopt) {
    const int i = Index(tabName);
    ASSERT_GE(i, 0);
    TabCtrl_SetCurSel(tab, i);
    ZmienZakladke(tab);
    HWND view = pobierz_hwndtxtbiez(tab, i);
    modaltest::ModalScript& s = Script();
    s.Until([] { return IsMenuTracking(); });
    for (int k = 0; k <= top; ++k) s.Key(VK_DOWN);
    if (sub) {
      // Top item 6 with sub item 3 takes seven Downs, Right, then three more. Right already
      // selects the first item of the drop-down, which is why this count stops one press earlier
      // than the outer one.
      s.Key(VK_RIGHT);
      for (int k = 0; k < *sub; ++k) s.Key(VK_DOWN);
    }
    s.KeyDown(VK_RETURN);
    if (answer) {
      s.Until([] { return GetActiveWindow() != nullptr && GetDlgItem(GetActiveWindow(), IDC_PROMPT_EDIT1); });
      s.Do([answer] { SetDlgItemText(GetActiveWindow(), IDC_PROMPT_EDIT1, answer->second.c_str()); });
      s.KeyDown(VK_RETURN);
    }
    SetFocus(view);
    PostMessage(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(60, 120));
    PumpMessages();
    EXPECT_TRUE(script->Finished());
  }
  // Reads the lines from the control's own state, and gives an empty result if there is none. The
  // walk stops before the tail node, so its text isn't included.
  std::vector<std::u16string> ViewTexts(std::u16string_view name) {
    std::vector<std::u16string> out;
    ColorEditState* st = ColorEdit_State(pobierz_hwndtxt(tab, name), u"test");
    if (!st) return out;
    for (const LineNode* n = st->lines.head; n && n != st->lines.tail; n = n->next) out.push_back(n->text);
    return out;
  }
};

struct ViewCase {
  const char* name;
  int top;
  std::optional<int> sub;
  std::optional<Answer> answer;
  std::string sent;
};

TEST_F(ViewMenuTest, EachChannelItemSendsItsLine) {
  SetText(kSettingsKey, u"partmsg", u"see you");
  // Position 9 is left out because it switches scrolling and sends nothing; another test covers
  // it. Items 0 to 7 open drop-downs, while 8 and 10 act directly.
  const ViewCase cases[] = {
      {"private on", 0, 0, {}, "MODE #c +p\n"},
      {"private off", 0, 1, {}, "MODE #c -p\n"},
      {"secret on", 1, 0, {}, "MODE #c +s\n"},
      {"secret off", 1, 1, {}, "MODE #c -s\n"},
      {"invite on", 2, 0, {}, "MODE #c +i\n"},
      {"invite off", 2, 1, {}, "MODE #c -i\n"},
      {"topic by ops", 3, 0, {}, "MODE #c +t\n"},
      {"topic by all", 3, 1, {}, "MODE #c -t\n"},
      {"topic shown", 3, 2, {}, "TOPIC #c\n"},
      {"topic changed", 3, 3, Answer{{}, u"a new one"}, "TOPIC #c :a new one\n"},
      {"no messages on", 4, 0, {}, "MODE #c +n\n"},
      {"no messages off", 4, 1, {}, "MODE #c -n\n"},
      {"moderated on", 5, 0, {}, "MODE #c +m\n"},
      {"moderated off", 5, 1, {}, "MODE #c -m\n"},
      {"no user limit", 6, 0, {}, "MODE #c -l\n"},
      {"limit 5", 6, 1, {}, "MODE #c +l 5\n"},
      {"limit 10", 6, 2, {}, "MODE #c +l 10\n"},
      {"limit 20", 6, 3, {}, "MODE #c +l 20\n"},
      {"limit 50", 6, 4, {}, "MODE #c +l 50\n"},
      {"limit 100", 6, 5, {}, "MODE #c +l 100\n"},
      {"key on", 7, 0, Answer{{}, u"sesame"}, "MODE #c +k sesame\n"},
      {"key off", 7, 1, {}, "MODE #c -k\n"},
      {"remove ban asks for the list", 8, {}, {}, "MODE #c +b\n"},
      {"close tab parts with the reason", 10, {}, {}, "PART #c :see you\n"},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    App().pendingNick = u"left over";
    HoldViewAndChoose(u"#c", c.top, c.sub, c.answer);
    EXPECT_EQ(Sent(), c.sent);
  }
  // The ban list is wanted, not a host; the tab waits for the server.
  EXPECT_EQ(App().pendingChannel, u"#c");
  EXPECT_GE(Index(u"#c"), 1);
}

TEST_F(ViewMenuTest, RemoveBanSetsUpTheBanListRequest) {
  App().pendingNick = u"old";
  HoldViewAndChoose(u"#c", 8, {});
  EXPECT_EQ(Sent(), "MODE #c +b\n");
  EXPECT_EQ(App().pendingChannel, u"#c");
  // The nick left from earlier must be cleared, as the request is for the channel's list and names
  // nobody.
  EXPECT_TRUE(App().pendingNick.empty());
}

TEST_F(ViewMenuTest, TheScrollItemsOfEveryMenuSwitchAutoScroll) {
  ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);
  struct Case {
    std::u16string tabName;
    int top;
  };
  // Off comes before on, so switching on is a real change and auto-scroll is on again after each
  // pass.
  for (const Case& c : {Case{u"#c", 9}, Case{u"bob", 5}, Case{u"", 1}}) {
    HoldViewAndChoose(c.tabName, c.top, 1);
    EXPECT_EQ(ColorEditGlobals().autoScroll, 0);
    HoldViewAndChoose(c.tabName, c.top, 0);
    EXPECT_EQ(ColorEditGlobals().autoScroll, 1);
  }
  EXPECT_EQ(Sent(), "");
}

// The items take the nick from the tab's name. Closing with item 6 removes the tab and sends
// nothing, unlike a channel, which sends PART and waits for the server.
TEST_F(ViewMenuTest, EachQueryItemActsOnTheQuerysNick) {
  ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);
  HoldViewAndChoose(u"bob", 0, {}, Answer{{}, u"psst"});
  EXPECT_EQ(Sent(), "NOTICE bob :psst\n");
  HoldViewAndChoose(u"bob", 1, {});
  EXPECT_EQ(Sent(), "WHOIS bob\n");
  HoldViewAndChoose(u"bob", 2, {});
  EXPECT_EQ(SentLines(1).rfind("PRIVMSG bob :\x01PING ", 0), 0u);
  HoldViewAndChoose(u"bob", 3, {});
  EXPECT_EQ(RegSpListSprawdz(u"bob", u"", u"ignore"), 0);
  HoldViewAndChoose(u"bob", 4, {});
  EXPECT_EQ(RegSpListSprawdz(u"bob", u"", u"ignore"), -1);
  const std::vector<std::u16string> texts = ViewTexts(u"bob");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], u"*** Added bob to ignore list");
  EXPECT_EQ(texts.back(), u"*** Removed bob from ignore list");
  HoldViewAndChoose(u"bob", 6, {});
  EXPECT_EQ(Index(u"bob"), -1);
  EXPECT_EQ(Sent(), "");
}

// AWAY with a text marks the user as away, and AWAY alone ends that. Only the first item opens a
// prompt.
TEST_F(ViewMenuTest, TheStatusMenuGoesAwayAndComesBack) {
  HoldViewAndChoose(u"", 0, 0, Answer{{}, u"out to lunch"});
  EXPECT_EQ(Sent(), "AWAY :out to lunch\n");
  HoldViewAndChoose(u"", 0, 1);
  EXPECT_EQ(Sent(), "AWAY\n");
}

}  // namespace
}  // namespace handlertest

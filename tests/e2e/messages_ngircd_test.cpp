// Talking through a real ngircd: channel and private messages, actions,
// notices and CTCP PING both ways, typed into the client's input line and
// sent by two scripted peers; checked on the wire as ngircd relays it and in
// the client's tabs.
#include <string>

#include "ngircd_client_fixture.h"

using namespace platform;

namespace {

using e2e::kClientPrefix;

const std::string kCtcp = "\x01";

class MessagesNgircdTest : public e2e::NgircdClientTest {
 protected:
  void SetUp() override {
    NgircdClientTest::SetUp();
    if (HasFatalFailure()) return;
    ClientJoins(u"#talk");
    Join(alice, "alice", "#talk");
    Join(bob, "bob", "#talk");
    ASSERT_TRUE(NicksAre(u"#talk", {u"alice", u"bob"}));
    ASSERT_EQ(TabCtrl_GetCurSel(tab), znajdz_zakladke(tab, u"#talk"));
  }

  // What the client sent, as a peer gets it from the server.
  static std::string FromClient(const std::string& rest) { return std::string(kClientPrefix) + " " + rest; }
  // The next line the peer gets from the client.
  static std::string FromClientLine(scripted::Peer& peer) { return peer.LineWith(FromClient("")); }

  scripted::Peer alice;
  scripted::Peer bob;
};

TEST_F(MessagesNgircdTest, ChannelMessagesActionsAndNoticesReachBothSides) {
  Typed(u"hello everyone");
  EXPECT_EQ(FromClientLine(alice), FromClient("PRIVMSG #talk :hello everyone"));
  EXPECT_EQ(FromClientLine(bob), FromClient("PRIVMSG #talk :hello everyone"));
  EXPECT_EQ(ColourOfLine(u"#talk", u"<zclient> hello everyone"), Slot(COL_NORMAL));

  alice.Send("PRIVMSG #talk :hi zclient\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"<alice> hi zclient"), Slot(COL_NORMAL)) << Dump(u"#talk");

  Typed(u"/me waves");
  EXPECT_EQ(FromClientLine(alice), FromClient("PRIVMSG #talk :" + kCtcp + "ACTION waves" + kCtcp));
  EXPECT_EQ(FromClientLine(bob), FromClient("PRIVMSG #talk :" + kCtcp + "ACTION waves" + kCtcp));
  EXPECT_EQ(ColourOfLine(u"#talk", u"* zclient waves"), Slot(COL_ACTION));

  bob.Send("PRIVMSG #talk :" + kCtcp + "ACTION dances" + kCtcp + "\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"* bob dances"), Slot(COL_ACTION)) << Dump(u"#talk");

  Typed(u"/notice #talk heads up");
  EXPECT_EQ(FromClientLine(alice), FromClient("NOTICE #talk :heads up"));
  EXPECT_EQ(FromClientLine(bob), FromClient("NOTICE #talk :heads up"));
  EXPECT_EQ(ColourOfLine(u"#talk", u"-> -#talk- heads up"), Slot(COL_NORMAL));
  Typed(u"/notice bob just for you");
  EXPECT_EQ(FromClientLine(bob), FromClient("NOTICE bob :just for you"));
  EXPECT_EQ(ColourOfLine(u"#talk", u"-> -bob- just for you"), Slot(COL_NORMAL));

  alice.Send("NOTICE #talk :channel notice\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"-alice:#talk- channel notice"), Slot(COL_NOTICE)) << Dump(u"#talk");
  // A private notice goes to the tab the user is looking at.
  bob.Send("NOTICE zclient :only you\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"-bob- only you"), Slot(COL_NOTICE)) << Dump(u"#talk");
  EXPECT_FALSE(StatusHas(u"only you"));
  EXPECT_EQ(znajdz_zakladke(tab, u"bob"), -1);  // notices open no tab
}

TEST_F(MessagesNgircdTest, AMessageWithAHighlightedWordIsShownInTheHighlightColour) {
  SetSetting(u"en_hlights", 1);
  SetText(kSettingsKey, u"hlights", u"tea ");
  alice.Send("PRIVMSG #talk :who wants TEA?\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"<alice> who wants TEA?"), Slot(COL_HLIGHT));
  alice.Send("PRIVMSG #talk :" + kCtcp + "ACTION makes tea" + kCtcp + "\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"* alice makes tea"), Slot(COL_HLIGHT));
  alice.Send("NOTICE #talk :tea is ready\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"-alice:#talk- tea is ready"), Slot(COL_NOTICE));
  bob.Send("PRIVMSG #talk :coffee for me\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"<bob> coffee for me"), Slot(COL_NORMAL));
}

TEST_F(MessagesNgircdTest, PrivateMessagesOpenAQueryTabAndRepliesGoBack) {
  const int talk = TabCtrl_GetCurSel(tab);
  bob.Send("PRIVMSG zclient :psst, a word?\r\n");
  EXPECT_EQ(ColourOfLine(u"bob", u"<bob> psst, a word?"), Slot(COL_NORMAL)) << Dump(u"");
  EXPECT_EQ(TabCtrl_GetCurSel(tab), talk);  // opened, not selected
  EXPECT_FALSE(Has(u"#talk", u"psst"));

  Select(znajdz_zakladke(tab, u"bob"));
  Typed(u"sure, what?");
  EXPECT_EQ(FromClientLine(bob), FromClient("PRIVMSG bob :sure, what?"));
  EXPECT_EQ(ColourOfLine(u"bob", u"<zclient> sure, what?"), Slot(COL_NORMAL));

  // To a nick without a tab: sent, echoed in the current tab.
  Typed(u"/msg alice see you later");
  EXPECT_EQ(FromClientLine(alice), FromClient("PRIVMSG alice :see you later"));
  EXPECT_EQ(ColourOfLine(u"bob", u"-> *alice* see you later"), Slot(COL_NORMAL)) << Dump(u"bob");
  EXPECT_EQ(znajdz_zakladke(tab, u"alice"), -1);

  // To a nick with a tab: echoed there.
  Select(talk);
  Typed(u"/msg bob one more thing");
  EXPECT_EQ(FromClientLine(bob), FromClient("PRIVMSG bob :one more thing"));
  EXPECT_EQ(ColourOfLine(u"bob", u"<zclient> one more thing"), Slot(COL_NORMAL)) << Dump(u"bob");

  // A private action opens its sender's query too.
  alice.Send("PRIVMSG zclient :" + kCtcp + "ACTION smiles" + kCtcp + "\r\n");
  EXPECT_EQ(ColourOfLine(u"alice", u"* alice smiles"), Slot(COL_ACTION)) << Dump(u"");
  Select(znajdz_zakladke(tab, u"alice"));
  Typed(u"/me smiles back");
  EXPECT_EQ(FromClientLine(alice), FromClient("PRIVMSG alice :" + kCtcp + "ACTION smiles back" + kCtcp));
  EXPECT_EQ(ColourOfLine(u"alice", u"* zclient smiles back"), Slot(COL_ACTION));
}

TEST_F(MessagesNgircdTest, APeersPingIsAnsweredWithItsOwnArgument) {
  alice.Send("PRIVMSG zclient :" + kCtcp + "PING 1234567890" + kCtcp + "\r\n");
  EXPECT_EQ(ColourOfLine(u"", u"[alice PING]"), Slot(COL_PING)) << Dump(u"");
  EXPECT_EQ(FromClientLine(alice), FromClient("NOTICE alice :" + kCtcp + "PING 1234567890" + kCtcp));

  bob.Send("PRIVMSG #talk :" + kCtcp + "PING 42 extra" + kCtcp + "\r\n");
  EXPECT_EQ(ColourOfLine(u"#talk", u"[bob:#talk PING]"), Slot(COL_PING)) << Dump(u"#talk");
  EXPECT_EQ(FromClientLine(bob), FromClient("NOTICE bob :" + kCtcp + "PING 42 extra" + kCtcp));
  // Other CTCP requests get no answer.
  alice.Send("PRIVMSG zclient :" + kCtcp + "VERSION" + kCtcp + "\r\n");
  alice.Send("PRIVMSG zclient :" + kCtcp + "TIME now" + kCtcp + "\r\n");
  PumpFor(300);
  // The answer went to the pinger alone: nothing from the client before alice's own PONG.
  alice.Send("PING :mark\r\n");
  std::string line;
  int fromClient = 0;
  while ((line = alice.ReadLine(5000)).find(" PONG ") == std::string::npos && !line.empty())
    fromClient += line.rfind(kClientPrefix, 0) == 0;
  EXPECT_NE(line, "");
  EXPECT_EQ(fromClient, 0);
}

TEST_F(MessagesNgircdTest, APastedLineBreakNeverStartsASecondCommand) {
  Typed(u"one\r\nJOIN #evil\nPART #talk");
  const std::string sent = FromClientLine(alice);
  EXPECT_EQ(sent.rfind(FromClient("PRIVMSG #talk :one"), 0), 0u) << sent;
  EXPECT_EQ(sent.find_first_of("\r\n"), std::string::npos);
  Typed(u"after");
  EXPECT_EQ(FromClientLine(alice), FromClient("PRIVMSG #talk :after"));
  // Still in #talk and never in #evil, as the server sees it.
  alice.Send("WHOIS zclient\r\n");
  const std::string channels = alice.LineWith(" 319 ");
  EXPECT_NE(channels.find("#talk"), std::string::npos) << channels;
  EXPECT_EQ(channels.find("#evil"), std::string::npos) << channels;
  PumpFor(200);
  EXPECT_EQ(znajdz_zakladke(tab, u"#evil"), -1);
}

TEST_F(MessagesNgircdTest, TheClientsPingIsAnsweredAndItsRoundTripShown) {
  const long long before = czas_unix();
  Typed(u"/ping bob");
  const std::string request = FromClientLine(bob);
  const long long after = czas_unix();
  const std::string head = FromClient("PRIVMSG bob :" + kCtcp + "PING ");
  ASSERT_EQ(request.rfind(head, 0), 0u) << request;
  ASSERT_EQ(request.back(), '\x01') << request;
  const std::string stamp = request.substr(head.size(), request.size() - head.size() - 1);
  ASSERT_FALSE(stamp.empty());
  ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  EXPECT_GE(std::stoll(stamp), before);
  EXPECT_LE(std::stoll(stamp), after);
  EXPECT_EQ(ColourOfLine(u"#talk", u"-> [bob] PING"), Slot(COL_PING)) << Dump(u"#talk");

  // bob answers as clients do: the request's text back in a notice.
  bob.Send("NOTICE zclient :" + kCtcp + "PING " + stamp + kCtcp + "\r\n");
  ASSERT_TRUE(PumpUntil([&] { return StatusHas(u"[bob PING reply]: "); })) << Dump(u"");
  const long long end = czas_unix();
  bool inRange = false;
  for (long long s = 0; s <= end - before; ++s) {
    const std::u16string line = u"[bob PING reply]: " + FromUtf8(std::to_string(s)) + u"secs";
    for (const ViewLine& l : ViewLinesOf(u""))
      inRange = inRange || (l.text == line && l.colour == Slot(COL_PING));
  }
  EXPECT_TRUE(inRange) << Dump(u"");
  EXPECT_FALSE(Has(u"#talk", u"PING reply"));
}

}  // namespace

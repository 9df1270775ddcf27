// The sender read from a prefix (the user-host cases of the public IRC
// parser tests and their neighbours), and the CTCP PING answers: a bare
// request answered bare, none longer than one line.
#include "handlers_fixture.h"
#include "protocol/sender.h"

using namespace platform;

namespace handlertest {
namespace {

// One prefix and the three parts expected from it; a part the prefix lacks is expected as an empty
// string, not as a failure.
struct PrefixCase {
  std::u16string source;
  std::u16string nick;
  std::u16string user;
  std::u16string host;
};

// The first '!' or '@' ends the nick. Once an '@' has been passed the rest is host, so in
// "nick@host!ext" the '!' stays in the host and the user is empty. Colour and format codes in a
// host are kept as they came. The literals are split after an escape because a hex escape takes
// every hex digit that follows: \x03 and 5 in one literal would be read as \x035.
const PrefixCase kPrefixes[] = {
    {u"coolguy!ag@127.0.0.1", u"coolguy", u"ag", u"127.0.0.1"},
    {u"coolguy!~ag@localhost", u"coolguy", u"~ag", u"localhost"},
    {u"coolguy@127.0.0.1", u"coolguy", u"", u"127.0.0.1"},
    {u"coolguy!ag", u"coolguy", u"ag", u""},
    {u"coolguy!ag@net\x03"
     u"5w\x03ork.admin",
     u"coolguy", u"ag",
     u"net\x03"
     u"5w\x03ork.admin"},
    {u"coolguy!~ag@n\x02"
     u"et\x03"
     u"05w\x0F"
     u"ork.admin",
     u"coolguy", u"~ag",
     u"n\x02"
     u"et\x03"
     u"05w\x0F"
     u"ork.admin"},
    {u"coolguy", u"coolguy", u"", u""},
    {u"irc.example.net", u"irc.example.net", u"", u""},
    {u"nick!user@host!ext", u"nick", u"user", u"host!ext"},
    {u"nick@host!ext", u"nick", u"", u"host!ext"},
    {u"nick!", u"nick", u"", u""},
    {u"nick@", u"nick", u"", u""},
    {u"!user@host", u"", u"user", u"host"},
    {u"@host", u"", u"", u"host"},
};

TEST(SenderTest, PrefixesGiveNickUserAndHost) {
  for (const PrefixCase& c : kPrefixes) {
    SCOPED_TRACE(ToUtf8(c.source));
    // The count returned here goes back to usun_odpowiedz at the end of the pass, and the sender
    // is read between the two calls.
    const int count = tworz_odpowiedz(u":" + c.source + u" PRIVMSG #c :hi");
    const Sender sender = CurrentSender();
    EXPECT_EQ(sender.nick, c.nick);
    std::u16string user;
    // The user comes back through the first argument and the host as the result, so user may be
    // compared only after this call.
    const std::u16string host(podziel_adres(user, sender.address));
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(host, c.host);
    usun_odpowiedz(count);
  }
}

class SenderHandlerTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    // The base set-up has to run first; the channel then gives the messages to #c a place to
    // appear.
    Channel(u"#c", {u"me", u"bob"});
  }
};

// With no user in the prefix, the address shown after a join is "@example.org", with nothing
// before the '@'. The channel message shows the nick alone, although show_adr is on.
TEST_F(SenderHandlerTest, ANickAtHostPrefixShowsTheNickAndItsHost) {
  SetSetting(u"show_adr", 1);
  Receive(u":bob@example.org PRIVMSG #c :hello");
  Receive(u":carl@example.org JOIN :#c");
  EXPECT_EQ(TextsOf(u"#c"),
            (std::vector<std::u16string>{u"<bob> hello", u"*** carl (@example.org) has joined #c"}));
}

// The answer has no blank after PING when the request had no argument. A request sent to the
// channel in lower case is still answered to bob himself, in upper case, and is shown in the
// channel instead of the status window.
TEST_F(SenderHandlerTest, ABarePingIsAnsweredBare) {
  Receive(u":bob!b@h PRIVMSG me :\x01PING\x01");
  EXPECT_EQ(SentLines(1), "NOTICE bob :\x01PING\x01\n");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"[bob PING]"});
  EXPECT_EQ(NewSamples(), SamplesOf(u"ping"));
  Receive(u":bob@h PRIVMSG #c :\x01ping\x01");
  EXPECT_EQ(SentLines(1), "NOTICE bob :\x01PING\x01\n");
  EXPECT_EQ(TextsOf(u"#c"), std::vector<std::u16string>{u"[bob:#c PING]"});
}

TEST_F(SenderHandlerTest, ABarePingReplyOrABareWordOtherThanPingDoesNothing) {
  // A NOTICE is a reply, and answering it could set two clients answering each other. PINGS and
  // PIN show that the whole word must match, not just its beginning.
  for (const char16_t* line : {u":bob!b@h NOTICE me :\x01PING\x01", u":bob!b@h PRIVMSG me :\x01PINGS\x01",
                               u":bob!b@h PRIVMSG me :\x01PIN\x01",
                               u":bob!b@h PRIVMSG me :\x01"
                               u"ACTION\x01"}) {
    Receive(line);
  }
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(NewSamples(), 0u);
  EXPECT_EQ(Sent(), "");
}

TEST_F(SenderHandlerTest, APingWhoseAnswerWouldPassTheLineLimitIsIgnored) {
  // "NOTICE bob :" + "\x01PING " + argument + "\x01", and CR LF: 512 bytes at most.
  const std::size_t fixed = std::string("NOTICE bob :\x01PING \x01").size() + 2;
  struct Case {
    const char* what;
    std::u16string argument;
    bool answered;
  };
  // The fixed part is 19 bytes plus 2 for CR LF, 21 in all, which leaves 491 for the argument. 491
  // sevens fit and 492 do not. With two-byte characters 491 / 2 gives 245, or 511 bytes in total;
  // 246 of them make 513.
  const Case cases[] = {
      {"exactly the limit", std::u16string(512 - fixed, u'7'), true},
      {"one byte over", std::u16string(512 - fixed + 1, u'7'), false},
      {"1,900 characters", std::u16string(1900, u'7'), false},
      // Counted in bytes: 2 each.
      {"two-byte characters under the limit", std::u16string((512 - fixed) / 2, u'ż'), true},
      {"two-byte characters over it", std::u16string((512 - fixed) / 2 + 1, u'ż'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the display record so that a case does not see the texts of the one before.
    Shown() = DisplayLog{};
    Receive(u":bob!b@h PRIVMSG me :\x01PING " + c.argument + u"\x01");
    if (c.answered) {
      const std::string sent = SentLines(1);
      EXPECT_EQ(sent, "NOTICE bob :\x01PING " + ToUtf8(c.argument) + "\x01\n");
      // The captured line ends in LF alone, hence the one byte added.
      EXPECT_LE(sent.size() + 1, 512u);  // with the CR the server may count
      EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"[bob PING]"});
      EXPECT_EQ(NewSamples(), SamplesOf(u"ping"));
    } else {
      EXPECT_EQ(Sent(), "");
      EXPECT_TRUE(StatusTexts().empty());
      EXPECT_EQ(NewSamples(), 0u);
    }
  }
}

}  // namespace
}  // namespace handlertest

// Slash commands and the input line: the exact IRC line each sends, the
// echo it shows, and the refusals.
#include "commands/commands.h"

#include "display/inputbox.h"
#include "handlers_fixture.h"
#include "platform/timefn.h"

using namespace platform;

namespace handlertest {
namespace {

// Each test starts with a tab for #c, where the user is "me", and a query tab for bob, so commands
// have a channel, an open query and, for ann, a nick without a tab. The reason texts set here show
// up again in the expected part and quit lines.
class CommandTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#c", {u"me"});
    // The index must be at least 2 because bob comes after the tab of #c and the one before it.
    // The query test relies on the same count when it expects the next tab at 3 or more.
    ASSERT_GE(dodaj_zakladke(tab, u"bob"), 2);
    SetText(kSettingsKey, u"partmsg", u"so long");
    SetText(kSettingsKey, u"quitmsg", u"gone");
    // This flag outlives a single test and /ison sets it, so it is cleared both before and after.
    ManualIson() = false;
  }
  void TearDown() override {
    // The ping test replaces the wall clock. Passing an empty value here takes that replacement
    // out again before the next test asks for the time.
    SetWallClockForTests({});
    ManualIson() = false;
    HandlerTest::TearDown();
  }
  // Runs a command line as if typed in the named tab.
  int Run(const std::u16string& line, std::u16string_view in = u"#c") {
    Select(Index(in));
    return ParsujKomende(tab, line, pobierz_nazwebiez(tab), App().socket);
  }
};

struct SendCase {
  const char* name;
  std::u16string line;
  std::string sent;  // "" : nothing
  int result;
};

// The command word goes out as typed, so /JOIN stays JOIN, while /msg, /query and /me become
// PRIVMSG. The stored part reason is added when a channel is given and nothing follows it: "/part
// #a" gets ":so long", "/part" gets nothing, and the blank at the end of "/part #a " counts as an
// empty typed reason. In the /me row the literal is split after \x01, since the A and C of ACTION
// are hex digits and would be read into the escape.
const SendCase kSends[] = {
    {"Join", u"/join #a,#b key", "join #a,#b key\n", 0},
    {"JoinOtherCase", u"/JOIN #a", "JOIN #a\n", 0},
    {"List", u"/list", "list\n", 0},
    {"Names", u"/names #a", "names #a\n", 0},
    {"Whois", u"/whois bob", "whois bob\n", 0},
    {"Whowas", u"/whowas bob", "whowas bob\n", 0},
    {"Who", u"/who #a", "who #a\n", 0},
    {"Nick", u"/nick newme", "nick newme\n", 0},
    {"Invite", u"/invite bob #a", "invite bob #a\n", 0},
    {"Mode", u"/mode #a +o bob", "mode #a +o bob\n", 0},
    {"PartWithPartmsg", u"/part #a", "part #a :so long\n", 0},
    {"PartWithTypedReason", u"/part #a see you all", "part #a :see you all\n", 0},
    {"PartAlone", u"/part", "part\n", 0},
    {"PartWithTrailingBlank", u"/part #a ", "part #a :\n", 0},
    {"QuitWithQuitmsg", u"/quit", "quit :gone\n", 1},
    {"QuitWithTypedReason", u"/quit bye now", "quit :bye now\n", 1},
    {"Topic", u"/topic #a new topic", "topic #a :new topic\n", 0},
    {"TopicAsked", u"/topic #a", "topic #a\n", 0},
    {"TopicKeepsBlankRuns", u"/topic   #a   two  words", "topic   #a   :two  words\n", 0},
    {"Kick", u"/kick #a bob go away", "kick #a bob :go away\n", 0},
    {"KickWithoutReason", u"/kick #a bob", "kick #a bob\n", 0},
    {"Away", u"/away out for lunch", "away :out for lunch\n", 0},
    {"Back", u"/away", "away\n", 0},
    {"Ison", u"/ison ann bob", "ison :ann bob\n", 0},
    {"Notice", u"/notice bob hi there", "notice bob :hi there\n", 0},
    {"Msg", u"/msg bob hi there", "PRIVMSG bob :hi there\n", 0},
    {"MsgOtherCase", u"/MSG ann :)", "PRIVMSG ann ::)\n", 0},
    {"Query", u"/query ann hello", "PRIVMSG ann :hello\n", 0},
    {"QueryWithoutText", u"/query ann", "", 0},
    {"QueryToChannel", u"/query #a hello", "PRIVMSG #a :hello\n", 0},
    {"Me", u"/me waves",
     "PRIVMSG #c :\x01"
     "ACTION waves\x01\n",
     0},
    {"Unknown", u"/frobnicate all", "", 0},
    {"NotACommand", u"/", "", 0},
};

class SendTest : public CommandTest, public ::testing::WithParamInterface<SendCase> {};

// After the expected line has been taken, the last check looks for leftovers, so a command that
// sends its line twice or adds another one fails too.
TEST_P(SendTest, SendsExactlyItsLine) {
  EXPECT_EQ(Run(GetParam().line), GetParam().result);
  if (GetParam().sent.empty())
    EXPECT_EQ(Sent(), "");
  else
    EXPECT_EQ(SentLines(1), GetParam().sent);
  EXPECT_EQ(Sent(50), "");
}

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// which is why the cases carry a name of their own instead of using the command line.
INSTANTIATE_TEST_SUITE_P(Commands, SendTest, ::testing::ValuesIn(kSends),
                         [](const auto& p) { return std::string(p.param.name); });

// With an empty setting the colon is left out as well: "part #a", not "part #a :". The quit still
// counts as sent and returns 1.
TEST_F(CommandTest, EmptyReasonsAddNothing) {
  SetText(kSettingsKey, u"partmsg", u"");
  SetText(kSettingsKey, u"quitmsg", u"");
  Run(u"/part #a");
  EXPECT_EQ(Run(u"/quit"), 1);
  EXPECT_EQ(SentLines(2), "part #a\nquit\n");
}

struct MissingCase {
  const char* name;
  std::u16string line;
};

// Blanks do not count as a parameter, so "/notice  " and "/me   " are refused like the bare words.
// /msg needs a text after the nick, whereas "/query ann" is valid and therefore absent here.
const MissingCase kMissing[] = {
    {"NoticeAlone", u"/notice"}, {"NoticeWithoutText", u"/notice bob"}, {"NoticeBlankTarget", u"/notice  "},
    {"MsgAlone", u"/msg"},       {"MsgWithoutText", u"/msg bob"},       {"QueryAlone", u"/query"},
    {"MeAlone", u"/me"},         {"MeOnlyBlanks", u"/me   "},           {"PingAlone", u"/ping"},
};

class MissingTest : public CommandTest, public ::testing::WithParamInterface<MissingCase> {};

// The refusal names the command word with its slash. For "/notice bob" the text up to the first
// blank is "/notice"; for "/me" find() gives npos and substr() keeps the whole line.
TEST_P(MissingTest, ShowsTheInsufficientParametersLineAndSendsNothing) {
  Run(GetParam().line, u"bob");
  const std::u16string word = GetParam().line.substr(0, GetParam().line.find(u' '));
  const ViewLine line = OnlyLine(u"bob");
  EXPECT_EQ(line.text, u"* " + word + u": insufficient parameters");
  EXPECT_EQ(line.colour, kCommandErrorColour);
  EXPECT_EQ(Sent(), "");
}

INSTANTIATE_TEST_SUITE_P(Commands, MissingTest, ::testing::ValuesIn(kMissing),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CommandTest, InsufficientParametersInTheStatusTabGoThere) {
  Run(u"/msg", u"");
  EXPECT_EQ(OnlyLine(u"").text, u"* /msg: insufficient parameters");
}

// The connection is checked before the command is looked up, so even /nonsense gets this line. The
// word keeps its typed case, and /QUIT returns 0 because no quit went out, which keeps the caller
// from treating it as one.
TEST_F(CommandTest, NotConnectedEveryCommandShowsItsLineAndSendsNothing) {
  Select(Index(u"#c"));
  for (const char16_t* line : {u"/join #a", u"/QUIT bye", u"/msg bob hi", u"/nonsense"}) {
    EXPECT_EQ(ParsujKomende(tab, line, u"#c", -1), 0);
  }
  EXPECT_EQ(TextsOf(u"#c"),
            (std::vector<std::u16string>{
                u"* /join: not connected to server", u"* /QUIT: not connected to server",
                u"* /msg: not connected to server", u"* /nonsense: not connected to server"}));
  EXPECT_EQ(LinesOf(Index(u"#c"))[0].colour, kCommandErrorColour);
  EXPECT_EQ(Sent(), "");
}

// The slot is an index into the colour table, turned into a colour by Slot() when the test
// compares.
struct EchoCase {
  const char* name;
  std::u16string line;
  std::u16string tab;  // the echo's tab
  std::u16string text;
  int slot;
};

// Tab names match without regard to case, so a message to BOB lands in bob's tab as "<me> hi".
// Without a tab for the nick the echo goes to the current tab and has to name the target, as in
// "-> *ann* hi". /me drops the blanks before its text but keeps the run inside it, and /ping
// ignores what follows the nick.
const EchoCase kEchoes[] = {
    {"NoticeInCurrentTab", u"/notice ann psst", u"#c", u"-> -ann- psst", COL_NORMAL},
    {"MsgToATab", u"/msg BOB hi", u"BOB", u"<me> hi", COL_NORMAL},
    {"MsgWithoutTab", u"/msg ann hi", u"#c", u"-> *ann* hi", COL_NORMAL},
    {"Me", u"/me  waves  twice", u"#c", u"* me waves  twice", COL_ACTION},
    {"Ping", u"/ping ann ignored words", u"#c", u"-> [ann] PING", COL_PING},
};

class EchoTest : public CommandTest, public ::testing::WithParamInterface<EchoCase> {};

// The count over all tabs catches an echo that appears a second time in some other tab.
TEST_P(EchoTest, EchoesIntoItsTab) {
  Run(GetParam().line);
  const ViewLine line = OnlyLine(GetParam().tab);
  EXPECT_EQ(line.text, GetParam().text);
  EXPECT_EQ(line.colour, Slot(GetParam().slot));
  EXPECT_EQ(AllLines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, EchoTest, ::testing::ValuesIn(kEchoes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CommandTest, IsonMarksTheReplyAsAskedFor) {
  Run(u"/ison ann");
  EXPECT_TRUE(ManualIson());
}

// Both # and & mark a channel. A query to one sends its text but opens no tab and leaves the
// selection where Run() put it.
TEST_F(CommandTest, QueryOpensATabForANickButNotForAChannel) {
  Run(u"/query ann");
  EXPECT_GE(Index(u"ann"), 3);
  Run(u"/query #x hi");
  Run(u"/query &y hi");
  EXPECT_EQ(Index(u"#x"), -1);
  EXPECT_EQ(Index(u"&y"), -1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), Index(u"#c"));
}

TEST_F(CommandTest, MeInTheStatusTabIsRefused) {
  Run(u"/me waves", u"");
  const ViewLine line = OnlyLine(u"");
  EXPECT_EQ(line.text, u"* /me: can't use /me in this window");
  EXPECT_EQ(line.colour, kCommandErrorColour);
  EXPECT_EQ(Sent(), "");
}

// The clock delivers milliseconds and the ping carries whole seconds, cut off and not rounded:
// 1700000123999 must give 1700000123, where rounding would give 1700000124.
TEST_F(CommandTest, PingCarriesTheCurrentUnixTime) {
  SetWallClockForTests([] { return std::int64_t{1700000123} * 1000 + 999; });
  Run(u"/ping ann");
  EXPECT_EQ(SentLines(1), "PRIVMSG ann :\x01PING 1700000123\x01\n");
}

// The year 2000 is a leap year although it ends a century: 10957 days up to 1 January plus 31 and
// 29 make 11017, times 86400 is 951868800. The last value is one past the largest signed 32-bit
// number, so the result has to be wider than that.
TEST(UnixTimeTest, CountsGregorianDaysFrom1970) {
  EXPECT_EQ(UnixSeconds(1970, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(UnixSeconds(2000, 3, 1, 0, 0, 0), 951868800);
  EXPECT_EQ(UnixSeconds(2024, 2, 29, 23, 59, 59), 1709251199);
  EXPECT_EQ(UnixSeconds(2038, 1, 19, 3, 14, 8), 2147483648LL);
}

// The system time is read on both sides because a second may pass between the calls; comparing
// with a single reading would fail now and then.
TEST(UnixTimeTest, EqualsTheSystemsUnixTime) {
  const long long before = static_cast<long long>(std::time(nullptr));
  const long long now = czas_unix();
  const long long after = static_cast<long long>(std::time(nullptr));
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

struct TrailingCase {
  std::u16string line;
  int n;
  std::u16string out;
};

// The slash is dropped and the colon put in after the given blank run, so a line that gets its
// colon keeps its length. With n = 2, "/topic #a new topic" gets it before "new". A run at the
// very end counts, as in "/part #a ", while a line with too few runs, or n = 0, just loses the
// slash.
TEST(TrailingLineTest, PutsTheColonAfterTheNthBlankRun) {
  const TrailingCase cases[] = {
      {u"/topic #a new topic", 2, u"topic #a :new topic"},
      {u"/kick #a bob go away", 3, u"kick #a bob :go away"},
      {u"/part #a ", 2, u"part #a :"},
      {u"/part #a", 2, u"part #a"},
      {u"/away  back  soon", 1, u"away  :back  soon"},
      {u"/join #a b", 0, u"join #a b"},
  };
  for (const TrailingCase& c : cases) {
    EXPECT_EQ(TrailingLine(c.line, c.n), c.out) << std::string(c.line.begin(), c.line.end());
    if (c.out.find(u':') != std::u16string::npos) {
      EXPECT_EQ(c.out.size(), c.line.size());
    }
  }
}

// These tests drive the real input control: input is the combo box that holds the history, edit is
// its field where the text is typed.
class InputLineTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    input = tworz_okno_input(main);
    ASSERT_NE(input, nullptr);
    edit = GetDlgItem(input, ID_INPUTEDIT);
    ASSERT_NE(edit, nullptr);
  }
  // The default is -2 because -1 already means "not connected" and must stay available as an
  // argument.
  int Enter(const std::u16string& text, std::u16string_view in = u"#c", int socket = -2) {
    Select(Index(in));
    SetWindowText(edit, text.c_str());
    return parsuj(edit, socket == -2 ? App().socket : socket, tab);
  }
  std::vector<std::u16string> History() {
    std::vector<std::u16string> out;
    const auto n = SendMessage(input, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
      char16_t text[300] = {};
      SendMessage(input, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  HWND input = nullptr;
  HWND edit = nullptr;
};

// Blanks at the end are cut before the text is used, so the sent line, the echo and the history
// agree. The field is empty afterwards, ready for the next line.
TEST_F(InputLineTest, PlainTextGoesToTheCurrentConversationWithItsEcho) {
  EXPECT_EQ(Enter(u"hello all   "), 0);
  EXPECT_EQ(SentLines(1), "PRIVMSG #c :hello all\n");
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, u"<me> hello all");
  EXPECT_EQ(line.colour, Slot(COL_NORMAL));
  EXPECT_EQ(GetWindowTextLength(edit), 0);
  EXPECT_EQ(History(), std::vector<std::u16string>{u"hello all"});
}

// Trimming leaves nothing, yet the message still goes out and enters the history. A field that was
// empty from the start does neither.
TEST_F(InputLineTest, BlanksOnlyAreSentAsAnEmptyMessage) {
  Enter(u"   ", u"bob");
  EXPECT_EQ(SentLines(1), "PRIVMSG bob :\n");
  EXPECT_EQ(OnlyLine(u"bob").text, u"<me> ");
  EXPECT_EQ(History(), std::vector<std::u16string>{u""});
}

// The height of the dropped list of a combo box holding many lines.
int DroppedHeightWithManyLines(HWND combo) {
  // Forty lines are more than the list can show, so its height comes from the room it was given
  // and not from the number of entries.
  for (int i = 0; i < 40; ++i) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"line"));
  RECT r;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r.bottom - r.top;
}

// A control that never took a line serves as the measure. Two lines are entered to show that the
// room is added once: a second growth would bring the difference to about 200 and break the upper
// bound. With rows of 16 pixels the difference must lie between 68 and 116.
TEST_F(InputLineTest, TheFirstLineGivesTheHistoryRoomToDropDown) {
  RECT before;
  GetWindowRect(input, &before);
  HWND fresh = tworz_okno_input(main);
  const int freshHeight = DroppedHeightWithManyLines(fresh);
  Enter(u"one");
  Enter(u"two");
  RECT field;
  GetWindowRect(input, &field);
  EXPECT_EQ(field.top, before.top);
  EXPECT_EQ(field.left, before.left);
  EXPECT_EQ(field.right, before.right);
  const int grown = DroppedHeightWithManyLines(input) - freshHeight;
  const int row = static_cast<int>(SendMessage(input, CB_GETITEMHEIGHT, 0, 0));
  // Whole rows of the list fill the 100 pixels more it was given, once
  // (both heights are rounded down to rows).
  EXPECT_GT(grown, 100 - 2 * row);
  EXPECT_LT(grown, 100 + row);
}

TEST_F(InputLineTest, AnEmptyFieldDoesNothing) {
  EXPECT_EQ(Enter(u""), 0);
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(Sent(), "");
}

// Plain text has its own refusals, marked with three stars and without a command word, unlike
// those of the slash commands.
TEST_F(InputLineTest, TextInTheStatusTabOrWithoutConnectionIsRefused) {
  Enter(u"hi", u"");
  EXPECT_EQ(OnlyLine(u"").text, u"*** You're not on a channel");
  Enter(u"hi", u"#c", -1);
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, u"*** Not connected to server");
  EXPECT_EQ(line.colour, kCommandErrorColour);
  EXPECT_EQ(Sent(), "");
}

// The result tells the caller that a quit is on its way. Without a connection nothing was sent, so
// the same text gives 0.
TEST_F(InputLineTest, ASentQuitIsTheResult) {
  EXPECT_EQ(Enter(u"/quit"), 1);
  EXPECT_EQ(SentLines(1), "quit :gone\n");
  EXPECT_EQ(Enter(u"/quit", u"#c", -1), 0);
}

// A line break ends an IRC command, so text after one would run as a command of its own. The input
// field loses the break characters, which joins "hi" and "QUIT".
TEST_F(InputLineTest, PastedLineBreaksNeverStartASecondLine) {
  Enter(u"hi\r\nQUIT :pwned");
  EXPECT_EQ(SentLines(1), "PRIVMSG #c :hiQUIT :pwned\n");
  // Lines built elsewhere reach the socket as one line too.
  Select(Index(u"#c"));
  // Here the parser is called directly, past the input field, and each break character becomes a
  // blank: "a\r\nb" turns into "a  b" with two of them.
  ParsujKomende(tab, u"/msg bob x\nJOIN #evil", u"#c", App().socket);
  ParsujKomende(tab, u"/me a\rb", u"#c", App().socket);
  ParsujKomende(tab, u"/quit a\r\nb", u"#c", App().socket);
  EXPECT_EQ(SentLines(3),
            "PRIVMSG bob :x JOIN #evil\nPRIVMSG #c :\x01"
            "ACTION a b\x01\nquit :a  b\n");
  EXPECT_EQ(Sent(50), "");
}

}  // namespace
}  // namespace handlertest

// The suggestion list above the input line: what it offers and in which
// order (the channel's nicks first), where it sits, what a tap on a tick or
// the cross does, and every way it closes.
#include "whisper/suggestions.h"

#include <string>
#include <vector>

#include "display/userlist.h"
#include "mainwindow_fixture.h"
#include "platform/commctrl.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

class SuggestionsTest : public MainWindowTest {
 protected:
  void StartWith(DWORD maximum) {
    // The maximum is stored before the window starts, so the setting is in place from the
    // beginning; tests that change other settings write them before this call too.
    RegZapiszLONG(u"whspmax", maximum);
    Start();
  }

  static std::u16string InputText() {
    char16_t text[300] = {};
    GetWindowText(App().hwndEdit, text, 300);
    return text;
  }

  static void ClearInput() {
    SetWindowText(App().hwndInput, u"");
    // Lets the messages caused by the change run, so the list has reacted before the caller looks
    // at it.
    PumpMessages();
  }

  // The open list's words, top row first; empty when none is open.
  static std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    HWND list = App().hwndWhisper;
    // The handle is checked as well as the pointer, so a window already destroyed reads as no
    // rows.
    if (!list || !IsWindow(list)) return rows;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t text[256] = {};
      ListView_GetItemText(list, i, kWhisperWordColumn, text, 256);
      rows.emplace_back(text);
    }
    return rows;
  }

  // A tap in the middle of a row's cell of the open list.
  void TapCell(int row, int column) {
    HWND list = App().hwndWhisper;
    // A failed ASSERT leaves this helper but not the calling test, which then goes on and fails at
    // its own checks.
    ASSERT_NE(list, nullptr);
    RECT cell{};
    ASSERT_TRUE(ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell));
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    // Pen down and up at the same point make a tap. The coordinates are relative to the list, and
    // the short run afterwards gives the tap time to take effect.
    Stylus(list, InputEvent::Kind::StylusDown, x, y);
    Stylus(list, InputEvent::Kind::StylusUp, x, y);
    RunFor(100);
  }

  // A channel tab, shown, whose user list holds these nicks (with their marks).
  void ShowChannel(const std::u16string& channel, const std::vector<std::u16string>& nicks) {
    const int index = dodaj_zakladke(App().hwndTab, channel);
    // Index 0 is the status tab, so a channel must land above it.
    ASSERT_GT(index, 0);
    for (const auto& nick : nicks) DodajDoListyOpt(App().hwndTab, channel, nick);
    // TabCtrl_SetCurSel sends no selection notice to the parent, so ZmienZakladke has to be called
    // to show the tab's windows.
    TabCtrl_SetCurSel(App().hwndTab, index);
    ZmienZakladke(App().hwndTab);
    PumpMessages();
  }
};

// One typed text and the rows expected for it, top row first. Empty rows mean that no list window
// may exist at all.
struct OrderCase {
  const char* name;
  std::u16string typed;
  DWORD maximum;
  std::vector<std::u16string> rows;
};

// The base fixture already derives from the test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base.
class SuggestionOrderTest : public SuggestionsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SuggestionOrderTest, TheSeedWordsAreOfferedInTheDictionarysOrder) {
  const OrderCase& c = GetParam();
  StartWith(c.maximum);
  TypeIntoInput(c.typed);
  EXPECT_EQ(Rows(), c.rows);
  // The window exists exactly when there is something to offer; an empty list is not left open.
  EXPECT_EQ(App().hwndWhisper != nullptr, !c.rows.empty());
}

// The maximum does not cut from the bottom: "/n" gives /nick above /names with room for two, and
// /names alone with room for one. The last word of the line is what gets completed, so "hello /wh"
// works like "/wh". A word typed in full is not offered again, and case counts.
INSTANTIATE_TEST_SUITE_P(
    Seeds, SuggestionOrderTest,
    ::testing::Values(OrderCase{"SlashW3", u"/w", 3, {u"/who", u"/whowas", u"/whois"}},
                      OrderCase{"SlashW5", u"/w", 5, {u"/who", u"/whowas", u"/whois"}},
                      OrderCase{"SlashN2", u"/n", 2, {u"/nick", u"/names"}},
                      OrderCase{"SlashN1", u"/n", 1, {u"/names"}},
                      OrderCase{"AfterAWord", u"hello /wh", 3, {u"/who", u"/whowas", u"/whois"}},
                      OrderCase{"StoredWithoutLongerForm", u"/whowas", 3, {}},
                      OrderCase{"NoSuchFirstCharacter", u"x", 3, {}}, OrderCase{"CaseMatters", u"/W", 3, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SuggestionsTest, ThreeRowsAre56PixelsHighWithTheBottomOnTheFieldsTop) {
  StartWith(3);
  TypeIntoInput(u"/w");
  HWND list = App().hwndWhisper;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(GetParent(list), main);
  EXPECT_EQ(GetDlgCtrlID(list), ID_WHISPER);
  const RECT field = RectIn(App().hwndInput, main);
  const RECT r = RectIn(list, main);
  // Each row takes 18 pixels and the frame adds 2: 3 * 18 + 2 = 56, and 2 * 18 + 2 = 38 further
  // down.
  EXPECT_EQ(r.bottom - r.top, 56);
  EXPECT_EQ(r.bottom, field.top);
  // The list starts three tenths of the way into the field: in a field 200 pixels wide, 60 from
  // its left edge. Multiplying before dividing keeps the whole-number result from losing more than
  // a fraction.
  EXPECT_EQ(r.left, field.left + (field.right - field.left) * 3 / 10);
  // The word column sets the width, and 40 pixels are left for the tick and the cross.
  EXPECT_EQ(r.right - r.left, ListView_GetColumnWidth(list, kWhisperWordColumn) + 40);
  EXPECT_GT(ListView_GetColumnWidth(list, kWhisperWordColumn), 0);
  EXPECT_EQ(ListView_GetBkColor(list), kWhisperBackground);

  // Fewer rows: the window shrinks back down onto the field.
  TypeIntoInput(u"ho");
  // The input now reads "/who". That word is complete and drops out, while the two longer ones
  // stay.
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"/whowas", u"/whois"}));
  // Measured on the same handle as before: the open window is resized and not replaced. Its bottom
  // stays on the field, so its top edge is what moves.
  const RECT two = RectIn(list, main);
  EXPECT_EQ(two.bottom - two.top, 38);
  EXPECT_EQ(two.bottom, field.top);
}

TEST_F(SuggestionsTest, ATickReplacesTheTypedWordAndAddsABlank) {
  StartWith(3);
  TypeIntoInput(u"see /w");
  ASSERT_EQ(Rows().size(), 3u);
  // Row 2 of /who, /whowas, /whois is /whois. It replaces "/w" and leaves the "see " before it
  // alone.
  TapCell(2, kWhisperTickColumn);
  EXPECT_EQ(InputText(), u"see /whois ");
  EXPECT_EQ(App().hwndWhisper, nullptr);
  EXPECT_EQ(GetFocus(), App().hwndEdit);
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(App().hwndEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The caret ends up behind the added blank: "see " is 4 characters, "/whois" 6 and the blank 1,
  // together 11. Typing can go on from there at once.
  EXPECT_EQ(end, 11u);
}

TEST_F(SuggestionsTest, TheCrossClosesAndTheWordCellOnlySelects) {
  StartWith(3);
  TypeIntoInput(u"/w");
  HWND list = App().hwndWhisper;
  ASSERT_NE(list, nullptr);
  // A tap on the word neither fills the field nor closes the window; the same handle must still be
  // current.
  TapCell(1, kWhisperWordColumn);
  EXPECT_EQ(App().hwndWhisper, list);
  EXPECT_TRUE(IsWindow(list));
  EXPECT_EQ(InputText(), u"/w");
  TapCell(0, kWhisperCrossColumn);
  EXPECT_EQ(App().hwndWhisper, nullptr);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(InputText(), u"/w");
  EXPECT_EQ(GetFocus(), App().hwndEdit);
}

// act is a plain function pointer, so the lambdas in the table cannot capture anything and get the
// fixture passed in.
struct CloseCase {
  const char* name;
  void (*act)(SuggestionsTest&);
};

// Makes the inherited helpers public, because the lambdas in the table below stand outside the
// class and could not call them otherwise.
class SuggestionCloseTest : public SuggestionsTest, public ::testing::WithParamInterface<CloseCase> {
 public:
  using SuggestionsTest::ClearInput;
  using SuggestionsTest::PressEnter;
  using SuggestionsTest::TypeIntoInput;
};

TEST_P(SuggestionCloseTest, TheListCloses) {
  StartWith(3);
  TypeIntoInput(u"/w");
  HWND list = App().hwndWhisper;
  ASSERT_NE(list, nullptr);
  GetParam().act(*this);
  // Both halves matter: the shared handle has to be cleared and the window itself destroyed. A
  // leftover handle would make later code take the list for open.
  EXPECT_EQ(App().hwndWhisper, nullptr);
  EXPECT_FALSE(IsWindow(list));
}

// The casts down to SuggestionCloseTest hold because the test body passes its own object, which is
// of that type.
INSTANTIATE_TEST_SUITE_P(
    Ways, SuggestionCloseTest,
    ::testing::Values(
        CloseCase{"ABlank",
                  [](SuggestionsTest& test) { static_cast<SuggestionCloseTest&>(test).TypeIntoInput(u" "); }},
        CloseCase{"AnEmptyField", [](SuggestionsTest&) { SuggestionCloseTest::ClearInput(); }},
        CloseCase{"NoCompletion",
                  [](SuggestionsTest& test) { static_cast<SuggestionCloseTest&>(test).TypeIntoInput(u"x"); }},
        CloseCase{"FocusLeaves",
                  [](SuggestionsTest&) {
                    SetFocus(App().hwndTab);
                    PumpMessages();
                    // The close request hands the focus back to the field.
                    EXPECT_EQ(GetFocus(), App().hwndEdit);
                  }},
        CloseCase{"ALineIsSent",
                  [](SuggestionsTest& test) { static_cast<SuggestionCloseTest&>(test).PressEnter(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SuggestionsTest, SwitchedOffNoListOpens) {
  // Written before the start, like the maximum, so the list is off from the first key typed.
  RegZapiszLONG(u"whsp_enable", 0);
  StartWith(3);
  TypeIntoInput(u"/w");
  EXPECT_EQ(App().hwndWhisper, nullptr);
}

// One typed text in a channel or in the status tab, with nick offers on or off. The rows are the
// expected offers, nicks above stored words.
struct NickCase {
  const char* name;
  bool channel;   // in the channel's tab (else the status tab)
  DWORD nicksOn;  // "whspnicks"
  std::u16string typed;
  DWORD maximum;
  std::vector<std::u16string> rows;
};

class SuggestionNicksTest : public SuggestionsTest, public ::testing::WithParamInterface<NickCase> {};

TEST_P(SuggestionNicksTest, TheChannelsNicksComeFirst) {
  const NickCase& c = GetParam();
  RegZapiszLONG(u"whspnicks", c.nicksOn);
  StartWith(c.maximum);
  // Teaches the dictionary two words, one of which is also a nick in the channel, so the cases can
  // show that albert appears once.
  DbDodajLinie(u"alpha albert");
  ShowChannel(u"#chan", {u"bob", u"+albert", u"@alice", u"Alfred"});
  // Goes back to the status tab after the channel is filled: the nicks exist, but not in the tab
  // being typed into, so they must not be offered.
  if (!c.channel) {
    TabCtrl_SetCurSel(App().hwndTab, 0);
    ZmienZakladke(App().hwndTab);
  }
  TypeIntoInput(c.typed);
  EXPECT_EQ(Rows(), c.rows);
  // Offering a nick teaches the dictionary nothing.
  CompletionList stored;
  // The limit of 10 leaves room beyond the two stored words, so a nick such as alice would show up
  // here if offering it had stored it.
  DbLookup(stored, u"al", 10, u"test");
  EXPECT_EQ(stored.words, (std::vector<std::u16string>{u"albert", u"alpha"}));
}

// For "al" the nicks come as alice (operator), albert (voiced) and Alfred, then the word alpha. A
// maximum of 2 is used up by nicks before any word gets a place. "AL" still finds the nicks but no
// words, since words are compared with case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestionNicksTest,
    ::testing::Values(
        // The list's order: operators, voiced, others; a stored word a nick row shows is not repeated.
        NickCase{"ListOrderThenWords", true, 1, u"al", 5, {u"alice", u"albert", u"Alfred", u"alpha"}},
        NickCase{"CapTakesNicksFirst", true, 1, u"al", 2, {u"alice", u"albert"}},
        NickCase{"CaseIgnoredForNicksOnly", true, 1, u"AL", 5, {u"alice", u"albert", u"Alfred"}},
        NickCase{"MarksAreNotTyped", true, 1, u"@al", 5, {}},
        NickCase{"SwitchedOff", true, 0, u"al", 5, {u"albert", u"alpha"}},
        NickCase{"NotInTheStatusTab", false, 1, u"al", 5, {u"albert", u"alpha"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SuggestionsTest, ANickAtTheStartOfTheLineGetsAColon) {
  StartWith(3);
  ShowChannel(u"#chan", {u"@alice", u"albert"});
  TypeIntoInput(u"al");
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"alice", u"albert"}));
  // The typed "al" is the first thing on the line, so the nick is followed by a colon and a blank.
  TapCell(0, kWhisperTickColumn);
  EXPECT_EQ(InputText(), u"alice: ");
  EXPECT_EQ(App().hwndWhisper, nullptr);

  // Typed behind "alice: ", so the second nick is no longer at the start of the line and gets a
  // blank without a colon.
  TypeIntoInput(u"and al");
  ASSERT_EQ(Rows().size(), 2u);
  TapCell(1, kWhisperTickColumn);
  EXPECT_EQ(InputText(), u"alice: and albert ");
}

}  // namespace

// The one-field, two-field and pick-from-list prompts run modally with
// scripted input: captions and labels of their keys, field limits, when OK
// is enabled, and the answers left behind.
#include "commands/commands.h"
#include "core/prompt_keys.h"
#include "numerics_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

// Runs each prompt modally with input queued beforehand: Script() takes the keys, text and
// callbacks, and Run returns once they have closed the dialog. What an open dialog shows is
// therefore read inside Do callbacks and checked afterwards. OK leaves the text in Prompts(), the
// second field of a two-field prompt in answer and the first in first, while Cancel changes
// nothing. The last test follows an answer on to SendCommand, which adds it to a command and
// clears it.
class PromptTest : public PromptingTest {
 protected:
  // The key travels as the dialog's init parameter and decides which caption, labels and limits
  // the shared template gets.
  INT_PTR Run(int templateId, DLGPROC proc, int key) {
    return DialogBoxParam(nullptr, templateId, main, proc, key);
  }

  // The buffer holds 399 characters and a terminator, more than the 250 a prompt field accepts, so
  // field texts come back whole.
  static std::u16string TextOf(HWND w) {
    char16_t text[400] = {};
    GetWindowText(w, text, 400);
    return text;
  }
  static std::u16string Item(int id) { return TextOf(GetDlgItem(Dialog(), id)); }
  static bool OkEnabled() { return IsWindowEnabled(GetDlgItem(Dialog(), IDOK)) != FALSE; }
};

struct KeyCase {
  int key;
  std::u16string caption;
  std::u16string label;
};

TEST_F(PromptTest, EachKeyOfTheOneFieldPromptGivesItsCaptionAndLabel) {
  const KeyCase cases[] = {
      {432, u"Nickname already in use", u"Enter a new nick:"},
      {1514, u"Add to highlight list", u"Enter a nickname:"},
      {40103, u"List channels", u"Enter channel(s) comma's separated:"},
      {40410, u"Change topic to...", u"Enter a new topic:"},
      {40501, u"Away information", u"Enter text:"},
      {12345, u"", u""},
  };
  for (const KeyCase& c : cases) {
    // The question mark shows whether the callback ran: the unknown key 12345 expects empty texts,
    // which empty starting values would match by accident.
    std::u16string caption = u"?";
    std::u16string label = u"?";
    Script()
        .Do([&] {
          caption = TextOf(Dialog());
          label = Item(IDC_PROMPT_LABEL1);
        })
        .KeyDown(VK_ESCAPE);
    EXPECT_EQ(Run(kOneFieldTemplate, DlgAdd1, c.key), IDCANCEL);
    EXPECT_EQ(caption, c.caption) << c.key;
    EXPECT_EQ(label, c.label) << c.key;
  }
  EXPECT_FALSE(Prompts().answer.has_value());
}

TEST(PromptKeyTest, EveryOneFieldKeyButTheFavouriteTakes250Characters) {
  for (int key : {432, 1512, 1514, 1516, 40101, 40102, 40103, 40104, 40105, 40106, 40107, 40108, 40109, 40312,
                  40315, 40316, 40410, 40421, 40501}) {
    ASSERT_NE(FindOneFieldKey(key), nullptr) << key;
    EXPECT_EQ(FindOneFieldKey(key)->limit, 250) << key;
  }
  EXPECT_EQ(FindOneFieldKey(40298)->limit, 64);
  for (int key : {40110, 40111, 40112, 40113}) {
    EXPECT_NE(FindTwoFieldKey(key), nullptr) << key;
  }
  // 40101 belongs to the one-field prompt, and the two-field lookup must not find it.
  EXPECT_EQ(FindTwoFieldKey(40101), nullptr);
}

TEST_F(PromptTest, TheAnswerKeeps249OfThe250TypedCharacters) {
  // Of the 300 characters the field accepts 250, its limit for this key, and the stored answer is
  // one shorter.
  const std::u16string typed(300, u'x');
  Script().Type(typed).KeyDown(VK_RETURN);
  EXPECT_EQ(Run(kOneFieldTemplate, DlgAdd1, 40101), IDOK);
  ASSERT_TRUE(Prompts().answer.has_value());
  EXPECT_EQ(*Prompts().answer, std::u16string(249, u'x'));
}

TEST_F(PromptTest, TheFavouriteFieldTakes64Characters) {
  std::size_t inField = 0;
  Script()
      .Type(std::u16string(100, u'y'))
      .Do([&] { inField = Item(IDC_PROMPT_EDIT1).size(); })
      .KeyDown(VK_RETURN);
  EXPECT_EQ(Run(kOneFieldTemplate, DlgAdd1, 40298), IDOK);
  // The limit of 64 already stops the typing in the field. It lies below the 249 an answer can
  // keep, so here nothing more is lost on OK.
  EXPECT_EQ(inField, 64u);
  EXPECT_EQ(*Prompts().answer, std::u16string(64, u'y'));
}

struct EmptyOkCase {
  int key;
  bool okWhenEmpty;
};

TEST_F(PromptTest, DeletingAllTextDisablesOkExceptInTheQuitPrompt) {
  for (const EmptyOkCase c : {EmptyOkCase{40101, false}, EmptyOkCase{40109, true}}) {
    bool atOpen = false;
    bool withText = false;
    // Starts as the opposite of what is expected, so the test fails if the callback never runs.
    bool emptied = !c.okWhenEmpty;
    Script()
        .Do([&] { atOpen = OkEnabled(); })
        .Type(u"ab")
        .Do([&] { withText = OkEnabled(); })
        .Key(VK_BACK)
        .Key(VK_BACK)
        .Do([&] { emptied = OkEnabled(); })
        .KeyDown(VK_ESCAPE);
    Run(kOneFieldTemplate, DlgAdd1, c.key);
    // OK is enabled when the prompt opens, although the field is still empty; only a change of the
    // text makes the prompt look at it.
    EXPECT_TRUE(atOpen) << c.key;
    EXPECT_TRUE(withText) << c.key;
    EXPECT_EQ(emptied, c.okWhenEmpty) << c.key;
  }
}

TEST_F(PromptTest, CancelLeavesThePreviousAnswer) {
  // An answer is planted first, so that a Cancel which cleared or replaced it would show.
  Prompts().answer = u"earlier";
  Script().Type(u"new").KeyDown(VK_ESCAPE);
  EXPECT_EQ(Run(kOneFieldTemplate, DlgAdd1, 40105), IDCANCEL);
  EXPECT_EQ(Prompts().answer.value_or(u"none"), u"earlier");
}

TEST_F(PromptTest, TheTwoFieldPromptWantsBothFieldsOnceEitherChanged) {
  std::u16string caption;
  std::u16string label1;
  std::u16string label2;
  bool atOpen = false;
  // Starts as true because false is expected; the other two flags start as false for the same
  // reason.
  bool oneField = true;
  bool both = false;
  Script()
      .Do([&] {
        caption = TextOf(Dialog());
        label1 = Item(IDC_PROMPT_LABEL1);
        label2 = Item(IDC_PROMPT_LABEL2);
        atOpen = OkEnabled();
      })
      .Type(u"#chan")
      .Do([&] { oneField = OkEnabled(); })
      .Key(VK_TAB)
      .Type(u"bob")
      .Do([&] { both = OkEnabled(); })
      .KeyDown(VK_RETURN);
  EXPECT_EQ(Run(kTwoFieldTemplate, DlgAdd2, 40112), IDOK);
  EXPECT_EQ(caption, u"Kick input");
  EXPECT_EQ(label1, u"Enter channel:");
  EXPECT_EQ(label2, u"Enter nickname:");
  EXPECT_TRUE(atOpen);
  EXPECT_FALSE(oneField);
  EXPECT_TRUE(both);
  // Taking an answer also clears it, which the last check of this test relies on.
  EXPECT_EQ(TakeFirstAnswer(), u"#chan");
  EXPECT_EQ(TakePromptAnswer(), u"bob");
  EXPECT_FALSE(Prompts().answer.has_value());
}

TEST_F(PromptTest, ConfirmingBeforeTypingLeavesEmptyAnswers) {
  Script().KeyDown(VK_RETURN);
  EXPECT_EQ(Run(kTwoFieldTemplate, DlgAdd2, 40110), IDOK);
  // Confirming stores empty strings rather than no value; value_or gives "none" if nothing was
  // stored.
  EXPECT_EQ(Prompts().first.value_or(u"none"), u"");
  EXPECT_EQ(Prompts().answer.value_or(u"none"), u"");
}

TEST_F(PromptTest, ClosingASuggestionWindowGivesTheFieldTheFocus) {
  HWND focused = nullptr;
  HWND field = nullptr;
  Script()
      .Do([&] {
        field = GetDlgItem(Dialog(), IDC_PROMPT_EDIT2);
        // Focus is moved to OK first, so the field can only have it afterwards through the
        // message.
        SetFocus(GetDlgItem(Dialog(), IDOK));
        // The window to focus travels in wParam. SendMessage returns after the message is handled,
        // so GetFocus can be read at once.
        SendMessage(Dialog(), UM_CLOSEWHISPER, reinterpret_cast<WPARAM>(field), 0);
        focused = GetFocus();
      })
      .KeyDown(VK_ESCAPE);
  Run(kTwoFieldTemplate, DlgAdd2, 40113);
  EXPECT_NE(field, nullptr);
  EXPECT_EQ(focused, field);
}

TEST_F(PromptTest, SendCommandAddsTheAnswerAndTakesIt) {
  Prompts().answer = u"#new";
  // With no arguments of its own, the command gets the answer as its only parameter.
  SendCommand(tab, App().socket, u"/JOIN", u"");
  Prompts().answer = u"hello there";
  // The answer follows the given #c as the last parameter, after the colon that lets an IRC
  // parameter contain spaces.
  SendCommand(tab, App().socket, u"/TOPIC", u"#c");
  // The previous command used up the answer, so this one goes out with only its own argument.
  SendCommand(tab, App().socket, u"/PART", u"#c");
  EXPECT_EQ(SentLines(3), "JOIN #new\nTOPIC #c :hello there\nPART #c\n");
  EXPECT_FALSE(Prompts().answer.has_value());
}

}  // namespace
}  // namespace handlertest

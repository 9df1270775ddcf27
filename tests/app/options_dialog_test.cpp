// The "Settings" dialog's frame run modally over the main window: which
// controls each page shows, the page and sub-page strips, the check boxes,
// the special lists' buttons, the dictionary's flush, the sound page, and
// that OK is the only way out.
#include <set>

#include "app/options_fixture.h"
#include "base/prompt_answers.h"
#include "platform/shell.h"
#include "resources/resources.h"
#include "storage/sounds.h"
#include "whisper/dictionary.h"
// The shell's input panel, which tests replace by one that can go up.
#include "platform/src/shell/input_panel.h"

namespace platform::shell {
// Declared by hand, so name, namespace and parameter must stay equal to the definition or the test
// will not link. The panel passes into the callee's ownership, and nullptr takes it away again.
void SetPanel(std::unique_ptr<InputPanel> panel);
}

using namespace platform;

namespace {

// Both ends are included: Range(1501, 1512) gives twelve ids. A last below first gives none.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// What each page shows besides the page strip (1100), as the page tables of
// the dialog list them; the palette (1308) stays hidden until a swatch is tapped.
struct PageCase {
  int page;
  std::vector<int> ids;
};

std::vector<PageCase> PageCases() {
  // These are the ids for the sub-page shown at the first visit. Another sub-page has a different
  // set, as TheInfoPageKeepsItsSubPageAcrossPageSwitches lists.
  std::vector<int> info = Range(1501, 1512);  // with the "Ignores" sub-page
  return {
      {PAGE_CONNECTION, Range(1101, 1118)},
      {PAGE_OPTIONS, Range(1201, 1211)},
      {PAGE_COLORS, {1301, 1302, 1303, 1304, 1305, 1306, 1307, 1309, 1310, 1311, 1312, 1313}},
      {PAGE_SOUNDS, Range(1401, 1406)},
      {PAGE_INFO, info},
      {PAGE_FILES, Range(1601, 1617)},
  };
}

// The page strip is visible on every page, so its id belongs to every expectation. The result is
// sorted because vectors compare element by element and 1100 has been added at the end.
std::vector<int> WithStrip(std::vector<int> ids) {
  ids.push_back(IDC_OPT_PAGES);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// This case looks at the template alone and opens no window, so a control missing or of the wrong
// kind shows up here before the dialog's own cases.
TEST(OptionsTemplateTest, TemplateSettingsHoldsThePagesControlsOfTheirKinds) {
  RegisterBuiltInDialogs();
  const DialogTemplate* t = FindDialogResource(IDD_OPTIONS);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, u"Settings");
  EXPECT_EQ(t->fontFace, u"System");
  EXPECT_EQ(t->pointSize, 8);
  EXPECT_EQ(std::make_pair(t->cx, t->cy), std::make_pair(140, 57));
  EXPECT_TRUE((t->style & WS_POPUP) && (t->style & WS_CAPTION));
  std::set<int> checks, drawn, listCombos, editCombos, sorted, fields;
  std::set<int> ids;
  for (const DialogItemTemplate& item : t->items) {
    // insert reports false for an id already in the set. Two controls sharing an id would leave
    // GetDlgItem finding only one of them.
    EXPECT_TRUE(ids.insert(item.id).second) << "twice: " << item.id;
    EXPECT_TRUE(item.style & WS_VISIBLE) << item.id << ": the dialog hides the pages itself";
    // The button kind is a number in the low bits, not a set of flags, so it is masked and
    // compared whole. In Win32 BS_OWNERDRAW is 0x0B and BS_CHECKBOX is 2, and a plain test for the
    // bit 2 would take drawn buttons for check boxes.
    const DWORD kind = item.style & BS_TYPEMASK;
    if (item.className == WC_BUTTON && kind == BS_CHECKBOX) checks.insert(item.id);
    if (item.className == WC_BUTTON && kind == BS_OWNERDRAW) drawn.insert(item.id);
    if (item.className == WC_EDIT) fields.insert(item.id);
    // The two lowest style bits hold the combo's kind. Anything but a pure drop-down list is
    // sorted in with the combos that have an edit field.
    if (item.className == WC_COMBOBOX) {
      ((item.style & 3) == CBS_DROPDOWNLIST ? listCombos : editCombos).insert(item.id);
      if (item.style & CBS_SORT) sorted.insert(item.id);
    }
  }
  // Plain check boxes: the dialog flips them (and "Bitmap") itself.
  EXPECT_EQ(checks, (std::set<int>{1201, 1202, 1203, 1206, 1207, 1208, 1209, 1310, 1401, 1501, 1511,
                                   1513, 1515, 1517, 1601, 1602, 1603, 1604, 1609, 1610, 1611}));
  EXPECT_EQ(drawn, (std::set<int>{1104, 1105, 1106, 1309, 1406, 1509, 1510, 1614, 1615}));
  EXPECT_EQ(fields, (std::set<int>{1110, 1112, 1114, 1116, 1503, 1505, 1605}));
  EXPECT_EQ(listCombos, (std::set<int>{1102, 1103, 1311, 1405, 1512, 1514, 1516, 1612}));
  EXPECT_EQ(editCombos, (std::set<int>{1305, 1307}));
  EXPECT_EQ(sorted, (std::set<int>{1102, 1103}));
  // The run-time windows are not in the template.
  for (int id : {1100, 1301, 1302, 1303, 1308, 1312, 1403, 1508}) EXPECT_EQ(ids.count(id), 0u) << id;
}

class OptionsFrameTest : public OptionsDialogTest {};

// The script's steps run inside RunOptions, while the dialog is open. They can only collect what
// they see into locals, and the checks follow once the dialog has closed.
TEST_F(OptionsFrameTest, OpensFullScreenOnConnectionWithItsEighteenControls) {
  Start();
  std::vector<int> shown;
  std::u16string caption;
  RECT rect{};
  bool done = false;
  int tabs = 0;
  Script()
      .Do([&] {
        shown = VisibleIds();
        caption = TextOf(Dialog());
        GetWindowRect(Dialog(), &rect);
        done = HasDoneButton(Dialog());
        tabs = TabCtrl_GetItemCount(Options().pageStrip);
      })
      .Do(&Ok);
  EXPECT_TRUE(RunOptions());
  EXPECT_EQ(caption, u"Settings");
  EXPECT_EQ(shown, WithStrip(Range(1101, 1118)));
  EXPECT_EQ(rect, GetWorkArea());
  EXPECT_TRUE(done) << "the title bar's OK ends the dialog";
  EXPECT_EQ(tabs, PAGE_COUNT);
}

TEST_F(OptionsFrameTest, EachPageShowsExactlyItsControls) {
  Start();
  std::vector<std::vector<int>> shown;
  // The reference leads to the script the fixture keeps, so steps can be added in a loop before
  // the dialog runs.
  auto& steps = Script();
  for (const PageCase& c : PageCases()) {
    // The page number is copied into the step. The steps run only in RunOptions, when the loop
    // variable and the temporary vector behind it are long gone.
    steps.Do([&shown, page = c.page] {
      ChoosePage(page);
      shown.push_back(VisibleIds());
    });
  }
  // And back to the first: the others' controls are all hidden again.
  steps.Do([&shown] {
    ChoosePage(PAGE_CONNECTION);
    shown.push_back(VisibleIds());
  });
  steps.Do(&Ok);
  ASSERT_TRUE(RunOptions());
  const std::vector<PageCase> cases = PageCases();
  // One record for each page plus the return to the first. The size is asserted so that the loop
  // below cannot read past the end.
  ASSERT_EQ(shown.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(shown[i], WithStrip(cases[i].ids)) << "page " << cases[i].page;
  }
  EXPECT_EQ(shown.back(), WithStrip(Range(1101, 1118)));
}

TEST_F(OptionsFrameTest, TheInfoPageKeepsItsSubPageAcrossPageSwitches) {
  Start();
  std::vector<int> firstVisit;
  std::vector<int> afterTap;
  std::vector<int> secondVisit;
  Script()
      .Do([&] {
        ChoosePage(PAGE_INFO);
        firstVisit = VisibleIds();
      })
      .Tap([] { return TabCentre(Options().subStrip, SUBPAGE_NOTIFY); })
      .Do([&] {
        afterTap = VisibleIds();
        // Leaving for another page and coming back hides and shows everything again, so the second
        // visit proves that the sub-page is remembered and not reset to the first.
        ChoosePage(PAGE_FILES);
        ChoosePage(PAGE_INFO);
        secondVisit = VisibleIds();
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  // The notify sub-page shares 1501 to 1510 with "Ignores" and has 1515 to 1517 where that one has
  // 1511 and 1512.
  std::vector<int> notify = Range(1501, 1510);
  notify.insert(notify.end(), {1515, 1516, 1517});
  EXPECT_EQ(firstVisit, WithStrip(Range(1501, 1512)));
  EXPECT_EQ(afterTap, WithStrip(notify));
  EXPECT_EQ(secondVisit, WithStrip(notify));
}

// The six tabs are wider than the screen: the row scrolls, the first three
// are in view at the opening.
TEST_F(OptionsFrameTest, TapsOnThePageStripSwitchPages) {
  Start();
  std::vector<int> options;
  std::vector<int> connection;
  int page = -1;
  Script()
      .Tap([] { return TabCentre(Options().pageStrip, PAGE_OPTIONS); })
      .Do([&] { options = VisibleIds(); })
      .Tap([] { return TabCentre(Options().pageStrip, PAGE_CONNECTION); })
      .Do([&] {
        connection = VisibleIds();
        // Read beside the visible ids, so that the page the dialog has noted and the page it shows
        // are compared at the same moment.
        page = Options().page;
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(options, WithStrip(Range(1201, 1211)));
  EXPECT_EQ(connection, WithStrip(Range(1101, 1118)));
  EXPECT_EQ(page, PAGE_CONNECTION);
}

TEST_F(OptionsFrameTest, ACheckBoxFlipsOnATapAndBackOnTheNext) {
  // Stored before the start, so the box is known to open unchecked and the three states can only
  // be off, on, off.
  RegZapiszLONG(u"rejoin", 0);
  Start();
  std::vector<bool> states;
  Script()
      .Do([&] {
        ChoosePage(PAGE_OPTIONS);
        states.push_back(Checked(IDC_OPT_REJOIN));
      })
      .Tap([] { return CentreOf(IDC_OPT_REJOIN); })
      .Do([&] { states.push_back(Checked(IDC_OPT_REJOIN)); })
      .Tap([] { return CentreOf(IDC_OPT_REJOIN); })
      .Do([&] { states.push_back(Checked(IDC_OPT_REJOIN)); })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
}

TEST_F(OptionsFrameTest, EscapeAndCloseDoNotEndTheDialog) {
  Start();
  bool openAfterEscape = false;
  Script()
      .Key(VK_ESCAPE)
      .Do([&] {
        // SendMessage returns after the dialog has dealt with the close, so the next line sees its
        // outcome. Had Escape or this message ended the dialog, the final OK step would have had
        // nothing to press.
        SendMessage(Dialog(), WM_CLOSE, 0, 0);
        openAfterEscape = IsWindowVisible(Dialog()) != FALSE;
      })
      .Do(&Ok);
  EXPECT_TRUE(RunOptions());
  EXPECT_TRUE(openAfterEscape);
}

TEST_F(OptionsFrameTest, AddingANickAlreadyOnTheNotifyListAddsNothingAndSelectsTheFirst) {
  RegZapiszMsg(u"notify", u"alice bob ", 2002);
  Start();
  std::u16string caption;
  std::u16string label;
  std::vector<std::u16string> afterDuplicate;
  // -2 is no index and is not the -1 a combo box reports for no selection, so a step that never
  // ran cannot pass for a result.
  int selectedAfterDuplicate = -2;
  std::vector<std::u16string> afterNew;
  std::u16string selectedAfterNew;
  Script()
      .Do([] {
        ChoosePage(PAGE_INFO);
        ChooseSubPage(SUBPAGE_NOTIFY);
        // "bob", index 1, is selected beforehand. The 0 expected after the duplicate is then a
        // change made by the dialog and not a selection left untouched.
        SendDlgItemMessage(Dialog(), IDS_SPLIST_NOTIFY, CB_SETCURSEL, 1, 0);
      })
      .Tap([] { return CentreOf(IDS_SPLIST_ADD); })
      .Do([&] {
        // While the prompt is open it lies over the options dialog, so its caption and label are
        // read through Top().
        caption = TextOf(Top());
        label = TextOf(GetDlgItem(Top(), IDC_PROMPT_LABEL1));
      })
      .Type(u"BOB")
      .KeyDown(VK_RETURN)
      .Do([&] {
        afterDuplicate = ComboEntries(IDS_SPLIST_NOTIFY);
        selectedAfterDuplicate = ComboSelection(IDS_SPLIST_NOTIFY);
      })
      .Tap([] { return CentreOf(IDS_SPLIST_ADD); })
      .Type(u"carol")
      .KeyDown(VK_RETURN)
      .Do([&] {
        afterNew = ComboEntries(IDS_SPLIST_NOTIFY);
        selectedAfterNew = ComboSelectedText(IDS_SPLIST_NOTIFY);
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(caption, u"Add to notify list");
  EXPECT_EQ(label, u"Enter a nickname:");
  EXPECT_EQ(afterDuplicate, (std::vector<std::u16string>{u"alice", u"bob"}));
  // The duplicate is found without regard to case, but the selection goes to the first entry of
  // the list, "alice", and not to the matching "bob" at index 1.
  EXPECT_EQ(selectedAfterDuplicate, 0);
  EXPECT_EQ(afterNew, (std::vector<std::u16string>{u"alice", u"bob", u"carol"}));
  EXPECT_EQ(selectedAfterNew, u"carol");
}

TEST_F(OptionsFrameTest, EachSubPageAddsToItsOwnListWithItsOwnCaption) {
  Start();
  // One record is made for each sub-page when its prompt opens. The three lists are filled in only
  // once, at the end, in the last record.
  struct Seen {
    std::u16string caption;
    std::vector<std::u16string> ignores, highlights, notify;
  };
  std::vector<Seen> seen;
  auto& steps = Script();
  const std::u16string nicks[] = {u"ig", u"hl", u"nt"};
  // The number of the sub-page is also the index into nicks and seen: 0 is the ignore list, 1 the
  // highlights and 2 the notify list.
  for (int sub = 0; sub < SUBPAGE_COUNT; ++sub) {
    steps.Do([sub] {
      ChoosePage(PAGE_INFO);
      ChooseSubPage(sub);
    });
    steps.Tap([] { return CentreOf(IDS_SPLIST_ADD); });
    steps.Do([&seen] { seen.push_back({TextOf(Top()), {}, {}, {}}); });
    steps.Type(nicks[sub]).KeyDown(VK_RETURN);
  }
  steps.Do([&seen] {
    // All three lists are read after all three additions. A nick that went to the wrong list, or
    // to more than one, therefore shows up in one of the comparisons.
    seen.back().ignores = ComboEntries(IDS_SPLIST_IGNORES);
    seen.back().highlights = ComboEntries(IDS_SPLIST_HLIGHTS);
    seen.back().notify = ComboEntries(IDS_SPLIST_NOTIFY);
  });
  steps.Do(&Ok);
  ASSERT_TRUE(RunOptions());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, u"Add to ignore list");
  EXPECT_EQ(seen[1].caption, u"Add to highlight list");
  EXPECT_EQ(seen[2].caption, u"Add to notify list");
  EXPECT_EQ(seen[2].ignores, (std::vector<std::u16string>{u"ig"}));
  EXPECT_EQ(seen[2].highlights, (std::vector<std::u16string>{u"hl"}));
  EXPECT_EQ(seen[2].notify, (std::vector<std::u16string>{u"nt"}));
}

TEST_F(OptionsFrameTest, DelAsksNothingWithoutASelectionAndDeletesOnYes) {
  RegZapiszMsg(u"ignore", u"one two three ", 2002);
  Start();
  // 99 cannot come from this script, so the expected 0 must have been written by the step itself.
  std::size_t askedWithoutSelection = 99;
  std::vector<std::u16string> afterNo;
  std::vector<std::u16string> afterYes;
  int selectedAfterYes = -2;
  Script()
      .Do([] {
        ChoosePage(PAGE_INFO);
        // An index of -1 takes the selection away, which leaves the delete button with nothing to
        // act on.
        SendDlgItemMessage(Dialog(), IDS_SPLIST_IGNORES, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      })
      .Tap([] { return CentreOf(IDS_SPLIST_DEL); })
      .Do([&] {
        askedWithoutSelection = asked.size();
        SendDlgItemMessage(Dialog(), IDS_SPLIST_IGNORES, CB_SETCURSEL, 1, 0);
        // The answer has to be set before the tap, because the question is asked and answered
        // while the tap is being handled.
        answer = IDNO;
      })
      .Tap([] { return CentreOf(IDS_SPLIST_DEL); })
      .Do([&] {
        afterNo = ComboEntries(IDS_SPLIST_IGNORES);
        answer = IDYES;
      })
      .Tap([] { return CentreOf(IDS_SPLIST_DEL); })
      .Do([&] {
        afterYes = ComboEntries(IDS_SPLIST_IGNORES);
        selectedAfterYes = ComboSelection(IDS_SPLIST_IGNORES);
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(askedWithoutSelection, 0u);
  EXPECT_EQ(afterNo, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(afterYes, (std::vector<std::u16string>{u"one", u"three"}));
  // The deleted entry was at index 1, and the selection moves to the first entry and not to
  // "three", which took its place.
  EXPECT_EQ(selectedAfterYes, 0);
  // Two questions for three taps: the No and the Yes. The tap without a selection asked nothing.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], u"Delete from list: Are you sure?");
}

// A lookup that does not match counts as not known. After a match the word itself must be among
// the completions, since other words with the same beginning would match as well.
bool DictionaryKnows(const std::u16string& typed, const std::u16string& word) {
  CompletionList list;
  if (DbLookup(list, typed, 10, u"test") != DictLookup::Matched) return false;
  return std::find(list.words.begin(), list.words.end(), word) != list.words.end();
}

TEST_F(OptionsFrameTest, FlushAnsweredNoKeepsTheDictionaryAndYesResetsItAtOnce) {
  Start();
  DbDodajSlowo(u"zorbyword");
  // Checks the starting point: if the word had not been learnt, its absence after the flush would
  // prove nothing.
  ASSERT_TRUE(DictionaryKnows(u"zorby", u"zorbyword"));
  // Each flag starts at the opposite of what is expected, so a step that is skipped makes the case
  // fail.
  bool keptAfterNo = false;
  bool keptAfterYes = true;
  bool seedsAfterYes = false;
  Script()
      .Do([&] {
        ChoosePage(PAGE_FILES);
        answer = IDNO;
      })
      .Tap([] { return CentreOf(IDC_OPT_FLUSH); })
      .Do([&] {
        keptAfterNo = DictionaryKnows(u"zorby", u"zorbyword");
        answer = IDYES;
      })
      .Tap([] { return CentreOf(IDC_OPT_FLUSH); })
      .Do([&] {
        // Before OK: the flush does not wait for the dialog's end.
        keptAfterYes = DictionaryKnows(u"zorby", u"zorbyword");
        // A reset does not leave the dictionary empty: "/jo" must still complete to "/join", a
        // word this case never added.
        seedsAfterYes = DictionaryKnows(u"/jo", u"/join");
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_TRUE(keptAfterNo);
  EXPECT_FALSE(keptAfterYes);
  EXPECT_TRUE(seedsAfterYes);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], u"Warning: Erase current whispers?");
}

TEST_F(OptionsFrameTest, PreviousRestoresTheBackedUpDictionaryOnYes) {
  Start();
  // The order matters. The word must be learnt before the backup to be in it, and the dictionary
  // made anew afterwards so that only a restore can bring the word back.
  DbDodajSlowo(u"keptword");
  DbBackup();
  DbTworzSlownik(1);
  ASSERT_FALSE(DictionaryKnows(u"kept", u"keptword"));
  bool restored = false;
  // No answer is set in this case, so it relies on the one the fixture starts with counting as
  // Yes.
  Script()
      .Do([] { ChoosePage(PAGE_FILES); })
      .Tap([] { return CentreOf(IDC_OPT_PREVIOUS); })
      .Do([&] { restored = DictionaryKnows(u"kept", u"keptword"); })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_TRUE(restored);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Warning: Restore previous whispers?");
}

TEST_F(OptionsFrameTest, EnteringSoundsShowsJoinsFileAndPlayWithTheEmptyEntryPlaysNothing) {
  Start();
  std::u16string shown;
  std::size_t afterEmpty = 99;
  std::size_t afterJoin = 0;
  std::size_t before = 0;
  Script()
      .Do([&] {
        ChoosePage(PAGE_SOUNDS);
        shown = ComboSelectedText(IDC_OPT_SND_FILE);
        // Entry 0 of the combo is the empty one, which stands for no sound.
        SendDlgItemMessage(Dialog(), IDC_OPT_SND_FILE, CB_SETCURSEL, 0, 0);
        // The count of samples played keeps growing, so both results are differences from this
        // starting value.
        before = backend->SamplesPlayed();
      })
      .Tap([] { return CentreOf(IDC_OPT_SND_PLAY); })
      .Do([&] {
        afterEmpty = backend->SamplesPlayed() - before;
        // The search begins before the first entry (-1) and selects the match, so the test need
        // not know at which index the file stands.
        SendDlgItemMessage(Dialog(), IDC_OPT_SND_FILE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"join.wav"));
      })
      .Tap([] { return CentreOf(IDC_OPT_SND_PLAY); })
      .Do([&] { afterJoin = backend->SamplesPlayed() - before; })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(shown, u"join.wav");
  EXPECT_EQ(afterEmpty, 0u);
  EXPECT_GT(afterJoin, 0u) << "the same button plays a chosen file";
}

TEST_F(OptionsFrameTest, ClosingTheSoundComboGivesTheSelectedRowItsFile) {
  Start();
  std::u16string rowFile;
  std::u16string comboForRow;
  Script()
      .Do([] {
        ChoosePage(PAGE_SOUNDS);
        ListView_SetItemState(Options().soundList, 2, LVIS_SELECTED, LVIS_SELECTED);  // "Query": no file
        SendDlgItemMessage(Dialog(), IDC_OPT_SND_FILE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"kick.wav"));
        // Selecting by message sends the dialog no notification. The close-up that a user's choice
        // would cause is sent by hand, and it is what makes the dialog carry the file over to the
        // selected row.
        SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_OPT_SND_FILE, CBN_CLOSEUP),
                    reinterpret_cast<LPARAM>(Item(IDC_OPT_SND_FILE)));
      })
      .Do([&] {
        char16_t text[260] = {};
        ListView_GetItemText(Options().soundList, 2, kSoundFileColumn, text, 260);
        rowFile = text;
        // Going to row 0 and back makes the dialog fill the combo from the row again. Without the
        // detour the combo would still show what the test put there itself.
        ListView_SetItemState(Options().soundList, 0, LVIS_SELECTED, LVIS_SELECTED);
        ListView_SetItemState(Options().soundList, 2, LVIS_SELECTED, LVIS_SELECTED);
        comboForRow = ComboSelectedText(IDC_OPT_SND_FILE);
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(rowFile, u"kick.wav");
  EXPECT_EQ(comboForRow, u"kick.wav");
  std::u16string stored;
  RegWczytajDzwiek(u"query", stored);
  // The row shows the bare file name while the setting holds the full path, put together from the
  // install directory and that name.
  EXPECT_EQ(stored, InstallDir() + u"kick.wav") << "saved on OK";
}

TEST_F(OptionsFrameTest, UncheckingEnableDisablesTheSoundControls) {
  Start();
  // Six values are expected, all false: the five controls 1402 to 1406 and then the check box's
  // own state.
  std::vector<bool> enabled;
  Script()
      .Do([] { ChoosePage(PAGE_SOUNDS); })
      .Tap([] { return CentreOf(IDC_OPT_SND_ENABLE); })
      .Do([&] {
        for (int id = 1402; id <= 1406; ++id) enabled.push_back(IsWindowEnabled(Item(id)) != FALSE);
        enabled.push_back(Checked(IDC_OPT_SND_ENABLE));
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(enabled, std::vector<bool>(6, false));
  // The single tap both greys the controls at once and, through OK, stores the switch as off.
  EXPECT_EQ(RegCzytajLONG(u"snd_enable"), 0u);
}

TEST_F(OptionsFrameTest, AFieldOffersOneCompletionAndTheCloseRequestGivesItTheFocusBack) {
  Start();
  // The word is learnt before the dialog runs, so that "zorbyw" has one completion to offer.
  DbDodajSlowo(u"zorbyword");
  HWND opened = nullptr;
  int rows = 0;
  bool closed = false;
  bool focused = false;
  Script()
      .Do([] {
        // The stored quit message is cleared so that the field holds nothing but what is typed.
        SetWindowText(Item(IDC_OPT_QUITMSG), u"");
        ChoosePage(PAGE_INFO);
        SetFocus(Item(IDC_OPT_QUITMSG));
      })
      .Type(u"zorbyw")
      .Do([&] {
        opened = Options().whisper;
        // The guard keeps the step from questioning a null window. That no window opened is
        // reported after the dialog by the ASSERT_NE on opened.
        if (opened) rows = ListView_GetItemCount(opened);
        // The request names the field that is to get the focus back. It is sent and not posted, so
        // both results can be read on the following lines.
        SendMessage(Dialog(), UM_CLOSEWHISPER, reinterpret_cast<WPARAM>(Item(IDC_OPT_QUITMSG)), 0);
        // Both halves are needed: the dialog must have forgotten the window, and the window itself
        // must be gone.
        closed = Options().whisper == nullptr && !IsWindow(opened);
        focused = GetFocus() == Item(IDC_OPT_QUITMSG);
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(focused);
}

// A keyboard 80 pixels high at the foot of the screen.
class BottomPanel final : public shell::InputPanel {
 public:
  bool IsUp() const override { return up_; }
  bool SetUp(bool up) override {
    up_ = up;
    return true;
  }
  // The top edge at 240 and the bottom at 320 make the 80 pixels. When the panel is down the
  // rectangle is empty, so nothing can overlap it.
  RECT Rect() const override { return up_ ? RECT{0, 240, 240, 320} : RECT{}; }

 private:
  bool up_ = false;
};

TEST_F(OptionsFrameTest, TheKeyboardRaisedUnderTheFocusedFieldMovesTheDialogUpByTheOverlapAndBack) {
  // Installed before the start, so the dialog deals with this panel from the beginning.
  shell::SetPanel(std::make_unique<BottomPanel>());
  Start();
  RECT opened{};
  RECT raised{};
  RECT lowered{};
  RECT field{};
  Script()
      .Do([&] {
        // "Email", low on the "Connection" page.
        SetFocus(Item(IDC_OPT_EMAIL));
        GetWindowRect(Dialog(), &opened);
        SHSipPreference(Dialog(), SIP_UP);
      })
      .Do([&] {
        // The position is read in a step after the one that raised the keyboard, so the dialog has
        // had its turn in the message loop. The way down is measured in the same manner.
        GetWindowRect(Dialog(), &raised);
        GetWindowRect(Item(IDC_OPT_EMAIL), &field);
        SHSipPreference(Dialog(), SIP_DOWN);
      })
      .Do([&] { GetWindowRect(Dialog(), &lowered); })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  // Taken away before the remaining checks, since a failing ASSERT below would leave the function
  // and the panel would stay for later tests.
  shell::SetPanel(nullptr);
  ASSERT_GT(opened.top, raised.top) << "the field lay under the keyboard";
  // 240 is the keyboard's top edge: the field must end exactly there, neither covered nor lifted
  // higher than needed.
  EXPECT_EQ(field.bottom, 240) << "moved by exactly the overlap";
  // Only the top edge goes up while the bottom edge stays, so the raised dialog is taller by the
  // overlap and no gap opens beneath it.
  EXPECT_EQ(raised.bottom, opened.bottom);
  EXPECT_EQ(lowered, opened);
}

}  // namespace

// The "Settings" pages loaded from the settings when the dialog opens and
// written back on OK: every check box and text binding both ways, "whspmax",
// the special lists, the server position, one atomic save with the notify
// list rebuilt, and a damaged settings file.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/options_fixture.h"
#include "commands/notify_list.h"
#include "options/server_dialogs.h"
#include "options/settings_bindings.h"
#include "platform/paths.h"
#include "platform/textconv.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

// Each test puts values in the registry store, runs the dialog through a script and compares what
// the controls showed with what the store holds after OK. The script steps run inside
// RunOptions(), so they fill locals captured by reference, and most checks on those come after it
// returns, when the dialog is gone. Values meant to be on show must be stored before RunOptions().
// StoredDword() and StoredText() read the raw data back, so type and byte length are checked as
// well as content.
constexpr char16_t kKey[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";

class OptionsSettingsTest : public OptionsDialogTest {
 protected:
  static DWORD StoredDword(const char16_t* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    // A missing value, another type or a wrong size all give this marker, which none of the tests
    // expect, so each of them fails the comparison.
    if (!GetValue(kKey, name, type, data) || type != REG_DWORD || data.size() != 4) return 0xDEADBEEF;
    DWORD value = 0;
    std::memcpy(&value, data.data(), 4);
    return value;
  }
  // The text of a string value and its stored data length.
  static std::pair<std::u16string, std::size_t> StoredText(const char16_t* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!GetValue(kKey, name, type, data) || type != REG_SZ) return {u"<none>", 0};
    std::u16string text;
    // Units are put together low byte first; the `i + 1` bound leaves out an odd last byte instead
    // of reading past the end.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
      // The text ends at the first zero unit, while the size returned still counts everything
      // after it, so padding up to a fixed length shows in the size alone.
      if (unit == 0) break;
      text.push_back(unit);
    }
    return {text, data.size()};
  }
  static std::u16string Name(const SettingBinding& b) { return std::u16string(b.value); }
  // A text of exactly n characters, different for each seed.
  static std::u16string TextOfLength(int n, char16_t seed) {
    std::u16string text;
    // The letters run on from the seed and wrap after z: length 3 with seed 25 gives "zab". Seeds
    // that differ by a multiple of 26 give the same text.
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(u'a' + (seed + i) % 26));
    return text;
  }
};

// The bindings as the pages list them: value, control and, for texts, the
// stored length in bytes.
struct Expected {
  std::u16string_view value;
  int control;
  DWORD bytes;  // 0: a check box
};
// The order counts: entry i is compared with binding i, so a binding added or moved needs the same
// change here.
constexpr Expected kExpected[] = {
    {u"nick", 1110, 120},      {u"alternick", 1112, 120}, {u"fullname", 1114, 500}, {u"email", 1116, 240},
    {u"short_jp", 1201, 0},    {u"show_adr", 1202, 0},    {u"rejoin", 1203, 0},     {u"reconnect", 1206, 0},
    {u"hideping", 1207, 0},    {u"skipmotd", 1208, 0},    {u"splashscr", 1209, 0},  {u"snd_enable", 1401, 0},
    {u"tstamps", 1501, 0},     {u"partmsg", 1503, 500},   {u"quitmsg", 1505, 500},  {u"en_ignore", 1511, 0},
    {u"en_hlights", 1513, 0},  {u"en_notify", 1515, 0},   {u"not_whois", 1517, 0},  {u"logchan", 1601, 0},
    {u"logpriv", 1602, 0},     {u"logstat", 1603, 0},     {u"logpath", 1605, 500},  {u"debug", 1604, 0},
    {u"whsp_enable", 1609, 0}, {u"whspteach", 1610, 0},   {u"whspback", 1611, 0},
};

TEST(OptionsBindingsTest, EveryCheckAndTextSettingHasItsControlOnItsPage) {
  const auto bindings = SettingBindings();
  // Has to stop the test on a mismatch, because the loop indexes kExpected with the bindings' own
  // count.
  ASSERT_EQ(bindings.size(), std::size(kExpected));
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const SettingBinding& b = bindings[i];
    EXPECT_EQ(b.value, kExpected[i].value);
    EXPECT_EQ(b.control, kExpected[i].control) << std::string(b.value.begin(), b.value.end());
    EXPECT_EQ(b.kind == BindingKind::Text ? b.readBytes : 0u, kExpected[i].bytes);
    // A field keeps what its stored length holds with the terminator.
    if (b.kind == BindingKind::Text) {
      // Two bytes a character, less the terminator: 120 bytes keep 59 characters, 240 keep 119 and
      // 500 keep 249.
      EXPECT_EQ(b.savedChars, static_cast<int>(b.readBytes / 2) - 1);
      EXPECT_EQ(b.limit, b.savedChars);
    }
    // On its page, or on one of the Info page's sub-pages.
    auto within = [&](const PageControls& p) {
      for (const IdRange& r : p.ranges) {
        if (b.control >= r.first && b.control <= r.last) return true;
      }
      return false;
    };
    bool shown = within(kOptionPages[b.page]);
    // A control found only in a sub-page's ranges counts for bindings of PAGE_INFO and no other
    // page.
    for (const PageControls& sub : kSpecialListPages) shown = shown || (b.page == PAGE_INFO && within(sub));
    EXPECT_TRUE(shown) << b.control << " on page " << b.page;
  }
}

// Every binding gets a start value that depends on its index, is checked on the open dialog,
// changed there, and checked again in the store after OK. A value that reaches a neighbour's
// control, or is merely left as it was, therefore shows up.
TEST_F(OptionsSettingsTest, EveryBindingGoesFromItsValueToItsControlAndBack) {
  const auto bindings = SettingBindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const SettingBinding& b = bindings[i];
    if (b.kind == BindingKind::Check) {
      // Check boxes alternate by index, even ones off and odd ones on, so both states are loaded
      // and both are saved.
      RegZapiszLONG(Name(b), i % 2);
    } else {
      // The text fills the field to its last character, so a cut by even one character on loading
      // or saving is noticed.
      RegZapiszMsg(Name(b), TextOfLength(b.savedChars, static_cast<char16_t>(i)), b.readBytes);
    }
  }
  Start();
  std::vector<std::u16string> problems;
  Script()
      .Do([&] {
        for (std::size_t i = 0; i < bindings.size(); ++i) {
          const SettingBinding& b = bindings[i];
          HWND control = Item(b.control);
          if (b.kind == BindingKind::Check) {
            // The state is compared before the toggle below changes it; mismatches are gathered
            // here and reported once the dialog has closed.
            if (Checked(b.control) != (i % 2 == 1)) problems.push_back(Name(b) + u" shown wrong");
            OpPrzelaczCheck(Dialog(), b.control);
            continue;
          }
          if (TextOf(control) != TextOfLength(b.savedChars, static_cast<char16_t>(i)))
            problems.push_back(Name(b) + u" shown wrong");
          if (SendMessage(control, EM_GETLIMITTEXT, 0, 0) != b.limit) problems.push_back(Name(b) + u" limit");
          // Moving the seed by 7, which is no multiple of 26, makes every character differ from
          // the one loaded.
          const std::u16string next = TextOfLength(b.savedChars, static_cast<char16_t>(i + 7));
          SetWindowText(control, next.c_str());
        }
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_TRUE(problems.empty()) << ToUtf8(problems.empty() ? u"" : problems.front());
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const SettingBinding& b = bindings[i];
    const std::u16string name = Name(b);
    if (b.kind == BindingKind::Check) {
      // The expected value is the opposite of the one stored at the start: odd indexes began at 1
      // and end at 0.
      EXPECT_EQ(StoredDword(name.c_str()), i % 2 == 1 ? 0u : 1u) << ToUtf8(name);
    } else {
      const auto [text, size] = StoredText(name.c_str());
      EXPECT_EQ(text, TextOfLength(b.savedChars, static_cast<char16_t>(i + 7))) << ToUtf8(name);
      EXPECT_EQ(size, b.readBytes) << ToUtf8(name);
    }
  }
}

// The typed route to the limit: 70 keys go in and 59 characters stay, which is what 120 bytes hold
// beside the terminator. SetWindowText() is used only to empty the field, so that the whole limit
// is left for the keys.
TEST_F(OptionsSettingsTest, AFieldTakesNoMoreThanItsSettingKeeps) {
  Start();
  std::u16string inField;
  Script()
      .Do([] {
        SetWindowText(Item(IDC_OPT_NICK), u"");
        SetFocus(Item(IDC_OPT_NICK));
      })
      .Type(std::u16string(70, u'n'))
      .Do([&] { inField = TextOf(Item(IDC_OPT_NICK)); })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(inField, std::u16string(59, u'n'));
  EXPECT_EQ(StoredText(u"nick").first, std::u16string(59, u'n'));
}

struct WhispCase {
  std::optional<DWORD> stored;  // none: the value is missing
  std::u16string shown;
};

TEST_F(OptionsSettingsTest, WhspmaxSelectsItsEntryAndAValueWithoutOneShowsTheDefault) {
  // Values 1 to 5 have an entry of their own; 0, 9 and a missing value have none and show "2".
  const WhispCase cases[] = {{2, u"2"}, {1, u"1"}, {5, u"5"}, {0, u"2"}, {9, u"2"}, {std::nullopt, u"2"}};
  Start();
  for (const WhispCase& c : cases) {
    // Each case sets or deletes the value itself, since the OK that ended the previous run has
    // saved a selection.
    if (c.stored) {
      RegZapiszLONG(u"whspmax", *c.stored);
    } else {
      HKEY key = nullptr;
      RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key);
      RegDeleteValue(key, u"whspmax");
      RegCloseKey(key);
    }
    std::u16string shown;
    std::vector<std::u16string> entries;
    Script()
        .Do([&] {
          shown = ComboSelectedText(IDC_OPT_WHSP_MAX);
          entries = ComboEntries(IDC_OPT_WHSP_MAX);
        })
        .Do(&Ok);
    ASSERT_TRUE(RunOptions());
    // The message prints 0xFFFFFFFF for the case with the missing value.
    EXPECT_EQ(shown, c.shown) << (c.stored ? *c.stored : 0xFFFFFFFFu);
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5"}));
  }
  // Entries count from 0, so index 4 is the entry "5", and the number saved is the entry's, not
  // the index.
  Script().Do([] { SendDlgItemMessage(Dialog(), IDC_OPT_WHSP_MAX, CB_SETCURSEL, 4, 0); }).Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(StoredDword(u"whspmax"), 5u);
}

struct ListCase {
  std::u16string stored;
  std::vector<std::u16string> entries;
  std::u16string saved;
};

// A blank ends an entry, and a run without characters makes none: "x  y " loads as x and y and is
// saved as "x y " with single blanks. Saving puts a blank after every entry, the last one too,
// which is why the saved form loads again in full.
TEST_F(OptionsSettingsTest, ASpecialListIsOneEntryPerBlankEndedRunBothWays) {
  const ListCase cases[] = {
      {u"a b ", {u"a", u"b"}, u"a b "},
      {u"", {}, u""},
      {u"alice bob carol", {u"alice", u"bob"}, u"alice bob "},  // no blank after carol: no entry
      {u"x  y ", {u"x", u"y"}, u"x y "},
  };
  Start();
  for (const ListCase& c : cases) {
    RegZapiszMsg(u"hlights", c.stored, 2002);
    std::vector<std::u16string> entries;
    // Neither an index nor the -1 of an empty combo, so a step that never ran can't pass for a
    // result.
    int selected = -2;
    Script()
        .Do([&] {
          entries = ComboEntries(IDS_SPLIST_HLIGHTS);
          selected = ComboSelection(IDS_SPLIST_HLIGHTS);
        })
        .Do(&Ok);
    ASSERT_TRUE(RunOptions());
    EXPECT_EQ(entries, c.entries) << ToUtf8(c.stored);
    // A list with entries opens with its first one selected.
    EXPECT_EQ(selected, c.entries.empty() ? -1 : 0) << ToUtf8(c.stored);
    const auto [text, size] = StoredText(u"hlights");
    EXPECT_EQ(text, c.saved) << ToUtf8(c.stored);
    // The stored length stays 2002 bytes however short the list is, even for the empty one.
    EXPECT_EQ(size, 2002u);
  }
}

// Entries are taken in order while they fit, each costing its length plus one blank. Here 250 + 8
// + 250 + 250 makes 758; the fourth long entry would bring it to 1008 and is skipped, but "z"
// after it needs only 2 and still goes in, for 760. Leaving one out doesn't end the list.
TEST_F(OptionsSettingsTest, AnEntryThatWouldPassTheListsThousandCharactersIsLeftOut) {
  Start();
  // Four entries of 249 characters with their blanks fill the 1000 exactly.
  std::vector<std::u16string> added;
  for (char16_t c : {u'a', u'b', u'c', u'd'}) added.push_back(std::u16string(249, c));
  Script()
      .Do([&] {
        HWND combo = Item(IDS_SPLIST_IGNORES);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(added[0].c_str()));
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"toolong"));
        for (std::size_t i = 1; i < added.size(); ++i)
          SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(added[i].c_str()));
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"z"));
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  const auto [text, size] = StoredText(u"ignore");
  std::u16string expected;
  for (const std::u16string& e : added) expected += e + u" ";
  // "toolong" fit when it came, and pushed out the last long entry.
  std::u16string withShort = added[0] + u" toolong " + added[1] + u" " + added[2] + u" ";
  EXPECT_EQ(text, withShort + u"z ");
  EXPECT_LE(text.size(), 1000u);
  // 1000 characters and the terminator, at two bytes each.
  EXPECT_EQ(size, 2002u);
}

// Positions count from 0, so 2 is the second "Beta" line. Positions 1 and 2 share a name, and only
// the position tells them apart.
TEST_F(OptionsSettingsTest, OkSavesTheSelectedServersPositionAndTheServerFile) {
  WriteFile(DataPath("servers.txt"),
            "Alpha\tirc.alpha.example\t6667\t\r\nBeta\tone.beta.example\t6667\t\r\nBeta\ttwo.beta."
            "example\t6667\t\r\n");
  RegZapiszLONG(u"server", 2);
  Start();
  int shownPosition = -2;
  Script()
      .Do([&] {
        shownPosition = SelectedServerPosition(Dialog());
        // The value and the file are removed while the dialog is open, so whatever the checks find
        // afterwards was written by OK and isn't left over from the setup.
        HKEY key = nullptr;
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key);
        RegDeleteValue(key, u"server");
        RegCloseKey(key);
        std::remove(DataPath("servers.txt").c_str());
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  EXPECT_EQ(shownPosition, 2);
  EXPECT_EQ(StoredDword(u"server"), 2u);
  ServerList list;
  ASSERT_TRUE(SrvCzytajPlik(list));
  ASSERT_EQ(list.size(), 3u);
  // The server's address proves that the second "Beta" kept its place in the rewritten file.
  EXPECT_EQ(list[2].server, u"two.beta.example");
}

// Counts the replacements of "registry.txt" in the config folder.
class StoreSaves {
 public:
  // The descriptor is non-blocking so that Count() can drain the queue and return instead of
  // waiting for another event.
  StoreSaves() : fd_(inotify_init1(IN_NONBLOCK)) {
    // The folder is watched, not the file, so a file renamed over the old one is seen too. Only
    // changes after this call count.
    watch_ = inotify_add_watch(fd_, ConfigDir().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~StoreSaves() { close(fd_); }
  bool ok() const { return fd_ >= 0 && watch_ >= 0; }
  // Adds the events queued since the last call to a running total. A save through a temporary file
  // counts once: closing that file carries another name, and only the rename carries
  // "registry.txt".
  int Count() {
    // The kernel fills the buffer with inotify_event records, which are then read in place and
    // need that alignment.
    alignas(inotify_event) char buffer[8192];
    // With the queue empty the read returns -1, which ends the loop.
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        const bool store = e->len > 0 && std::string(e->name) == "registry.txt";
        // Written in place or renamed over: either is one save.
        if (store && (e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) ++count_;
        // Records vary in length: `len` counts the name and its padding behind the fixed part.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return count_;
  }

 private:
  int fd_;
  int watch_ = -1;
  int count_ = 0;
};

TEST_F(OptionsSettingsTest, OkWritesEveryPageInOneSaveAndRebuildsTheNotifyList) {
  RegZapiszMsg(u"notify", u"old ", 2002);
  Start();
  // Builds the list in memory from "old " first, so the final check shows that OK changed a list
  // already loaded.
  NotifyList_Load();
  std::unique_ptr<StoreSaves> saves;
  Script()
      .Do([&] {
        ChoosePage(PAGE_INFO);
        HWND combo = Item(IDS_SPLIST_NOTIFY);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"newnick"));
        OpPrzelaczCheck(Dialog(), IDC_OPT_TSTAMPS);
        SetWindowText(Item(IDC_OPT_QUITMSG), u"bye now");
        // Made as the last thing before OK, so that saves from the setup and the start aren't
        // counted.
        saves = std::make_unique<StoreSaves>();
      })
      .Do(&Ok);
  ASSERT_TRUE(RunOptions());
  // The pointer stays null if the step never ran, and without a working watch the count would mean
  // nothing.
  ASSERT_TRUE(saves && saves->ok());
  // Changes on several controls and the notify list end in a single replacement of the file.
  EXPECT_EQ(saves->Count(), 1);
  EXPECT_EQ(StoredText(u"quitmsg").first, u"bye now");
  EXPECT_EQ(StoredText(u"notify").first, u"old newnick ");
  std::vector<std::u16string> nicks;
  for (const NotifyNode& n : NotifyState()) nicks.push_back(n.nick);
  // The list in memory is read without another load, so it was OK that brought it up to date.
  EXPECT_EQ(nicks, (std::vector<std::u16string>{u"old", u"newnick"}));
  // What the main window shows next is read from the file written.
  ReloadRegistryForTests();
  EXPECT_EQ(StoredDword(u"tstamps"), 1u);
}

TEST_F(OptionsSettingsTest, ADamagedSettingsFileOpensWithTheDefaultsAndOkWritesEveryValue) {
  Start();
  // Written after Start(), so the damaged file replaces what the start had stored; the reload then
  // makes the program read it.
  WriteFile(ConfigDir() + "/registry.txt", std::string("\x01\x02 not a store\n[[[\n\"nick\"=dword:zz\n", 32));
  ReloadRegistryForTests();
  std::vector<int> checked;
  std::u16string whispers;
  // Starts as something other than empty, since an empty field is the expected result.
  std::u16string nick = u"?";
  Script()
      .Do([&] {
        for (const SettingBinding& b : SettingBindings()) {
          if (b.kind == BindingKind::Check && Checked(b.control)) checked.push_back(b.control);
        }
        whispers = ComboSelectedText(IDC_OPT_WHSP_MAX);
        nick = TextOf(Item(IDC_OPT_NICK));
        SetWindowText(Item(IDC_OPT_NICK), u"mended");
      })
      .Do(&Ok);
  EXPECT_TRUE(RunOptions());
  // The first start's defaults: splash screen, sounds and whispers on.
  EXPECT_EQ(checked, (std::vector<int>{IDC_OPT_SPLASH, IDC_OPT_SND_ENABLE, IDC_OPT_WHSP_ENABLE}));
  EXPECT_EQ(whispers, u"2");
  EXPECT_EQ(nick, u"");
  // Drops what is held in memory, so the checks below see only what OK wrote to the file.
  ReloadRegistryForTests();
  for (const SettingBinding& b : SettingBindings()) {
    // Every binding must exist in the store, also those whose controls nobody touched.
    EXPECT_TRUE(HasValue(kKey, Name(b).c_str())) << ToUtf8(Name(b));
  }
  EXPECT_EQ(StoredText(u"nick").first, u"mended");
  // The default that was merely shown is saved as a real value.
  EXPECT_EQ(StoredDword(u"whspmax"), 2u);
  EXPECT_EQ(StoredDword(u"splashscr"), 1u);
}

}  // namespace

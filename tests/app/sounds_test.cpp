// Event sounds: each event plays its own file from the installation folder,
// "snd_enable" silences them all, and the options page's list reads and
// writes the sounds subkey.
#include "handlers_fixture.h"
#include "platform/sound.h"

using namespace platform;

namespace handlertest {
namespace {

using SoundsTest = HandlerTest;

// Each event is checked right after it plays: NewSamples gives the samples added since its
// previous call, so the count compared with SamplesOf belongs to this one event.
TEST_F(SoundsTest, EveryEventPlaysItsOwnFile) {
  for (const SoundEvent& e : kSoundEvents) {
    EXPECT_EQ(PlayWAV(e.name), 1);
    EXPECT_EQ(NewSamples(), SamplesOf(e.name)) << ToUtf8(e.name);
  }
}

TEST_F(SoundsTest, EachHandlerChoosesItsEvent) {
  Channel(u"#c", {u"@op", u"me", u"bob", u"carol"});
  // Drops whatever the channel setup played, so the first case below counts its own line alone.
  NewSamples();
  // The lines run in this order against one channel and build on each other: dave joins before he
  // parts, and "me" gains op and voice before losing them. Reordering them can change which event
  // a line causes.
  const std::pair<const char16_t*, std::u16string_view> cases[] = {
      {u":dave!d@h JOIN #c", u"join"},        {u":dave!d@h PART #c", u"part"},
      {u":op!o@h KICK #c carol :x", u"kick"}, {u":bob!b@h QUIT :bye", u"quit"},
      {u":op!o@h MODE #c +o me", u"op"},      {u":op!o@h MODE #c -o me", u"deop"},
      {u":op!o@h MODE #c +v me", u"voice"},   {u":op!o@h MODE #c -v me", u"devoice"},
      {u":op!o@h INVITE me #d", u"invite"},
  };
  for (const auto& [line, event] : cases) {
    Receive(line);
    EXPECT_EQ(NewSamples(), SamplesOf(event)) << ToUtf8(line);
  }
  // A nick change, a ping, a topic and a server error have no event of their own, so the sample
  // count has to stay at zero after each.
  for (const char16_t* silent :
       {u":a!b@c NICK d", u"PING :x", u":op!o@h TOPIC #c :t", u"ERROR :Closing Link: x"}) {
    Receive(silent);
    EXPECT_EQ(NewSamples(), 0u) << ToUtf8(silent);
  }
}

TEST_F(SoundsTest, ANewQueryTabPlaysQueryAndAChannelTabNothing) {
  // Index 0 is the status tab, so a newly added tab has index 1 or higher.
  ASSERT_GE(dodaj_zakladke(tab, u"#chan"), 1);
  EXPECT_EQ(NewSamples(), 0u);
  ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);
  EXPECT_EQ(NewSamples(), SamplesOf(u"query"));
  // Tab names are compared without case, so this call finds the "bob" tab and creates nothing,
  // which is why no second query sound follows.
  dodaj_zakladke(tab, u"BOB");  // already there
  EXPECT_EQ(NewSamples(), 0u);
}

TEST_F(SoundsTest, SoundsAreOnUnlessTheSwitchIsZero) {
  // kMissingNumber marks the case where the value is deleted: a missing switch counts as on, as
  // does any non-zero number tried here, such as 2.
  const std::pair<DWORD, bool> cases[] = {{0, false}, {1, true}, {2, true}, {kMissingNumber, true}};
  for (const auto& [value, plays] : cases) {
    if (value == kMissingNumber)
      DeleteSetting(u"snd_enable");
    else
      SetSetting(u"snd_enable", value);
    // All events play before the count is read once. The expected total is the sum over all their
    // files, so one event wrongly silenced or wrongly played makes the case fail.
    for (const SoundEvent& e : kSoundEvents) PlayWAV(e.name);
    std::size_t all = 0;
    for (const SoundEvent& e : kSoundEvents) all += SamplesOf(e.name);
    EXPECT_EQ(NewSamples(), plays ? all : 0u) << value;
  }
}

TEST_F(SoundsTest, AFolderPartStaysInsideTheInstallationFolder) {
  ASSERT_TRUE(std::filesystem::create_directories(DataPath("more")));
  WriteFile(DataPath("more/j.wav"), MakeWav(3));
  // The stored value may name a subfolder. It is appended to the installation folder as it stands,
  // forward slash included, as the path check below shows.
  SetText(kSoundsKey, u"join", u"more/j.wav");
  std::u16string path = u"unchanged";
  RegWczytajDzwiek(u"join", path);
  EXPECT_EQ(path, InstallDir() + u"more/j.wav");
  PlayWAV(u"join");
  // A file built with MakeWav(3) counts as 6 samples, which shows that the file in the subfolder
  // was the one played.
  EXPECT_EQ(NewSamples(), 6u);
}

TEST_F(SoundsTest, AnEventWithoutAFileLeavesThePathAndPlaysNothing) {
  // An empty value and an unknown event are treated alike: RegWczytajDzwiek leaves the caller's
  // string untouched. A caller that reuses a string must therefore clear it first, or it keeps the
  // earlier path.
  SetText(kSoundsKey, u"op", u"");
  std::u16string path = u"as prepared";
  RegWczytajDzwiek(u"op", path);
  RegWczytajDzwiek(u"no such event", path);
  EXPECT_EQ(path, u"as prepared");
  PlayWAV(u"op");
  PlayWAV(u"no such event");
  EXPECT_EQ(NewSamples(), 0u);
}

TEST_F(SoundsTest, AMissingFileIsOnlyLogged) {
  InstallWithDebug();
  SetText(kSoundsKey, u"kick", u"gone.wav");
  // The result is 1 although the file is missing, so it does not tell a caller whether anything
  // was heard; the failure shows in the log alone.
  EXPECT_EQ(PlayWAV(u"kick"), 1);
  EXPECT_EQ(NewSamples(), 0u);
  // The log entry holds the function, the failing call and the error code, separated by tabs. Code
  // 2 is the Windows error for a file that was not found.
  EXPECT_NE(ErrorLog().find("PlayWAV\t\tPlaySound2 : 2\t\t"), std::string::npos) << ErrorLog();
}

TEST_F(SoundsTest, TheOptionsListReadsAndWritesEveryEvent) {
  HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | LVS_REPORT, 0, 0, 200, 200, main, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  // Column 0 takes the event's name and column 1 its file name, which is the column the load fills
  // and the save reads.
  for (int c = 0; c < 2; ++c) {
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ASSERT_EQ(ListView_InsertColumn(list, c, &column), c);
  }
  // Rows follow the order of kSoundEvents, and the checks below rely on it: row 0 is "join", row
  // 11 "voice" and row 12 "devoice".
  for (int i = 0; i < static_cast<int>(kSoundEvents.size()); ++i) {
    // pszText needs a writable, terminated buffer, so the name is copied into a string that
    // outlives the insert call.
    std::u16string label(kSoundEvents[static_cast<std::size_t>(i)].name);
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = label.data();
    ASSERT_EQ(ListView_InsertItem(list, &item), i);
  }
  SetText(kSoundsKey, u"voice", u"");
  EXPECT_EQ(RegWczytajDzwieki(list), 1);
  auto cell = [&](int row) {
    char16_t text[300] = {};
    ListView_GetItemText(list, row, 1, text, 300);
    return std::u16string(text);
  };
  EXPECT_EQ(cell(0), u"join.wav");
  EXPECT_EQ(cell(11), u"");
  EXPECT_EQ(cell(12), u"devoice.wav");

  ListView_SetItemText(list, 0, 1, u"other.wav");
  ListView_SetItemText(list, 12, 1, u"");
  EXPECT_EQ(RegZapiszDzwieki(list), 1);
  for (std::size_t i = 0; i < kSoundEvents.size(); ++i) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(GetValue(kSoundsKey, std::u16string(kSoundEvents[i].name).c_str(), type, data));
    EXPECT_EQ(type, REG_SZ);
    // Each value has the same fixed size whatever the length of its text.
    EXPECT_EQ(data.size(), kSoundValueBytes);  // also the empty ones
  }
  std::u16string path;
  RegWczytajDzwiek(u"join", path);
  EXPECT_EQ(path, InstallDir() + u"other.wav");
  // Cleared because an event without a file leaves the string alone; otherwise the path of "join"
  // would still be in it.
  path.clear();
  RegWczytajDzwiek(u"devoice", path);
  EXPECT_EQ(path, u"");
}

// Runs against the installed defaults instead of prepared test files, so it checks the shipped
// sounds together with the settings that name them.
class DefaultSoundsTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    backend = &InstallHeadlessBackend(240, 320);
    RegTworzKlucz();  // installs the shipped sounds and writes the defaults
  }
  void TearDown() override {
    // Tears down in the reverse order of SetUp; backend must not be used after this call.
    ResetWindowSystem();
    AppHomeTest::TearDown();
  }
  HeadlessBackend* backend = nullptr;
};

TEST_F(DefaultSoundsTest, AJoinPlaysTheShippedFileAndAnInvitationNothing) {
  const std::u16string join = InstallDir() + u"join.wav";
  ASSERT_TRUE(Exists(ToUtf8(join)));
  // Playing the file directly gives the reference count. SamplesPlayed is a running total, so if
  // this adds n, the same file played through PlayWAV must bring it to 2n.
  PlaySound(join.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
  const std::size_t direct = backend->SamplesPlayed();
  ASSERT_GT(direct, 0u);
  PlayWAV(u"join");
  EXPECT_EQ(backend->SamplesPlayed(), 2 * direct);
  // Neither event makes a sound under the defaults, so the total stays at 2n.
  PlayWAV(u"invite");
  PlayWAV(u"query");
  EXPECT_EQ(backend->SamplesPlayed(), 2 * direct);
}

TEST_F(DefaultSoundsTest, EveryDefaultFileIsShippedAndPlays) {
  for (const SoundEvent& e : kSoundEvents) {
    // An event without a default file adds no samples and would fail the growth check below.
    if (e.defaultFile.empty()) continue;
    const std::size_t before = backend->SamplesPlayed();
    PlayWAV(e.name);
    EXPECT_GT(backend->SamplesPlayed(), before) << ToUtf8(e.name);
  }
}

}  // namespace
}  // namespace handlertest

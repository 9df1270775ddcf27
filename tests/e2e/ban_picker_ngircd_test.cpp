// "Remove ban" from the channel's tap-and-hold menu against a real ngircd:
// the client asks the server for the ban list, the main window's timer opens
// the picker with the bans it got, and a ban tapped there and removed is
// lifted, as the banned peer sees it. Stylus only: hold, lift, tap.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/prompt_answers.h"
#include "commands/ban_request.h"
#include "menu_ngircd_fixture.h"

using namespace platform;

namespace {

// The channel menu in a one-pixel frame: its item rows, and one separator
// below "Remove ban" (before the search items at the end).
constexpr int kChannelMenuRows = 14;
constexpr int kRemoveBanRow = 8;
constexpr int kPopupFrame = 1;
constexpr int kSeparatorHeight = 7;

constexpr char16_t kMask[] = u"alice!*@*";

// What the picker showed when it opened.
struct PickerSeen {
  std::u16string caption;
  std::u16string label;
  std::vector<std::u16string> entries;
  bool removeEnabled = true;
  std::uint64_t openedAfterMs = 0;  // from the end of the list
};

std::u16string TextOf(HWND hwnd) {
  char16_t text[200] = {};
  GetWindowText(hwnd, text, 200);
  return text;
}

class BanPickerNgircdTest : public e2e::MenuNgircdTest {
 protected:
  // The hold has to reach the view's own gesture handling.
  bool RealViews() const override { return true; }

  void SetUp() override {
    MenuNgircdTest::SetUp();
    if (HasFatalFailure()) return;
    Join(alice, "alice", "#ops");
    ASSERT_TRUE(NicksAre(u"#ops", {u"alice"})) << Dump(u"");
    ShowChannel();
    PumpMessages();
  }

  static HWND Popup() { return FindWindow(u"PopupMenu", nullptr); }
  // The picker while it is open.
  HWND Picker() const {
    const HWND active = GetActiveWindow();
    return active && active != main && GetDlgItem(active, IDC_PICK_LIST) ? active : nullptr;
  }

  // The screen centre of a row of the open channel menu.
  static POINT MenuRowCentre(int row) {
    RECT r{};
    GetWindowRect(Popup(), &r);
    const int rowHeight = (r.bottom - r.top - 2 * kPopupFrame - kSeparatorHeight) / kChannelMenuRows;
    return POINT{(r.left + r.right) / 2, r.top + kPopupFrame + row * rowHeight + rowHeight / 2};
  }
  static POINT EntryCentre(HWND picker, int entry) {
    const HWND list = GetDlgItem(picker, IDC_PICK_LIST);
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }
  static POINT ButtonCentre(HWND picker, int id) { return modaltest::CentreOf(GetDlgItem(picker, id)); }

  // A tap-and-hold in the middle of the channel's scrollback; the stylus is
  // lifted once the menu shows, then "Remove ban" is tapped.
  void HoldAndTapRemoveBan() {
    const HWND view = pobierz_hwndtxt(tab, u"#ops");
    ASSERT_NE(view, nullptr);
    const POINT at = modaltest::CentreOf(view);
    ASSERT_EQ(WindowFromPoint(at), view);
    modaltest::ModalScript s(*backend);
    s.Add(support::StylusAt(InputEvent::Kind::StylusDown, at));
    s.Until([] { return IsMenuTracking(); });
    s.Add(support::StylusAt(InputEvent::Kind::StylusUp, at));
    s.Tap([] { return MenuRowCentre(kRemoveBanRow); });
    s.Install();
    RunFor(2000);
    EXPECT_TRUE(s.Finished());
    EXPECT_FALSE(IsMenuTracking());
  }

  // The server's answer read by the receive poll: its end starts timer 3,
  // whose tick opens the picker. What it shows is noted, then `taps` finish
  // it.
  PickerSeen PickFromBanList(const std::function<void(modaltest::ModalScript&)>& taps) {
    PickerSeen seen;
    if (!PumpUntil([] { return App().timerBanList != 0; })) {
      ADD_FAILURE() << "timer 3 was not started\n" << Dump(u"");
      return seen;
    }
    const std::uint64_t listEnded = backend->NowMs();
    modaltest::ModalScript s(*backend);
    s.Until([this] { return Picker() != nullptr; }).Do([this, &seen, listEnded] {
      seen.openedAfterMs = backend->NowMs() - listEnded;
      const HWND picker = Picker();
      seen.caption = TextOf(picker);
      seen.label = TextOf(GetDlgItem(picker, IDC_PICK_LABEL));
      const HWND list = GetDlgItem(picker, IDC_PICK_LIST);
      for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char16_t text[200] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        seen.entries.push_back(text);
      }
      seen.removeEnabled = IsWindowEnabled(GetDlgItem(picker, IDOK)) != FALSE;
    });
    taps(s);
    s.Install();
    RunFor(2000);
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(Picker(), nullptr);
    EXPECT_EQ(App().timerBanList, 0u);
    return seen;
  }

  scripted::Peer alice;
};

TEST_F(BanPickerNgircdTest, ABanTappedInThePickerIsLiftedAndTheListIsThenEmpty) {
  Typed(u"/mode #ops +b alice!*@*");
  ASSERT_TRUE(alice.WaitFor("MODE #ops +b alice!*@*", 5000));

  HoldAndTapRemoveBan();
  const PickerSeen first = PickFromBanList([this](modaltest::ModalScript& s) {
    s.Tap([this] { return EntryCentre(Picker(), 0); }).Tap([this] { return ButtonCentre(Picker(), IDOK); });
  });
  EXPECT_GE(first.openedAfterMs, 100u);
  EXPECT_EQ(first.caption, u"#ops banlist");
  EXPECT_EQ(first.label, u"Select ban to remove:");
  EXPECT_EQ(first.entries, std::vector<std::u16string>{kMask});
  EXPECT_FALSE(first.removeEnabled);  // until the entry was tapped
  EXPECT_TRUE(alice.WaitFor("MODE #ops -b alice!*@*", 5000));
  EXPECT_TRUE(App().pendingChannel.empty());
  EXPECT_TRUE(Bans().bans.empty());

  // Asked again, the server has no ban left: an empty picker that cannot be
  // confirmed, only cancelled.
  HoldAndTapRemoveBan();
  bool openAfterRemove = false;
  const PickerSeen second = PickFromBanList([this, &openAfterRemove](modaltest::ModalScript& s) {
    s.Tap([this] { return ButtonCentre(Picker(), IDOK); })
        .Do([this, &openAfterRemove] { openAfterRemove = Picker() != nullptr; })
        .Tap([this] { return ButtonCentre(Picker(), IDCANCEL); });
  });
  EXPECT_EQ(second.caption, u"#ops banlist");
  EXPECT_TRUE(second.entries.empty());
  EXPECT_FALSE(second.removeEnabled);
  EXPECT_TRUE(openAfterRemove);
}

}  // namespace

// Pop-up menus driven by stylus and keys through the headless backend.
#include "menu_fixture.h"

namespace menutest {
namespace {

TEST_F(MenuTest, TapOnItemReturnsItsCommand) {
  HMENU m = Popup({u"Join", u"Part", u"List"});
  ModalScript script(*backend_);
  // The script is installed before Track because Track returns only once the menu has closed. The
  // tap takes a function, as the row has no place on the screen until then.
  script.Tap([] { return RowCentre(1); }).Install();
  EXPECT_EQ(Track(m, 20, 40), 101);
  EXPECT_EQ(OpenMenuWindow(), nullptr) << "the menu window is gone after the choice";
  EXPECT_TRUE(Log().commands.empty()) << "TPM_RETURNCMD posts nothing";
}

TEST_F(MenuTest, TapOutsideDismissesWithZero) {
  HMENU m = Popup({u"Join", u"Part"});
  ModalScript script(*backend_);
  script.TapAt(POINT{230, 310}).Install();
  EXPECT_EQ(Track(m, 20, 40), 0);
  EXPECT_EQ(OpenMenuWindow(), nullptr);
  // A wrongly posted command would reach the log only when messages are pumped; without this call
  // the empty log would prove nothing.
  PumpMessages();
  EXPECT_TRUE(Log().commands.empty());
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
  HMENU m = Popup({u"Join", u"Part"});
  ModalScript script(*backend_);
  script.Tap([] { return RowCentre(0); }).Install();
  // Without TPM_RETURNCMD the result is just success. The command, 100 for the first row, arrives
  // through the owner's message queue.
  EXPECT_EQ(Track(m, 20, 40, TPM_LEFTALIGN), TRUE);
  PumpMessages();
  EXPECT_EQ(Log().commands, std::vector<UINT>{100});
}

TEST_F(MenuTest, GreyedItemsAndSeparatorsCannotBeChosen) {
  // The separator uses up a row but no id, so "Paste" is row 2 with id 101.
  HMENU m = Popup({u"Cut", nullptr, u"Paste"});
  EnableMenuItem(m, 101, MF_BYCOMMAND | MF_GRAYED);  // "Paste"
  ModalScript script(*backend_);
  script
      .Tap([] { return RowCentre(2); })  // greyed: the menu stays open
      .Tap([] { return RowCentre(1); })  // separator: still open
      .Tap([] { return RowCentre(0); })  // "Cut"
      .Install();
  EXPECT_EQ(Track(m, 20, 40), 100);
  EXPECT_TRUE(script.Finished());
}

TEST_F(MenuTest, KeyboardMovesSkipsSeparatorsAndChooses) {
  HMENU m = Popup({u"One", nullptr, u"Two", u"Three"});
  ModalScript script(*backend_);
  // Starts at a value that is no row, so a step that never ran cannot pass for a right answer.
  int hotAfterTwoDowns = -1;
  script.Key(VK_DOWN)
      .Key(VK_DOWN)
      .Do([&] { hotAfterTwoDowns = HotRow(); })
      .Key(VK_DOWN)
      .Key(VK_UP)
      .Key(VK_RETURN)
      .Install();
  EXPECT_EQ(Track(m, 20, 40), 101);  // down to One, Two, Three, back up to Two
  EXPECT_EQ(hotAfterTwoDowns, 2) << "the separator is skipped";
}

TEST_F(MenuTest, EscapeDismissesAndEnterOnAGreyedItemDoesNothing) {
  HMENU m = Popup({u"One"});
  EnableMenuItem(m, 0, MF_BYPOSITION | MF_GRAYED);
  ModalScript script(*backend_);
  // Escape is pressed without a release because the loop ends on the press. A queued release would
  // stay behind and Finished would be false.
  script.Key(VK_DOWN).Key(VK_RETURN).KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(Track(m, 20, 40), 0);
  EXPECT_TRUE(script.Finished());
}

// Both taps ask for row 1 but hit different menus, since the point is worked out when the tap is
// due. The first opens "Private" in the parent, the second picks "Off" in the sub-menu, hence
// 40402.
TEST_F(MenuTest, SubMenuOpensToTheSideAndItsItemIsChosen) {
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 40401, u"On");
  AppendMenu(sub, MF_STRING, 40402, u"Off");
  HMENU m = Popup({u"Remove ban"}, 40423);
  AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Private");
  RECT subRect{};
  ModalScript script(*backend_);
  script.Tap([] { return RowCentre(1); })
      .Do([&] {
        HWND deepest = OpenMenuWindow();
        GetWindowRect(deepest, &subRect);
      })
      .Tap([] { return RowCentre(1); })
      .Install();
  EXPECT_EQ(Track(m, 20, 40), 40402);
  EXPECT_GT(subRect.left, 20 + 40) << "the sub-menu opens beside its parent, not over it";
  EXPECT_EQ(Log().initPopups.size(), 2u) << "the owner hears of both menus opening";
}

TEST_F(MenuTest, RightAndLeftKeysOpenAndCloseTheSubMenu) {
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 7, u"Inner");
  HMENU m = Popup({});
  AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Outer");
  AppendMenu(m, MF_STRING, 8, u"Plain");
  ModalScript script(*backend_);
  // Down reaches "Outer", Right opens its sub-menu, Left closes it, Down moves on to "Plain" and
  // Enter chooses it. The result 8 shows that the keys act on the parent again after Left.
  script.Key(VK_DOWN).Key(VK_RIGHT).Key(VK_LEFT).Key(VK_DOWN).Key(VK_RETURN).Install();
  EXPECT_EQ(Track(m, 20, 40), 8);
}

TEST_F(MenuTest, MenuIsKeptInsideTheScreen) {
  HMENU m = Popup({u"A rather long item", u"Another"});
  RECT r{};
  ModalScript script(*backend_);
  // The rectangle is read in a step while the menu is open, because the window is gone when Track
  // returns.
  script.Do([&] { GetWindowRect(OpenMenuWindow(), &r); }).Key(VK_ESCAPE).Install();
  // The point lies five pixels from the right and bottom edges of a 240 by 320 screen, so a menu
  // more than 60 wide has to move left to fit.
  Track(m, 235, 315);
  EXPECT_LE(r.right, 240);
  EXPECT_LE(r.bottom, 320);
  EXPECT_GT(r.right - r.left, 60);
}

TEST_F(MenuTest, BottomAlignPutsTheMenuAboveThePoint) {
  HMENU m = Popup({u"A", u"B"});
  RECT r{};
  ModalScript script(*backend_);
  script.Do([&] { GetWindowRect(OpenMenuWindow(), &r); }).Key(VK_ESCAPE).Install();
  // With bottom alignment the y given is the menu's lower edge, so the menu ends at 200 and grows
  // upwards.
  Track(m, 10, 200, TPM_RETURNCMD | TPM_BOTTOMALIGN);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(r.left, 10);
}

TEST_F(MenuTest, DropDownAvoidsItsAnchor) {
  HMENU m = Popup({u"Connect", u"Options", u"Exit"});
  RECT r{};
  // The anchor reaches the bottom of the screen and leaves no room below, so the menu has to end
  // at the anchor's top, 294.
  const RECT anchor{0, 294, 40, 320};  // a menu bar button at the bottom
  ModalScript script(*backend_);
  script.Do([&] { GetWindowRect(OpenMenuWindow(), &r); }).Tap([] { return RowCentre(2); }).Install();
  EXPECT_EQ(TrackDropDownMenu(m, anchor, owner_), 102);
  EXPECT_EQ(r.bottom, anchor.top);
  EXPECT_EQ(r.left, 0);
}

TEST_F(MenuTest, ReleasingTheHoldThatOpenedTheMenuChoosesNothing) {
  HMENU m = Popup({u"Query", u"Whois"});
  // The stylus is down (a tap-and-hold) when the menu opens at its point.
  InputEvent down;
  down.kind = InputEvent::Kind::StylusDown;
  down.x = 30;
  down.y = 50;
  backend_->Push(down);
  // The press is handled before the menu exists, which leaves its release as the first input the
  // menu's loop sees.
  PumpMessages();
  ModalScript script(*backend_);
  InputEvent up = down;
  up.kind = InputEvent::Kind::StylusUp;
  // If the release chose or dismissed, the loop would end before the Escape step and Finished
  // would be false.
  script.Add(up).KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(Track(m, 30, 50), 0);
  EXPECT_TRUE(script.Finished()) << "the release kept the menu open";
}

TEST_F(MenuTest, TimersKeepFiringWhileAMenuIsOpen) {
  HMENU m = Popup({u"A"});
  // Static, because a lambda without captures is needed to convert to the timer's callback pointer
  // and it can still reach this. It is reset below since it keeps its value between repeated runs.
  static int ticks;
  ticks = 0;
  SetTimer(owner_, 2, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  ModalScript script(*backend_);
  // The script advances the virtual clock by the loop's own wait times until three ticks of the
  // 100 ms timer have come, so no real time is spent.
  script.Until([] { return ticks >= 3; }).Key(VK_ESCAPE).Install();
  EXPECT_EQ(Track(m, 20, 40), 0);
  EXPECT_GE(ticks, 3);
}

TEST_F(MenuTest, SecondTrackWhileTrackingFails) {
  HMENU m = Popup({u"A"});
  HMENU other = Popup({u"B"});
  // Both start with values the expectations reject, so the test fails if the nested call is never
  // made.
  BOOL nested = TRUE;
  DWORD error = 0;
  ModalScript script(*backend_);
  script
      .Do([&] {
        nested = TrackPopupMenuEx(other, TPM_RETURNCMD, 0, 0, owner_, nullptr);
        // Read inside the step, before the outer loop goes on and can overwrite the last error.
        error = GetLastError();
      })
      .Key(VK_ESCAPE)
      .Install();
  Track(m, 20, 40);
  EXPECT_EQ(nested, FALSE);
  EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(MenuTest, NoNotifyKeepsTheOwnerOutOfIt) {
  HMENU m = Popup({u"A"});
  ModalScript script(*backend_);
  script.Tap([] { return RowCentre(0); }).Install();
  // Leaving out the notifications does not affect the choice, which is still returned as 100.
  EXPECT_EQ(Track(m, 20, 40, TPM_RETURNCMD | TPM_NONOTIFY), 100);
  EXPECT_TRUE(Log().initPopups.empty());
}

}  // namespace
}  // namespace menutest

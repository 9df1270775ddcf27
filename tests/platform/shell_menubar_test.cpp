// The menu bar: its place, its menu, drop-downs opened by a tap returning
// commands to the parent, renamed and appended items, hiding and showing.
#include "shell_menubar_fixture.h"

namespace shelltest {
namespace {

TEST_F(MenuBarTest, SitsAtTheBottomOwnedByItsParentWithoutTakingTheActivation) {
  RECT r;
  GetWindowRect(bar_, &r);
  // The bar spans the full width and ends at the screen's lower edge, 320.
  EXPECT_EQ(r, (RECT{0, 320 - kMenuBarHeight, 240, 320}));
  EXPECT_TRUE(IsWindowVisible(bar_));
  EXPECT_EQ(GetParent(bar_), main_);
  EXPECT_EQ(GetForegroundWindow(), main_);
  ASSERT_EQ(GetMenuItemCount(menu_), 4);
  // The submenu is asked for by position in lParam. Positions 0 to 3 match the menu's own
  // submenus, and 4, one past the end, gives 0.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(bar_, SHCMBM_GETSUBMENU, 0, i)), GetSubMenu(menu_, i));
  }
  EXPECT_EQ(SendMessage(bar_, SHCMBM_GETSUBMENU, 0, 4), 0);
  // The shell's task bar came with it.
  EXPECT_NE(FindWindow(u"shell_taskbar", nullptr), nullptr);
}

TEST_F(MenuBarTest, ATapOpensTheDropDownAboveTheBarAndTheChoiceGoesToTheParent) {
  // Filled in by the callback, because the drop-down is gone again by the time TapBarThen returns.
  RECT popupRect{};
  TapBarThen(15, [&](HWND popup) -> std::optional<POINT> {
    GetWindowRect(popup, &popupRect);
    // x 15 falls on the first button; row 1 counts from zero and has id 40009.
    return Centre(RowOnScreen(popup, 1));  // "Options"
  });
  // The lower edge of the drop-down meets the upper edge of the bar, so it opens upwards.
  EXPECT_EQ(popupRect.bottom, 320 - kMenuBarHeight);
  EXPECT_EQ(popupRect.left, 0);
  EXPECT_EQ(Commands(), std::vector<WORD>{40009});
  EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MenuBarTest, EachButtonOpensItsOwnDropDown) {
  // Buttons are laid out left to right in menu order.
  std::vector<HMENU> opened;
  // Sweeps the bar in steps of 4 pixels, 60 taps from 2 to 238. Neighbouring taps on the same
  // button are folded into one entry, so exactly four entries in menu order also show that no
  // button is split or repeated. A tap that opens nothing never reaches the callback, and each
  // open drop-down is closed by Escape.
  for (int x = 2; x < 240; x += 4) {
    TapBarThen(x, [&](HWND popup) -> std::optional<POINT> {
      auto* view = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA));
      if (opened.empty() || opened.back() != view->menu) opened.push_back(view->menu);
      return std::nullopt;
    });
  }
  ASSERT_EQ(opened.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(opened[static_cast<size_t>(i)], GetSubMenu(menu_, i));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, ATapOutsideDismissesTheDropDownWithoutACommand) {
  // 120, 100 lies over the main window, well above the bar. The tap must close the drop-down and
  // choose nothing.
  TapBarThen(15, [](HWND) -> std::optional<POINT> { return POINT{120, 100}; });
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(MenuBarTest, RenamedAndAppendedItemsAreWhatTheDropDownShows) {
  HMENU file = GetSubMenu(menu_, 0);
  int widthBefore = 0;
  TapBarThen(15, [&](HWND popup) -> std::optional<POINT> {
    RECT r;
    GetWindowRect(popup, &r);
    widthBefore = r.right - r.left;
    return std::nullopt;
  });
  MENUITEMINFO mii;
  mii.fMask = MIIM_TYPE;
  mii.fType = MFT_STRING;
  // A named, non-const string, because dwTypeData takes a writable pointer and the text has to
  // live through the call.
  std::u16string longer = u"Disconnect from this server";
  mii.dwTypeData = longer.data();
  // FALSE means 40008 is a command id and not a position. Only the type and text are replaced, so
  // the item keeps its id, which the final check depends on.
  ASSERT_TRUE(SetMenuItemInfo(file, 40008, FALSE, &mii));
  ASSERT_TRUE(AppendMenu(GetSubMenu(menu_, 2), MF_STRING, 40200, u"hello all"));

  int widthAfter = 0;
  TapBarThen(15, [&](HWND popup) -> std::optional<POINT> {
    RECT r;
    GetWindowRect(popup, &r);
    widthAfter = r.right - r.left;
    return Centre(RowOnScreen(popup, 0));
  });
  // The longer text must widen the drop-down, so its layout has to be worked out again on opening
  // and not kept from the first time.
  EXPECT_GT(widthAfter, widthBefore);
  // Favorites is the third button; its new last row is the appended entry.
  int favoritesX = -1;
  // Looks for the button by trying, since its x depends on the text widths. The loop stops at the
  // first tap whose drop-down shows the Favorites menu.
  for (int x = 2; x < 240 && favoritesX < 0; x += 4) {
    TapBarThen(x, [&](HWND popup) -> std::optional<POINT> {
      auto* view = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA));
      if (view->menu == GetSubMenu(menu_, 2)) favoritesX = x;
      return std::nullopt;
    });
  }
  ASSERT_GE(favoritesX, 0);
  TapBarThen(favoritesX, [&](HWND popup) -> std::optional<POINT> {
    auto* view = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA));
    return Centre(RowOnScreen(popup, static_cast<int>(view->layout.rows.size()) - 1));
  });
  // One list holds both choices: the renamed first row still sends 40008, the appended row sends
  // 40200.
  EXPECT_EQ(Commands(), (std::vector<WORD>{40008, 40200}));
}

TEST_F(MenuBarTest, ARenamedButtonIsRepaintedAndTappedByItsNewPlace) {
  PumpMessages();
  // A copy, because the surface is compared with the one presented after the rename.
  Surface before = backend_->LastPresented();
  // "File" becomes much wider: the second button moves right.
  ASSERT_TRUE(ModifyMenu(menu_, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(menu_, 0)),
                         u"File and everything"));
  RunFor(1000);
  Surface after = backend_->LastPresented();
  bool changed = false;
  // One pixel row across the bar is enough to see that the texts have been drawn again.
  for (int x = 0; x < 240; ++x) {
    if (before.at(x, 307) != after.at(x, 307)) changed = true;
  }
  EXPECT_TRUE(changed);
  // Hit testing must use the new widths as well: x 60 now has to belong to the widened first
  // button.
  HMENU openedAt60 = nullptr;
  TapBarThen(60, [&](HWND popup) -> std::optional<POINT> {
    openedAt60 = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA))->menu;
    return std::nullopt;
  });
  EXPECT_EQ(openedAt60, GetSubMenu(menu_, 0));
}

TEST_F(MenuBarTest, HiddenAndShownByTheProgram) {
  HWND child = Child(main_, 9, 0, 0, 50, 20);
  // Focus is put on a child so that the later checks can tell whether hiding or showing the bar
  // moves the focus or the activation.
  SetFocus(child);
  ShowWindow(bar_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(bar_));
  // The main window ends at y 294, so with the bar hidden nothing lies under y 307.
  EXPECT_EQ(WindowFromPoint(POINT{15, 307}), nullptr);
  ShowWindow(bar_, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(bar_));
  EXPECT_EQ(GetForegroundWindow(), main_);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_EQ(WindowFromPoint(POINT{15, 307}), bar_);
}

TEST_F(MenuBarTest, GoesWithItsParent) {
  DestroyWindow(main_);
  EXPECT_FALSE(IsWindow(bar_));
}

// Built on ShellTest, so no bar exists beforehand. Each step mends the previous field and spoils
// another: size 12, then the unknown menu 9999, then a missing parent. A failed call must leave
// hwndMB null.
TEST_F(ShellTest, MenuBarRefusesABadRecordOrAMissingMenu) {
  HWND main = Solid(u"Zorby");
  SHMENUBARINFO mbi;
  mbi.cbSize = 12;
  mbi.hwndParent = main;
  mbi.nToolBarId = kMenuBarResource;
  EXPECT_FALSE(SHCreateMenuBar(&mbi));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  mbi.cbSize = kShMenuBarInfoSize;
  mbi.nToolBarId = 9999;
  EXPECT_FALSE(SHCreateMenuBar(&mbi));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(mbi.hwndMB, nullptr);
  mbi.hwndParent = nullptr;
  mbi.nToolBarId = kMenuBarResource;
  EXPECT_FALSE(SHCreateMenuBar(&mbi));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST_F(MenuBarTest, BothBarsFollowTheScreenEdgesAfterAResize) {
  backend_->Resize(320, 240);
  PumpMessages();  // the repaint after the resize places them
  RECT bar;
  GetWindowRect(bar_, &bar);
  // The screen turns from 240 by 320 to 320 by 240, so the bar has to change both its width and
  // its y.
  EXPECT_EQ(bar, (RECT{0, 240 - kMenuBarHeight, 320, 240}));
  RECT top;
  GetWindowRect(FindWindow(u"shell_taskbar", nullptr), &top);
  EXPECT_EQ(top, (RECT{0, 0, 320, kTaskBarHeight}));
}

}  // namespace
}  // namespace shelltest

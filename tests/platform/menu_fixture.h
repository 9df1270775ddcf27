// An owner window on a headless screen, and where the rows of the open
// pop-up menus are.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "headless_input.h"
#include "menus/popup_window.h"
#include "modal_script.h"
#include "platform/error.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace menutest {

using namespace platform;
using modaltest::ModalScript;

// The code gives menu tests a visible owner window and tells them where the rows of an open pop-up
// are. OwnerProc writes the commands and pop-up openings it receives into the record behind Log(),
// which SetUp empties before the window is made. Tests build menus with Popup, open them with
// Track, and use RowCentre and HotRow, which read the layout and the hot row from the view kept in
// the menu window's user data.
struct OwnerLog {
  std::vector<UINT> commands;
  std::vector<HMENU> initPopups;
};

inline OwnerLog& Log() {
  static OwnerLog log;
  return log;
}

inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) Log().commands.push_back(LOWORD(wParam));
  if (msg == WM_INITMENUPOPUP) Log().initPopups.push_back(reinterpret_cast<HMENU>(wParam));
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log() = OwnerLog{};
    backend_ = &InstallHeadlessBackend();
    owner_ = inputtest::MakeTopWindow(u"MenuOwner", OwnerProc, GetSysColorBrush(COLOR_WINDOW), WS_VISIBLE);
    ASSERT_NE(owner_, nullptr);
    PumpMessages();
  }
  void TearDown() override {
    // The menus go before the window system they belong to is reset.
    for (HMENU m : menus_) DestroyMenu(m);
    ResetWindowSystem();
  }

  // A pop-up menu destroyed after the test.
  HMENU Popup(std::initializer_list<const char16_t*> items, UINT firstId = 100) {
    HMENU m = CreatePopupMenu();
    UINT id = firstId;
    for (const char16_t* text : items) {
      // A null text makes a separator and uses up no identifier: {A, null, B} gives A 100 and B
      // 101.
      if (text == nullptr) {
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenu(m, MF_STRING, id++, text);
      }
    }
    menus_.push_back(m);
    return m;
  }

  // The deepest open menu window.
  static HWND OpenMenuWindow() { return FindWindow(menus::kPopupMenuClass, nullptr); }
  // The centre of a row of the deepest open menu, on the screen.
  static POINT RowCentre(int row) {
    HWND popup = OpenMenuWindow();
    EXPECT_NE(popup, nullptr);
    if (!popup) return POINT{-1, -1};
    auto* view = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA));
    RECT win;
    GetWindowRect(popup, &win);
    // Row rectangles are relative to the menu window, hence the window's corner added below. A row
    // outside the layout makes at() throw.
    const RECT& r = view->layout.rows.at(static_cast<std::size_t>(row));
    return POINT{win.left + (r.left + r.right) / 2, win.top + (r.top + r.bottom) / 2};
  }
  static int HotRow() {
    HWND popup = OpenMenuWindow();
    auto* view = popup ? reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA)) : nullptr;
    // -2 stands for no open menu, or one without a view.
    return view ? view->hot : -2;
  }

  // With the default flag the chosen identifier is returned and no WM_COMMAND is sent, so
  // Log().commands stays empty.
  int Track(HMENU menu, int x, int y, UINT flags = TPM_RETURNCMD) {
    return TrackPopupMenuEx(menu, flags, x, y, owner_, nullptr);
  }

  HeadlessBackend* backend_ = nullptr;
  HWND owner_ = nullptr;
  std::vector<HMENU> menus_;
};

}  // namespace menutest

// The real main window's Favorites drop-down used with the stylus: the bar
// tapped, a row of the drop-down tapped, and the prompts a row opens scripted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "base/prompt_answers.h"
#include "platform/controls.h"
#include "platform/modal_script.h"
#include "storage/favourites.h"

namespace favtest {

using namespace platform;

// The look of a drop-down: a one-pixel frame, rows of one height but the
// separator's.
inline constexpr int kPopupFrame = 1;
inline constexpr int kSeparatorHeight = 7;
inline constexpr int kSeparatorRow = 2;
inline constexpr int kAddRow = 0;
inline constexpr int kRemoveRow = 1;
inline constexpr int kBarY = 320 - kMenuBarHeight / 2;

inline int SentenceRow(int index) {
  return kFirstFavouritePosition + index;
}

class FavouritesWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }

  std::string FilePath() const { return DataPath("favorites.txt"); }
  static HMENU Favorites() { return GetSubMenu(App().hMenu, kFavoritesSubMenu); }
  static HWND Popup() { return FindWindow(u"PopupMenu", nullptr); }
  HWND Dialog() const {
    const HWND active = GetActiveWindow();
    return active != main ? active : nullptr;
  }

  // The sentences of the drop-down, each checked for its identifier.
  static std::vector<std::u16string> Items() {
    std::vector<std::u16string> out;
    const HMENU sub = Favorites();
    for (int pos = kFirstFavouritePosition; pos < GetMenuItemCount(sub); ++pos) {
      EXPECT_EQ(GetMenuItemID(sub, pos), static_cast<UINT>(IDM_FAV_FIRST + pos - kFirstFavouritePosition));
      out.push_back(FavItemText(sub, static_cast<UINT>(pos), true).value_or(u"?"));
    }
    return out;
  }
  static std::u16string EditText() {
    char16_t text[300] = {};
    GetWindowText(App().hwndEdit, text, 300);
    return text;
  }
  static std::u16string TextOf(HWND hwnd) {
    char16_t text[200] = {};
    GetWindowText(hwnd, text, 200);
    return text;
  }

  // Taps the menu bar at x; the script goes on in the loops that opens.
  void TapBar(int x, modaltest::ModalScript& script) {
    script.Install();
    for (auto kind : {InputEvent::Kind::StylusDown, InputEvent::Kind::StylusUp}) {
      InputEvent e;
      e.kind = kind;
      e.x = x;
      e.y = kBarY;
      backend->Push(e);
    }
    PumpMessages();
  }

  // A point of the Favorites button, the third: the bar is tapped from the
  // left until a third drop-down opens (each button's has its own place).
  int FavoritesX() {
    if (favoritesX_ >= 0) return favoritesX_;
    std::vector<RECT> opened;
    for (int x = 2; x < 240 && favoritesX_ < 0; x += 4) {
      RECT r{-1, -1, -1, -1};
      modaltest::ModalScript script(*backend);
      script.Until([] { return Popup() != nullptr; })
          .Do([&] { GetWindowRect(Popup(), &r); })
          .KeyDown(VK_ESCAPE);
      TapBar(x, script);
      if (r.left < 0 || (!opened.empty() && opened.back() == r)) continue;
      opened.push_back(r);
      if (opened.size() == 3) favoritesX_ = x;
    }
    return favoritesX_;
  }

  // The screen centre of a row of the open Favorites drop-down.
  static POINT RowCentre(int row) {
    RECT r;
    GetWindowRect(Popup(), &r);
    const int items = GetMenuItemCount(Favorites());
    const int rowHeight = (r.bottom - r.top - 2 * kPopupFrame - kSeparatorHeight) / (items - 1);
    int top = r.top + kPopupFrame + row * rowHeight;
    if (row > kSeparatorRow) top += kSeparatorHeight - rowHeight;
    return POINT{(r.left + r.right) / 2, top + rowHeight / 2};
  }

  // Opens Favorites from the bar and taps a row; `then` scripts what the
  // row opens. Returns when everything is handled.
  void Choose(int row, const std::function<void(modaltest::ModalScript&)>& then = {}) {
    const int x = FavoritesX();
    ASSERT_GE(x, 0);
    modaltest::ModalScript script(*backend);
    script.Until([] { return Popup() != nullptr; }).Tap([row] { return RowCentre(row); });
    if (then) {
      script.Until([this] { return Dialog() != nullptr; });
      then(script);
    }
    TapBar(x, script);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Dialog(), nullptr);
  }

  // The Add prompt: its caption and label noted, the text typed, then a tap
  // on OK (or Cancel).
  void AddThroughPrompt(const std::u16string& text, int button = IDOK) {
    Choose(kAddRow, [this, text, button](modaltest::ModalScript& s) {
      s.Do([this] {
         caption = TextOf(Dialog());
         label = TextOf(GetDlgItem(Dialog(), IDC_PROMPT_LABEL1));
       })
          .Type(text)
          .Tap([this, button] { return modaltest::CentreOf(GetDlgItem(Dialog(), button)); });
    });
  }

  // The Remove prompt: its entries noted, the entry tapped, then "Remove".
  void RemoveThroughPrompt(int entry) {
    Choose(kRemoveRow, [this, entry](modaltest::ModalScript& s) {
      s.Do([this] {
         caption = TextOf(Dialog());
         label = TextOf(GetDlgItem(Dialog(), IDC_PICK_LABEL));
         entries.clear();
         const HWND list = GetDlgItem(Dialog(), IDC_PICK_LIST);
         for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
           char16_t text[100] = {};
           SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
           entries.push_back(text);
         }
         removeEnabledAtFirst = IsWindowEnabled(GetDlgItem(Dialog(), IDOK)) != FALSE;
       })
          .Tap([this, entry] {
            const HWND list = GetDlgItem(Dialog(), IDC_PICK_LIST);
            RECT r{};
            SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&r));
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(list, &p);
            return p;
          })
          .Tap([this] { return modaltest::CentreOf(GetDlgItem(Dialog(), IDOK)); });
    });
  }

  // The program closed and started again in the same home.
  void Restart() {
    WSzamknij(App().socket);
    ResetWindowSystem();
    ResetApplicationState();
    RegisterBuiltInResources();
    favoritesX_ = -1;
    Start();
  }

  std::u16string caption;
  std::u16string label;
  std::vector<std::u16string> entries;
  bool removeEnabledAtFirst = true;

 private:
  int favoritesX_ = -1;
};

}  // namespace favtest

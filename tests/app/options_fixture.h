// The "Settings" dialog run modally over the real main window, driven by a
// script of taps and keys; what its pages show read back from the controls.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "options/options_dialog.h"
#include "options/options_ids.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal_script.h"
#include "platform/window.h"

class OptionsDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The answer every message box gets unless a test says otherwise.
    platform::SetMessageBoxHook(
        [this](const std::u16string& text, const std::u16string& caption, platform::UINT) {
          asked.push_back(caption + u": " + text);
          return answer;
        });
  }
  void TearDown() override {
    script.reset();
    MainWindowTest::TearDown();
  }

  // Input for the dialog's loop (and the loops it opens); installed at once.
  modaltest::ModalScript& Script() {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    return *script;
  }

  // Runs the dialog from the File menu's "Options" (command 40009), as the
  // menu bar posts it to the main window; true when it opened and has ended.
  bool RunOptions() {
    Options().pageStrip = nullptr;
    platform::PostMessage(main, platform::WM_COMMAND, IDM_OPTIONS, 0);
    platform::PumpMessages();
    return Options().pageStrip != nullptr && !platform::IsWindow(Options().pageStrip);
  }

  // The window on top while a step runs: the dialog, or a prompt it opened.
  static platform::HWND Top() { return platform::GetActiveWindow(); }
  // The open dialog (its page strip's parent) and its controls.
  static platform::HWND Dialog() { return platform::GetParent(Options().pageStrip); }
  static platform::HWND Item(int id) { return platform::GetDlgItem(Dialog(), id); }

  static void Ok() { platform::SendMessage(Dialog(), platform::WM_COMMAND, platform::IDOK, 0); }

  // The identifiers of the dialog's visible controls, in order.
  static std::vector<int> VisibleIds() {
    std::vector<int> ids;
    for (platform::HWND c = platform::GetWindow(Dialog(), platform::GW_CHILD); c;
         c = platform::GetWindow(c, platform::GW_HWNDNEXT)) {
      if (platform::IsWindowVisible(c)) ids.push_back(platform::GetDlgCtrlID(c));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // What the page strip would send for a new selection.
  static void ChoosePage(int page) {
    platform::TabCtrl_SetCurSel(Options().pageStrip, page);
    Notify(Options().pageStrip, IDC_OPT_PAGES, platform::TCN_SELCHANGE);
  }
  static void ChooseSubPage(int subPage) {
    platform::TabCtrl_SetCurSel(Options().subStrip, subPage);
    Notify(Options().subStrip, IDC_OPT_SUBPAGES, platform::TCN_SELCHANGE);
  }
  static void Notify(platform::HWND from, int id, platform::UINT code) {
    platform::NMHDR header;
    header.hwndFrom = from;
    header.idFrom = static_cast<platform::UINT_PTR>(id);
    header.code = code;
    platform::SendMessage(Dialog(), platform::WM_NOTIFY, static_cast<platform::WPARAM>(id),
                          reinterpret_cast<platform::LPARAM>(&header));
  }

  // Where a tap on a strip's tab goes, on the screen.
  static platform::POINT TabCentre(platform::HWND strip, int index) {
    platform::RECT r{};
    platform::TabCtrl_GetItemRect(strip, index, &r);
    platform::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::ClientToScreen(strip, &p);
    return p;
  }
  static platform::POINT CentreOf(int id) { return modaltest::CentreOf(Item(id)); }

  static bool Checked(int id) { return platform::IsDlgButtonChecked(Dialog(), id) == platform::BST_CHECKED; }
  static std::u16string TextOf(platform::HWND w) {
    char16_t text[1100] = {};
    platform::GetWindowText(w, text, 1100);
    return text;
  }
  static std::vector<std::u16string> ComboEntries(int id) {
    std::vector<std::u16string> out;
    const auto count = platform::SendDlgItemMessage(Dialog(), id, platform::CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) out.push_back(ComboEntry(id, i));
    return out;
  }
  static std::u16string ComboEntry(int id, int index) {
    char16_t text[1100] = {};
    platform::SendDlgItemMessage(Dialog(), id, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(index),
                                 reinterpret_cast<platform::LPARAM>(text));
    return text;
  }
  static int ComboSelection(int id) {
    return static_cast<int>(platform::SendDlgItemMessage(Dialog(), id, platform::CB_GETCURSEL, 0, 0));
  }
  static std::u16string ComboSelectedText(int id) {
    const int selected = ComboSelection(id);
    return selected < 0 ? u"<none>" : ComboEntry(id, selected);
  }

  std::unique_ptr<modaltest::ModalScript> script;
  std::vector<std::u16string> asked;  // "caption: text" of every message box
  int answer = platform::IDYES;
};

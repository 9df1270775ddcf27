// An owner window on a headless screen, a prompt-like template and a dialog
// procedure that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless_input.h"
#include "modal_script.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace dlgtest {

using namespace platform;
using modaltest::CentreOf;
using modaltest::ModalScript;

constexpr int kLabel = 5001;
constexpr int kField = 5002;
constexpr int kSecondField = 5004;

struct DialogLog {
  std::vector<UINT> commands;  // ids of the buttons the procedure heard of
  LPARAM initParam = 0;
  int initFocusId = -1;   // the control WM_INITDIALOG named
  std::u16string okText;  // the field read on OK
  int ownerTicks = 0;
  // Runs first for every message; a value ends the handling.
  std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> extra;
};

inline DialogLog& Log() {
  static DialogLog log;
  return log;
}

// Like the prompts: OK reads the field and ends with 1, Cancel ends with 2.
inline INT_PTR PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Log().extra) {
    if (auto r = Log().extra(dlg, msg, wParam, lParam)) return *r;
  }
  switch (msg) {
    case WM_INITDIALOG:
      Log().initParam = lParam;
      Log().initFocusId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) Log().commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK) {
        char16_t buf[256] = {};
        GetDlgItemText(dlg, kField, buf, 250);
        Log().okText = buf;
        EndDialog(dlg, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, 2);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) ++Log().ownerTicks;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline DialogItemTemplate Item(const char16_t* cls, const char16_t* text, int id, DWORD style, int x, int y,
                               int cx, int cy) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style | WS_VISIBLE;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// The shape of the one-field prompt.
inline DialogTemplate PromptTemplate() {
  DialogTemplate t;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION;
  t.x = 5;
  t.y = 30;
  t.cx = 120;
  t.cy = 55;
  t.caption = u"Join channel";
  t.fontFace = u"System";
  t.pointSize = 8;
  t.items = {Item(WC_STATIC, u"Enter channel to join:", kLabel, SS_LEFT, 10, 5, 100, 8),
             Item(WC_EDIT, u"", kField, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 15, 100, 12),
             Item(WC_BUTTON, u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 15, 35, 40, 12),
             Item(WC_BUTTON, u"Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 65, 35, 40, 12)};
  return t;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log() = DialogLog{};
    backend_ = &InstallHeadlessBackend();
    owner_ = inputtest::MakeTopWindow(u"DialogOwner", OwnerProc, GetSysColorBrush(COLOR_WINDOW), WS_VISIBLE,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    ASSERT_NE(owner_, nullptr);
    PumpMessages();
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    ResetWindowSystem();
    Log() = DialogLog{};
  }

  INT_PTR RunPrompt(const DialogTemplate& t = PromptTemplate(), LPARAM param = 40101) {
    return DialogBoxIndirectParam(nullptr, t, owner_, &PromptProc, param);
  }
  // A control of the dialog that is open now.
  static HWND OpenDialog() { return FindWindow(WC_DIALOG, nullptr); }
  static std::function<POINT()> At(int id) {
    return [id] { return CentreOf(GetDlgItem(OpenDialog(), id)); };
  }
  static int FocusId() {
    HWND f = GetFocus();
    return f ? GetDlgCtrlID(f) : -1;
  }

  HeadlessBackend* backend_ = nullptr;
  HWND owner_ = nullptr;
};

}  // namespace dlgtest

// What a user waits for when a prompt or a pop-up menu opens: building the
// prompt from its template and painting it; opening, painting and closing a
// pop-up menu; a message box shown and answered.
#include <string>

#include "backend/headless/headless_backend.h"
#include "bench.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

using namespace platform;

// The resources are registered here because the benchmarks then ask for the prompt and the menu by
// number. The closing PumpMessages gets the main window's first painting done before any timing
// starts.
HWND MakeMain() {
  InstallHeadlessBackend();
  RegisterBuiltInResources();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"BenchMain";
  wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
  RegisterClass(&wc);
  HWND main =
      CreateWindowEx(0, u"BenchMain", u"", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  return main;
}

// Fills in the texts once, at WM_INITDIALOG; FALSE for the other messages leaves them to the
// standard dialog handling.
INT_PTR PromptProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  SetWindowText(dlg, u"Join channel");
  SetDlgItemText(dlg, 5001, u"Enter channel to join:");
  return TRUE;
}

// One key, handed out only when the loop really waits (after it painted).
void AnswerWith(HeadlessBackend& backend, UINT vk) {
  // The flag sent lives inside this lambda, so one installed source yields one key and then
  // nothing. Each run has to call AnswerWith again, or its menu or message box would wait without
  // an answer.
  backend.SetEventSource([vk, sent = false](InputEvent& e, int timeout) mutable {
    if (timeout == 0 || sent) return false;
    sent = true;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    return true;
  });
}

}  // namespace

ZORBY_BENCH(dialogs_prompt) {
  HWND main = MakeMain();
  constexpr int kRuns = 300;
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kRuns; ++i) {
      // This dialog is modeless: the call returns at once, so no key is needed and the loop itself
      // pumps and destroys it.
      HWND dlg = CreateDialogParam(nullptr, IDD_PROMPT1, main, &PromptProc, 40101);
      ShowWindow(dlg, SW_SHOW);
      PumpMessages();
      DestroyWindow(dlg);
      // Work left over from closing, such as repainting what the prompt covered, is counted in
      // this run and not in the next.
      PumpMessages();
    }
  });
  out.push_back({"prompt 116 built, painted and closed", seconds / kRuns * 1e6, "us"});
  ResetWindowSystem();
}

ZORBY_BENCH(dialogs_menu) {
  HWND main = MakeMain();
  auto& backend = static_cast<HeadlessBackend&>(CurrentBackend());
  HMENU menus = LoadMenu(nullptr, IDM_USERLIST_MENU);
  HMENU users = GetSubMenu(menus, 0);
  constexpr int kRuns = 300;
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kRuns; ++i) {
      // The key must be arranged first, because TrackPopupMenuEx runs its own message loop and
      // returns only when the menu has closed.
      AnswerWith(backend, VK_ESCAPE);
      TrackPopupMenuEx(users, TPM_RETURNCMD, 20, 40, main, nullptr);
      PumpMessages();
    }
  });
  backend.SetEventSource(nullptr);
  out.push_back({"15-item pop-up menu opened, painted and dismissed", seconds / kRuns * 1e6, "us"});
  // Destroying the loaded menu also destroys its submenus, so users needs no call of its own.
  DestroyMenu(menus);
  ResetWindowSystem();
}

ZORBY_BENCH(dialogs_message_box) {
  HWND main = MakeMain();
  auto& backend = static_cast<HeadlessBackend&>(CurrentBackend());
  constexpr int kRuns = 300;
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kRuns; ++i) {
      // Return presses the default button, which for MB_YESNO without another default is Yes.
      AnswerWith(backend, VK_RETURN);
      MessageBox(main, u"Are you sure?", u"Delete server", MB_YESNO);
      PumpMessages();
    }
  });
  backend.SetEventSource(nullptr);
  out.push_back({"Yes/No message box shown, painted and answered", seconds / kRuns * 1e6, "us"});
  ResetWindowSystem();
}

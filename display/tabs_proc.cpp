// The tab control's replaced procedure: draws the user lists it holds and
// passes everything else to the tab control's own class procedure.
#include <memory>

#include "base/app_state.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/window.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

constexpr int kClassNameMax = 64;

// The class procedure, looked up once through the window's class name: every
// notification of every list passes here, and the class never changes it.
WNDPROC ClassProc(HWND hwnd) {
  static WNDPROC proc = nullptr;
  if (proc) return proc;
  char16_t name[kClassNameMax] = {};
  if (!GetClassName(hwnd, name, kClassNameMax)) {
    LogError(u"GetClassName", u"tabproc");
    return nullptr;
  }
  WNDCLASS wc;
  if (!GetClassInfo(App().instance, name, &wc)) {
    LogError(u"GetClassInfo", u"tabproc");
    return nullptr;
  }
  proc = wc.lpfnWndProc;
  return proc;
}

LRESULT PassOn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = ClassProc(hwnd);
  return proc ? CallWindowProc(proc, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

// The records of the tabs still there when the control goes.
void FreeTabRecords(HWND hwnd) {
  const int count = TabCtrl_GetItemCount(hwnd);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TabInfo> info(pobierz_lparam(hwnd, i));
    TCITEM item;
    item.mask = TCIF_PARAM;
    item.lParam = 0;
    TabCtrl_SetItem(hwnd, i, &item);
  }
}

}  // namespace

LRESULT tabproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DRAWITEM: {
      // Only the user lists among the children draw their own items.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item) RysujUserliste(item->hwndItem, item);
      return 0;
    }
    case WM_NCDESTROY:
      FreeTabRecords(hwnd);
      return PassOn(hwnd, msg, wParam, lParam);
    default:
      return PassOn(hwnd, msg, wParam, lParam);
  }
}

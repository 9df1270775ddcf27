// "zorby_ed": the input box, a drop-down combo box with comboproc in front.
// Enter never reaches the combo box; its edit field's text is drawn over
// the background its erase step painted.
#include "base/app_state.h"
#include "base/class_registration.h"
#include "base/diag_log.h"
#include "display/inputbox.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/subclass.h"
#include "platform/window.h"

using namespace platform;

namespace {

DerivedClass g_comboClass;

LRESULT OnEditColours(HDC hdc) {
  constexpr char16_t kCaller[] = u"comboproc WM_CTLCOLOREDIT";
  if (SetTextColor(hdc, App().colours[COL_INPUT_TEXT]) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
  if (!SetBkMode(hdc, TRANSPARENT)) LogError(u"SetBkMode", kCaller);
  return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
}

}  // namespace

int RegisterInputBoxClass() {
  return ReportClassRegistration(g_comboClass.Register(WC_COMBOBOX, kInputBoxClass, &comboproc),
                                 u"RegisterInputBoxClass", u"GetClassInfo", u"RegisterClass");
}

LRESULT comboproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) return 0;  // the main window acts on Enter
      break;
    case WM_CTLCOLOREDIT:
      return OnEditColours(reinterpret_cast<HDC>(wParam));
    default:
      break;
  }
  return g_comboClass.PassOn(hwnd, msg, wParam, lParam);
}

// The owner-drawn buttons of the chrome: the resize button and the drawing
// of the resize and slide buttons.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/shell.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Copies a resource bitmap over the rectangle, one colour left out.
void DrawResourceBitmap(HDC dst, HDC scratch, int id, const RECT& r, COLORREF transparent,
                        const char16_t* load, const char16_t* caller) {
  HBITMAP bmp = LoadBitmap(App().instance, id);
  if (!bmp) {
    LogError(load, caller);
    return;
  }
  {
    SelectedObjectScope selected(scratch, bmp);
    if (!TransparentBlt(dst, r.left, r.top, r.right - r.left, r.bottom - r.top, scratch, 0, 0,
                        r.right - r.left, r.bottom - r.top, transparent)) {
      LogError(u"TransparentBlt", caller);
    }
  }
  if (!DeleteObject(bmp)) LogError(u"DeleteObject", caller);
}

}  // namespace

HWND tworz_resize_btn(HWND hwndMain) {
  constexpr char16_t kCaller[] = u"tworz_resize_btn";
  RECT input{};
  HWND box = GetDlgItem(hwndMain, ID_INPUTBOX);
  if (!box)
    LogError(u"GetDlgItem", kCaller);
  else if (!GetWindowRect(box, &input))
    LogError(u"GetWindowRect", kCaller);
  HWND button = CreateWindowEx(0, WC_BUTTON, u"", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE,
                               input.left + input.right, input.top - 26, kButtonSize, kButtonSize, hwndMain,
                               reinterpret_cast<HMENU>(ID_RESIZEBTN), App().instance, nullptr);
  if (!button) LogError(u"CreateWindowEx", kCaller);
  SetForegroundWindow(hwndMain);
  // Hiding the task bar here without moving the window would leave an empty
  // strip at the top: only the input-panel button is hidden, the task bar
  // goes with the full-screen toggle.
  if (!SHFullScreen(hwndMain, SHFS_HIDESIPBUTTON)) LogError(u"SHFullScreen", kCaller);
  return button;
}

int DrawBtn(HWND, const DRAWITEMSTRUCT* item, HWND, int base, int normal, int pressed) {
  constexpr char16_t kCaller[] = u"DrawBtn";
  HDC scratch = CreateCompatibleDC(item->hDC);
  if (!scratch) {
    LogError(u"CreateCompatibleDC", kCaller);
    return 1;
  }
  const RECT r{0, 0, item->rcItem.right, item->rcItem.bottom};
  DrawResourceBitmap(item->hDC, scratch, base, r, kBlack, u"LoadBitmap", kCaller);
  const bool down = (item->itemState & ODS_SELECTED) != 0;
  DrawResourceBitmap(item->hDC, scratch, down ? pressed : normal, r, kWhite,
                     down ? u"LoadBitmap3" : u"LoadBitmap2", kCaller);
  if (!DeleteDC(scratch)) LogError(u"DeleteDC", kCaller);
  return 1;
}

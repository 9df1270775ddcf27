// The owner-drawn buttons of the chrome: the resize button, the drawing of
// the resize and slide buttons, and the textured buttons of the dialogs.
#include <array>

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
constexpr int kTextureSlice = 8;
constexpr int kButtonTextChars = 60;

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

int DrawBtnBkgndTexture(HWND button, HBITMAP bitmap, const DRAWITEMSTRUCT* item) {
  constexpr char16_t kCaller[] = u"DrawBtnBkgndTexture";
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  HBITMAP disabledTile = disabled ? LoadBitmap(App().instance, IDB_TEXTURE_DISABLED) : nullptr;
  if (disabled && !disabledTile) LogError(u"LoadBitmap", kCaller);
  HBITMAP tile = disabled ? disabledTile : bitmap;
  const COLORREF text = disabled ? 0x808080 : ((item->itemState & ODS_SELECTED) ? 0x00FFFF : 0);
  HDC dc = GetDC(button);
  if (!dc) {
    LogError(u"GetDC", kCaller);
    if (disabledTile) DeleteObject(disabledTile);
    return 1;
  }
  RECT client;
  GetClientRect(button, &client);
  BITMAP info;
  HDC scratch = CreateCompatibleDC(dc);
  if (tile && scratch && GetObject(tile, sizeof info, &info)) {
    SelectedObjectScope selected(scratch, tile);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    TransparentBlt(dc, 0, 0, kTextureSlice, h, scratch, 0, 0, kTextureSlice, h, kBlack);
    TransparentBlt(dc, client.right - kTextureSlice, 0, kTextureSlice, h, scratch, w - kTextureSlice, 0,
                   kTextureSlice, h, kBlack);
    StretchBlt(dc, kTextureSlice, 0, client.right - 2 * kTextureSlice, client.bottom, scratch, kTextureSlice,
               0, w - 2 * kTextureSlice, h, SRCCOPY);
  }
  if (scratch) DeleteDC(scratch);
  std::array<char16_t, kButtonTextChars> caption{};
  GetWindowText(button, caption.data(), kButtonTextChars);
  if (!SetBkMode(dc, TRANSPARENT)) LogError(u"SetBkMode", kCaller);
  SetTextColor(dc, text);
  if (!DrawText(dc, caption.data(), -1, &client, DT_CENTER | DT_VCENTER)) LogError(u"DrawText", kCaller);
  if (!ReleaseDC(button, dc)) LogError(u"ReleaseDC", kCaller);
  if (disabledTile) DeleteObject(disabledTile);
  return 1;
}

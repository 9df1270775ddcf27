// A dialog's textured push button: a face bitmap in three slices, the caption over it.
#include "display/texture_button.h"

#include <array>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/window.h"

using namespace platform;

namespace {

// The colour key for the two end slices: pixels of this colour in the bitmap are left unpainted.
constexpr COLORREF kBlack = 0x000000;
// Width in pixels of the left and right slices, which are never stretched sideways.
constexpr int kTextureSlice = 8;
// Includes the terminating null, so a caption is cut after 59 characters.
constexpr int kButtonTextChars = 60;

}  // namespace

int DrawBtnBkgndTexture(HWND button, HBITMAP bitmap, const DRAWITEMSTRUCT* item) {
  constexpr char16_t kCaller[] = u"DrawBtnBkgndTexture";
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  // This bitmap is loaded anew for each disabled paint and must be deleted on each way out; the
  // caller's bitmap is left alone.
  HBITMAP disabledTile = disabled ? LoadBitmap(App().instance, IDB_TEXTURE_DISABLED) : nullptr;
  if (disabled && !disabledTile) LogError(u"LoadBitmap", kCaller);
  HBITMAP tile = disabled ? disabledTile : bitmap;
  // A COLORREF is laid out 0x00BBGGRR, so 0x00FFFF is yellow, not cyan. Disabled takes precedence
  // over pressed.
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
  // Without a bitmap or a scratch DC the face is skipped, but the caption is still drawn.
  if (tile && scratch && GetObject(tile, sizeof info, &info)) {
    // The scope ends with this block, before the DC and the disabled bitmap are deleted; GDI does
    // not delete a bitmap that is still selected into a DC.
    SelectedObjectScope selected(scratch, tile);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    TransparentBlt(dc, 0, 0, kTextureSlice, h, scratch, 0, 0, kTextureSlice, h, kBlack);
    TransparentBlt(dc, client.right - kTextureSlice, 0, kTextureSlice, h, scratch, w - kTextureSlice, 0,
                   kTextureSlice, h, kBlack);
    // The middle takes up whatever width the ends leave. For a 40 pixel bitmap on a 100 pixel
    // button, source columns 8 to 31 (24 pixels) are stretched over 84 pixels starting at x = 8,
    // and the right slice starts at 92.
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

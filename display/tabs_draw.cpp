// Drawing one tab: a tile whose caps stay as drawn and whose middle
// stretches, and the caption in the tab's new-text colour.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/scopes.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"RysujZakladke";
// The tile: 8 columns of left cap, 4 stretched, 8 of right cap.
constexpr int kCapWidth = 8;
constexpr int kMiddleWidth = 4;

// For a tab from x 100 to 170, the left cap fills 100 to 107, the 4 middle columns stretch over
// the 54 from 108, and the right cap starts at 162.
void PaintTile(HDC target, HDC tile, const RECT& r) {
  const int height = r.bottom - r.top;
  const int width = r.right - r.left;
  BitBlt(target, r.left, 0, kCapWidth, height, tile, 0, 0, SRCCOPY);
  StretchBlt(target, r.left + kCapWidth, 0, width - 2 * kCapWidth, height, tile, kCapWidth, 0, kMiddleWidth,
             height, SRCCOPY);
  BitBlt(target, r.right - kCapWidth, 0, kCapWidth, height, tile, kCapWidth + kMiddleWidth, 0, SRCCOPY);
}

// The bitmap and the memory context live for one call only. The tag tells the log which of the two
// tiles failed to load; the caption is drawn even then.
void PaintTileFrom(HDC target, int resourceId, std::u16string_view tag, const RECT& r) {
  HBITMAP tile = LoadBitmap(App().instance, resourceId);
  if (!tile) {
    LogError(tag, kCaller);
    return;
  }
  HDC surface = CreateCompatibleDC(target);
  if (!surface) {
    LogError(u"CreateCompatibleDC", kCaller);
  } else {
    {
      // The inner block ends the selection before the context and the bitmap are deleted, since
      // GDI does not delete a bitmap that is still selected.
      SelectedObjectScope<HBITMAP> selected(surface, tile);
      PaintTile(target, surface, r);
    }
    DeleteDC(surface);
  }
  DeleteObject(tile);
}

}  // namespace

int RysujZakladke(HWND hwndTab, const DRAWITEMSTRUCT* item) {
  if (!item) return 1;
  const int index = static_cast<int>(item->itemID);
  TabInfo* info = pobierz_lparam(hwndTab, index);
  if (!info) return 1;
  RECT r = item->rcItem;
  if (index == TabCtrl_GetCurSel(hwndTab)) {
    // Cleared before the text colour is set below, so the tab being shown gets its caption in
    // black at once.
    info->captionColour = 0;  // shown: nothing new any more
    PaintTileFrom(item->hDC, IDB_TAB_CURRENT, u"LoadBitmap", r);
  } else {
    PaintTileFrom(item->hDC, IDB_TAB_OTHER, u"LoadBitmap2", r);
  }
  const std::u16string caption = pobierz_nazwe(hwndTab, index, info->nameLen);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, info->captionColour);
  // DT_NOPREFIX keeps the & of a channel name such as "&local" visible; otherwise DrawText would
  // take it as an underline mark.
  DrawText(item->hDC, caption.c_str(), static_cast<int>(caption.size()), &r,
           DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  return 1;
}

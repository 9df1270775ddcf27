// Painting the user list: each item in its status colour over the list's
// background (the background bitmap behind it, or the list colour).
#include <algorithm>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/userlist.h"
#include "display/userlist_index.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Longest item text drawn, in characters; the buffer adds one for the terminator.
constexpr int kItemTextMax = 250;

bool BitmapBehind() {
  // Asked on every paint. The setting alone is not enough: without both the bitmap and its memory
  // DC there is nothing to copy, and the plain list colour is used.
  return RegCzytajLONG(u"bmp") != 0 && App().background && App().memDC;
}

// The background bitmap is tied to the screen: copy what lies behind r.
// The client origin (inside the list's edge) is where r is measured from.
void CopyBackground(HWND list, HDC hdc, const RECT& r, std::u16string_view caller) {
  POINT origin{0, 0};
  if (!ClientToScreen(list, &origin)) {
    LogError(u"ClientToScreen", caller);
    return;
  }
  // With the client origin at screen (180, 50), an item at (0, 32) copies from (180, 82) in the
  // memory DC.
  if (!BitBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, App().memDC, r.left + origin.x,
              r.top + origin.y, SRCCOPY)) {
    LogError(u"BitBlt", caller);
  }
}

void FillListColour(HDC hdc, const RECT& r, std::u16string_view caller) {
  HBRUSH brush = CreateSolidBrush(App().colours[COL_LIST_BK]);
  if (!brush) {
    LogError(u"CreateSolidBrush", caller);
    return;
  }
  if (!FillRect(hdc, &r, brush)) LogError(u"FillRect", caller);
  // Reached even when the fill failed, so the brush made for this call does not leak.
  if (!DeleteObject(brush)) LogError(u"DeleteObject", caller);
}

void PaintBackground(HWND list, HDC hdc, const RECT& r, std::u16string_view caller) {
  if (BitmapBehind()) {
    CopyBackground(list, hdc, r, caller);
  } else {
    FillListColour(hdc, r, caller);
  }
}

// Goes by the first character of the shown text, not by the entry's mode.
COLORREF StatusColour(std::u16string_view text) {
  const auto& colours = App().colours;
  if (!text.empty() && text[0] == u'+') return colours[COL_VOICE];
  if (!text.empty() && text[0] == u'@') return colours[COL_OPERATOR];
  return colours[COL_USER];
}

// Halfway from the text's colour to the list's background.
COLORREF Dimmed(COLORREF ink) {
  const COLORREF back = App().colours[COL_LIST_BK];
  // The sum is computed as int, so it cannot wrap in a BYTE: 200 and 101 give 150, rounded down.
  auto half = [](BYTE a, BYTE b) { return static_cast<BYTE>((a + b) / 2); };
  return RGB(half(GetRValue(ink), GetRValue(back)), half(GetGValue(ink), GetGValue(back)),
             half(GetBValue(ink), GetBValue(back)));
}

}  // namespace

int RysujUserliste(HWND list, const DRAWITEMSTRUCT* item) {
  constexpr char16_t kCaller[] = u"RysujUserliste";
  if (!item) return 1;
  RECT r = item->rcItem;
  PaintBackground(list, item->hDC, r, kCaller);
  // Zeroed, so it holds an empty string until text is read into it.
  char16_t text[kItemTextMax + 1] = {};
  ListView_GetItemText(list, static_cast<int>(item->itemID), 0, text, kItemTextMax + 1);
  COLORREF ink = StatusColour(text);
  // An item whose entry cannot be read is drawn undimmed.
  const NickEntry* entry = EntryAt(list, static_cast<int>(item->itemID));
  if (entry && entry->away) ink = Dimmed(ink);
  // Comes after the dimming because the highlight text colour replaces both status and away
  // colours. The system brush is shared and must not be deleted.
  if (item->itemState & ODS_SELECTED) {
    if (!FillRect(item->hDC, &r, GetSysColorBrush(COLOR_HIGHLIGHT))) LogError(u"FillRect2", kCaller);
    ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  // Keeps the background just painted visible between the letters.
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, ink);
  if (text[0] && !DrawText(item->hDC, text, -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX)) {
    LogError(u"DrawText", kCaller);
  }
  return 1;
}

void UserList_EraseBelowItems(HWND list, HDC hdc) {
  constexpr char16_t kCaller[] = u"listproc WM_ERASEBKGND";
  RECT rc;
  if (!GetClientRect(list, &rc)) {
    LogError(u"GetClientRect", kCaller);
    return;
  }
  const int count = ListView_GetItemCount(list);
  RECT last;
  // When the rectangle cannot be read, or the list is empty, the whole client area is painted.
  if (count > 0 && ListView_GetItemRect(list, count - 1, &last, LVIR_BOUNDS))
    rc.top = std::max(rc.top, last.bottom);
  // The items reach the bottom edge or beyond, so nothing is left to paint.
  if (rc.top >= rc.bottom) return;
  PaintBackground(list, hdc, rc, kCaller);
}

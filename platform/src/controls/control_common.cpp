/*
 * Gives the controls their common ground: class registration, messages to the parent, fonts and
 * row heights, text copying, and flat frames and fills. Painting code calls AskColors first and
 * then draws with the colours and brush it leaves. Row and field heights both come from
 * ItemHeightFor, so a list and its closed box stay in proportion for the same font. Caret hiding
 * is passed on as a private message to the window that owns the caret.
 */
#include "controls/control_common.h"

#include <vector>

#include "gdi/objects.h"
#include "platform/error.h"

namespace platform::controls {

void RegisterControlClass(const char16_t* name, WNDPROC proc, UINT classStyle, HBRUSH background) {
  WNDCLASS existing;
  // Makes repeated calls harmless, since a name already registered is left as it is.
  if (GetClassInfo(nullptr, name, &existing)) return;
  WNDCLASS wc;
  wc.style = classStyle | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  // Room for the state pointer. Without it AttachState cannot read the pointer back, and the
  // window's creation fails.
  wc.cbWndExtra = kControlExtraBytes;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

void NotifyParent(HWND control, WORD code) {
  // A handler of an earlier notification may have destroyed the control.
  if (!IsWindow(control)) return;
  HWND parent = GetParent(control);
  if (!parent) return;
  const WORD id = static_cast<WORD>(GetDlgCtrlID(control));
  // The parent's handler has finished when this returns and may have destroyed the control, so
  // callers must look up their state again before using it.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

HBRUSH AskColors(HWND control, HDC hdc, UINT msg) {
  const bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  const int back = msg == WM_CTLCOLORBTN ? COLOR_BTNFACE : COLOR_WINDOW;
  // The defaults go in before the parent is asked, so colours it sets in its handler stay in
  // force. The returned brush is not the caller's to delete.
  SetTextColor(hdc, GetSysColor(field || msg == WM_CTLCOLORSTATIC ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(back));
  SetBkMode(hdc, OPAQUE);
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
  }
  return brush ? brush : GetSysColorBrush(back);
}

// Created on the first call and then shared by every control without a font of its own, so no
// caller may delete it. The negative height asks for a character height of 12, not a cell height.
HFONT DefaultControlFont() {
  static HFONT font = [] {
    LOGFONT lf;
    lf.lfHeight = -12;
    const std::u16string face = u"Tahoma";
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirect(&lf);
  }();
  return font;
}

HFONT EffectiveFont(HFONT chosen) {
  return chosen ? chosen : DefaultControlFont();
}

int FontHeight(HDC hdc) {
  TEXTMETRIC tm;
  if (!GetTextMetrics(hdc, &tm) || tm.tmHeight <= 0) return 14;
  return tm.tmHeight;
}

// From -1, both Up and Down give row 0. Paging up from row 2 with a page of 8 gives -6, and End in
// an empty list gives -1, so the caller must clamp.
std::optional<int> ListKeyTarget(WPARAM vk, int cur, int page, int count) {
  switch (vk) {
    case VK_UP:
      return cur < 0 ? 0 : cur - 1;
    case VK_DOWN:
      return cur + 1;
    case VK_PRIOR:
      return cur - page;
    case VK_NEXT:
      return cur + page;
    case VK_HOME:
      return 0;
    case VK_END:
      return count - 1;
    default:
      return std::nullopt;
  }
}

// The height is at least 3, so callers can divide by it. The fallback of 16 equals FontHeight's
// fallback of 14 plus the 2 added here.
int ItemHeightFor(HWND hwnd, HFONT font) {
  HDC hdc = GetDC(hwnd);
  if (!hdc) return 16;
  HFONT old = SelectObject(hdc, EffectiveFont(font));
  const int h = FontHeight(hdc) + 2;
  // The old font goes back before the DC is released, so the control's font is not left selected
  // in it.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return h;
}

int FieldHeightFor(HWND hwnd, HFONT font) {
  return ItemHeightFor(hwnd, font) + 4;
}

std::u16string WindowTextOf(HWND hwnd) {
  const int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  std::vector<char16_t> buf(static_cast<std::size_t>(n) + 1);
  const int got = GetWindowText(hwnd, buf.data(), n + 1);
  // Uses the count really copied, which may be smaller than the length asked for earlier.
  return std::u16string(buf.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

LRESULT CopyTextOut(const std::u16string& text, WPARAM max, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || max == 0) return 0;
  // max counts the terminator: with max 4, "hello" is stored as "hel" and 3 is returned.
  const std::size_t n = std::min<std::size_t>(text.size(), max - 1);
  text.copy(out, n);
  out[n] = u'\0';
  return static_cast<LRESULT>(n);
}

void FillSolid(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

// The dark edges are drawn last, so the top right and bottom left corners come out dark.
void FrameTwoTone(HDC hdc, const RECT& r, COLORREF light, COLORREF dark) {
  FillSolid(hdc, RECT{r.left, r.top, r.right, r.top + 1}, light);
  FillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
  FillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  FillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

void FrameRect1(HDC hdc, const RECT& r, COLORREF color) {
  // An empty rectangle would otherwise still get one-pixel lines, partly outside it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FrameTwoTone(hdc, r, color, color);
}

}  // namespace platform::controls

namespace platform {
namespace {

// A null hwnd means the focus window. A window that answers the message with 0 has no caret to
// hide, which is reported as a bad handle.
BOOL CaretVisibility(HWND hwnd, bool hide) {
  if (!hwnd) hwnd = GetFocus();
  if (!hwnd || !IsWindow(hwnd) || !SendMessage(hwnd, controls::kMsgCaretVisibility, hide ? 1 : 0, 0)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL HideCaret(HWND hwnd) {
  return CaretVisibility(hwnd, true);
}
BOOL ShowCaret(HWND hwnd) {
  return CaretVisibility(hwnd, false);
}

}  // namespace platform

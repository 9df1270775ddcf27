// The "DialogCaption" class.
#include "dialogs/caption_bar.h"

#include <memory>
#include <string>

#include "controls/control_common.h"
#include "platform/dialog.h"
#include "platform/error.h"

namespace platform::dialogs {

namespace {

// Runs a popup window that lies directly above a dialog and shows the dialog's title, with an OK
// button when asked for. CreateCaptionBar registers the class if needed, creates the window with
// the dialog as owner and hangs a BarState on it, which CaptionProc frees on WM_NCDESTROY.
// Painting and hit testing both take the button from DoneButtonRect, so the drawn and the
// sensitive area agree. A press and release on the button reach the dialog as an IDOK command. The
// platform functions at the end find the bar through the dialog's own state record.
inline constexpr const char16_t* kCaptionClass = u"DialogCaption";
constexpr int kDoneWidth = 32;
constexpr int kDoneInset = 4;

struct BarState {
  bool done = false;
  bool pressed = false;  // the stylus went down on the done button
};

// Null while the window is being created, because the record is stored only after CreateWindowEx
// returns, and null again once WM_NCDESTROY has cleared the slot. Callers have to test for it.
BarState* StateOf(HWND bar) {
  return reinterpret_cast<BarState*>(GetWindowLong(bar, GWL_USERDATA));
}

HFONT CaptionFont() {
  // Created on first use and then shared by the bars, so no single bar may delete it.
  static HFONT font = [] {
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    const std::u16string face = u"Tahoma";
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirect(&lf);
  }();
  return font;
}

void PaintDone(HDC hdc, const RECT& r) {
  controls::FrameRect1(hdc, r, GetSysColor(COLOR_HIGHLIGHTTEXT));
  RECT text = r;
  DrawText(hdc, u"OK", 2, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void OnPaint(HWND bar) {
  controls::PaintScope paint(bar);
  HDC hdc = paint.dc();
  if (!hdc) return;
  controls::DcStateScope keep(hdc);
  RECT client;
  GetClientRect(bar, &client);
  // WM_ERASEBKGND is answered without erasing, so this fill has to cover the whole client area.
  controls::FillSolid(hdc, client, GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(hdc, CaptionFont());
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  // GetWindowText counts the terminator in its limit, hence the extra character: a title of 5 gets
  // a buffer of 6 and is then cut to the 5 copied.
  std::u16string title(static_cast<std::size_t>(GetWindowTextLength(GetParent(bar))) + 1, u'\0');
  title.resize(
      static_cast<std::size_t>(GetWindowText(GetParent(bar), title.data(), static_cast<int>(title.size()))));
  RECT area = client;
  const BarState* s = StateOf(bar);
  // On a bar 240 wide the button takes 36 from each side, leaving the title 36 to 204.
  if (s && s->done) {
    // Keep the title centred on the bar and clear of the button.
    area.left += kDoneWidth + kDoneInset;
    area.right -= kDoneWidth + kDoneInset;
    PaintDone(hdc, DoneButtonRect(bar));
  }
  // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next letter.
  DrawText(hdc, title.c_str(), static_cast<int>(title.size()), &area,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The coordinates are read as signed values, since they can be negative while the bar has the
// capture and the stylus is outside it.
bool OnDone(HWND bar, LPARAM lParam) {
  RECT r = DoneButtonRect(bar);
  return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// A release off the button cancels the press. The command is sent last because the dialog may
// close in response, which destroys the bar and frees s; nothing may touch s after it.
void OnStylusUp(HWND bar, BarState& s, LPARAM lParam) {
  if (!s.pressed) return;
  s.pressed = false;
  if (GetCapture() == bar) ReleaseCapture();
  // The button may have been hidden between press and release, so done is tested again.
  if (s.done && OnDone(bar, lParam)) {
    SendMessage(GetParent(bar), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  }
}

LRESULT CaptionProc(HWND bar, UINT msg, WPARAM wParam, LPARAM lParam) {
  BarState* s = StateOf(bar);
  switch (msg) {
    case WM_NCDESTROY: {
      // Takes ownership so that the record is freed on return. The slot is cleared first, so a
      // message arriving during the default handling finds no record.
      std::unique_ptr<BarState> owned(s);
      SetWindowLong(bar, GWL_USERDATA, 0);
      return DefWindowProc(bar, msg, wParam, lParam);
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint(bar);
      return 0;
    case WM_LBUTTONDOWN:
      // While the dialog is disabled (a dialog of its own runs) its bar is too.
      if (s && s->done && OnDone(bar, lParam) && IsWindowEnabled(GetParent(bar))) {
        s->pressed = true;
        // With the capture the release arrives here even if the stylus has left the bar, so
        // pressed does not stay set.
        SetCapture(bar);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s) OnStylusUp(bar, *s, lParam);
      return 0;
    default:
      return DefWindowProc(bar, msg, wParam, lParam);
  }
}

bool EnsureClass() {
  WNDCLASS existing;
  // An existing registration counts as success, so this can run before each bar is created.
  if (GetClassInfo(nullptr, kCaptionClass, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &CaptionProc;
  wc.lpszClassName = kCaptionClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace

HWND CreateCaptionBar(HWND dialog) {
  if (!EnsureClass()) return nullptr;
  RECT r;
  GetWindowRect(dialog, &r);
  HWND bar = CreateWindowEx(0, kCaptionClass, u"", WS_POPUP, r.left, r.top - kDialogCaptionHeight,
                            r.right - r.left, kDialogCaptionHeight, dialog, nullptr, nullptr, nullptr);
  if (!bar) return nullptr;
  // Attached only once the window exists, so the failure path above has nothing to free.
  SetWindowLong(bar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(std::make_unique<BarState>().release()));
  return bar;
}

void PlaceCaptionBar(HWND dialog, HWND bar) {
  if (!IsWindow(bar)) return;
  RECT r;
  GetWindowRect(dialog, &r);
  RECT now;
  GetWindowRect(bar, &now);
  // Moves only on a real change, which spares a repaint. The bottom edge is not compared because
  // the height is constant.
  if (now.left != r.left || now.top != r.top - kDialogCaptionHeight || now.right != r.right) {
    MoveWindow(bar, r.left, r.top - kDialogCaptionHeight, r.right - r.left, kDialogCaptionHeight, TRUE);
  }
}

void SetCaptionDoneButton(HWND bar, bool show) {
  BarState* s = StateOf(bar);
  if (!s || s->done == show) return;
  s->done = show;
  InvalidateRect(bar, nullptr, TRUE);
}

bool CaptionHasDoneButton(HWND bar) {
  const BarState* s = StateOf(bar);
  return s && s->done;
}

RECT DoneButtonRect(HWND bar) {
  RECT client;
  // For a client width of 240 the button spans 204 to 236, starting exactly where the title's area
  // ends.
  GetClientRect(bar, &client);
  return RECT{client.right - kDoneWidth - kDoneInset, client.top + kDoneInset, client.right - kDoneInset,
              client.bottom - kDoneInset};
}

}  // namespace platform::dialogs

#include "dialogs/dialog_internal.h"

namespace platform {

BOOL SetDialogDoneButton(HWND dialog, BOOL show) {
  dialogs::DialogState* s = dialogs::StateOf(dialog);
  // A dialog that exists but has no caption bar fails with the same error as a bad handle.
  if (!s || !s->caption) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  dialogs::SetCaptionDoneButton(s->caption, show != FALSE);
  return TRUE;
}

HWND GetDialogCaptionBar(HWND dialog) {
  const dialogs::DialogState* s = dialogs::StateOf(dialog);
  return s ? s->caption : nullptr;
}

}  // namespace platform

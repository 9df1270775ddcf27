// MessageBox: a modal dialog built at run time around the text and buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "platform/controls.h"
#include "platform/dialog.h"

namespace platform {

namespace {

// Shows a message box and keeps a record of the latest one. MessageBox fills the record, lets the
// hook answer if one is set, and otherwise runs a modal dialog with MessageBoxProc as its
// procedure. On WM_INITDIALOG Build measures the text, sizes the box and creates its controls,
// while the icon is painted directly on WM_PAINT. A button's command ends the dialog with its id,
// which becomes the result. The BoxSpec lives on MessageBox's stack and is reached through
// DWL_USER, so it is valid only while that call runs.
constexpr int kTextId = 0xFFFF;
constexpr int kMargin = 8;   // between the box and the screen edges
constexpr int kPadding = 8;  // inside the box
constexpr int kIconSize = 24;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;

struct ButtonSpec {
  int id;
  const char16_t* label;
};

struct BoxSpec {
  std::u16string text;
  UINT type = 0;
};

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

// One record serves all calls, so a box opened while another is up overwrites the first one's
// entries.
MessageBoxRecord& Record() {
  static MessageBoxRecord record;
  return record;
}

// The order matters twice: it is the order on screen, left to right, and the index that MB_DEFMASK
// picks from.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
      return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default:
      return {{IDOK, u"OK"}};
  }
}

bool HasIcon(UINT type) {
  return (type & MB_ICONMASK) != 0;
}

SIZE TextSize(const std::u16string& text, int maxWidth) {
  HDC hdc = CreateCompatibleDC(nullptr);
  RECT r{0, 0, maxWidth, 0};
  if (hdc) {
    HFONT old = SelectObject(hdc, controls::DefaultControlFont());
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    DeleteDC(hdc);
  }
  // A single word wider than the limit can stretch the measured rectangle, hence the cap. Without
  // a context the size is maxWidth by 0.
  return SIZE{std::min<LONG>(r.right - r.left, maxWidth), r.bottom - r.top};
}

HWND MakeChild(HWND box, const char16_t* cls, const char16_t* text, DWORD style, int id, const RECT& r) {
  return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                        nullptr, nullptr);
}

// Lays the box out in pixels, centred on the screen; returns the default button.
HWND Build(HWND box, const BoxSpec& spec) {
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  const std::vector<ButtonSpec> buttons = ButtonsFor(spec.type);
  const int iconW = HasIcon(spec.type) ? kIconSize + kPadding : 0;
  // Three buttons give 3 * (56 + 8) - 8 = 184; the last one has no gap after it.
  const int rowW = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  // On a screen 320 wide with an icon this is 320 - 16 - 16 - 32 = 256; the floor of 40 keeps the
  // width positive on a tiny screen.
  const int maxText = std::max(40, screenW - 2 * kMargin - 2 * kPadding - iconW);
  const SIZE text = TextSize(spec.text, maxText);
  // Wide enough for the wider of text and button row, but never past the screen margins.
  const int width =
      std::min(screenW - 2 * kMargin, std::max<int>(2 * kPadding + iconW + text.cx, 2 * kPadding + rowW));
  const int bodyH = std::max<int>(text.cy, HasIcon(spec.type) ? kIconSize : 0);
  // Three paddings: above the body, between body and buttons, and below the buttons. A body of 40
  // gives 24 + 40 + 22 = 86.
  const int height = 3 * kPadding + bodyH + kButtonHeight;
  // Centred in the area left under the caption; the lower bound on y keeps room for the caption
  // above a tall box.
  const int x = (screenW - width) / 2;
  const int y =
      std::max(kDialogCaptionHeight, (screenH - height - kDialogCaptionHeight) / 2 + kDialogCaptionHeight);
  MoveWindow(box, x, y, width, height, TRUE);

  // Centres text shorter than the icon: 16 high beside 24 gives 8 + 4 = 12.
  const int textTop = kPadding + (bodyH - text.cy) / 2;
  MakeChild(box, WC_STATIC, spec.text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId,
            RECT{kPadding + iconW, textTop, width - kPadding, textTop + text.cy});
  // MB_DEFBUTTON2 is 0x100, which gives index 1. An index past the last button, such as the third
  // of two, falls back to the first.
  const UINT defIndex = (spec.type & MB_DEFMASK) >> 8;
  HWND def = nullptr;
  int bx = (width - rowW) / 2;
  const int by = height - kPadding - kButtonHeight;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool isDefault = i == (defIndex < buttons.size() ? defIndex : 0);
    HWND b = MakeChild(box, WC_BUTTON, buttons[i].label,
                       WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), buttons[i].id,
                       RECT{bx, by, bx + kButtonWidth, by + kButtonHeight});
    if (isDefault) {
      def = b;
      // Enter presses this id when the focus is not on a push button.
      SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(buttons[i].id), 0);
    }
    bx += kButtonWidth + kButtonGap;
  }
  return def;
}

struct IconLook {
  COLORREF fill;
  COLORREF ink;
  const char16_t* mark;
};

IconLook LookOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return {RGB(200, 0, 0), RGB(255, 255, 255), u"X"};
    case MB_ICONQUESTION:
      return {RGB(0, 64, 160), RGB(255, 255, 255), u"?"};
    case MB_ICONEXCLAMATION:
      return {RGB(240, 200, 0), RGB(0, 0, 0), u"!"};
    default:
      return {RGB(0, 64, 160), RGB(255, 255, 255), u"i"};
  }
}

void PaintIcon(HWND box, UINT type) {
  controls::PaintScope paint(box);
  HDC hdc = paint.dc();
  if (!hdc || !HasIcon(type)) return;
  controls::DcStateScope keep(hdc);
  const IconLook look = LookOf(type);
  HBRUSH brush = CreateSolidBrush(look.fill);
  SelectObject(hdc, brush);
  SelectObject(hdc, GetStockPen(NULL_PEN));
  Ellipse(hdc, kPadding, kPadding, kPadding + kIconSize, kPadding + kIconSize);
  // The brush has to be out of the context before it is deleted.
  SelectObject(hdc, GetStockBrush(NULL_BRUSH));
  DeleteObject(brush);
  SelectObject(hdc, controls::DefaultControlFont());
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, look.ink);
  RECT r{kPadding, kPadding, kPadding + kIconSize, kPadding + kIconSize};
  DrawText(hdc, look.mark, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

bool HasButton(UINT type, int id) {
  for (const ButtonSpec& b : ButtonsFor(type)) {
    if (b.id == id) return true;
  }
  return false;
}

INT_PTR MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, which is why the cases below test it.
  auto* spec = reinterpret_cast<BoxSpec*>(GetWindowLong(box, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      spec = reinterpret_cast<BoxSpec*>(lParam);
      SetWindowLong(box, DWL_USER, lParam);
      Record().window = box;
      HWND def = Build(box, *spec);
      if (def) SetFocus(def);
      return FALSE;  // the focus is set
    }
    case WM_PAINT:
      if (!spec) return FALSE;
      PaintIcon(box, spec->type);
      return TRUE;
    case WM_COMMAND: {
      if (!spec) return FALSE;
      const int id = LOWORD(wParam);
      // Only an id that the box shows ends it. Escape arrives as IDCANCEL, so it does nothing in a
      // Yes/No box.
      if (HasButton(spec->type, id)) {
        EndDialog(box, id);
      } else if (id == IDCANCEL && (spec->type & MB_TYPEMASK) == MB_OK) {
        // A box with just OK has nothing to cancel, so Escape or closing counts as OK.
        EndDialog(box, IDOK);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  Hook() = std::move(hook);
}

const MessageBoxRecord& LastMessageBox() {
  return Record();
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  MessageBoxRecord& record = Record();
  record.count += 1;
  record.text = text ? text : u"";
  record.caption = caption ? caption : u"Error";
  record.type = type;
  record.result = 0;
  record.window = nullptr;
  if (Hook()) {
    // A nonzero answer is returned without any window being made; zero lets the real box open.
    if (const int answer = Hook()(record.text, record.caption, type)) {
      record.result = answer;
      return answer;
    }
  }
  DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  box.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
  box.caption = record.caption;
  // A provisional size; Build replaces it once the text is measured.
  box.cx = 100;
  box.cy = 40;
  BoxSpec spec{record.text, type};
  const INT_PTR result =
      DialogBoxIndirectParam(nullptr, box, owner, &MessageBoxProc, reinterpret_cast<LPARAM>(&spec));
  Record().window = nullptr;
  // Failure (-1) and a loop ended by WM_QUIT (0) both come back as 0, which is no button's id.
  Record().result = result > 0 ? static_cast<int>(result) : 0;
  return Record().result;
}

}  // namespace platform

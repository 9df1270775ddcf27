// The "Settings" dialog's look: one 240 x 320 texture behind the page strip
// and every label, group box, check box and textured button, so that it
// reads as one surface; and the dialog moved clear of the soft keyboard.
#include <array>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/texture_button.h"
#include "options/colors_page.h"
#include "options/options_dialog.h"
#include "options/options_frame.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/shell.h"
#include "platform/subclass.h"
#include "platform/textcase.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr int IDB_OPTIONS_TEXTURE = 501;
// Other controls than the tab strips take their texture from this much
// further up and to the left.
constexpr int kControlTextureOffset = 2;
constexpr int kClassNameChars = 64;

// The controls that paint the texture behind themselves.
struct IdSpan {
  int first;
  int last;
};
constexpr IdSpan kTexturedControls[] = {
    {1101, 1101}, {1104, 1109}, {1111, 1111}, {1113, 1113}, {1115, 1115}, {1117, 1118},
    {1201, 1211}, {1304, 1304}, {1306, 1306}, {1308, 1310}, {1313, 1313}, {1401, 1402},
    {1404, 1404}, {1406, 1406}, {1501, 1502}, {1504, 1504}, {1506, 1511}, {1513, 1513},
    {1515, 1515}, {1517, 1517}, {1601, 1604}, {1606, 1611}, {1613, 1617},
};

// The face each owner-drawn button is painted on.
constexpr int IDB_FACE_YELLOW = 5210;
constexpr int IDB_FACE_ORANGE = 5211;
constexpr int IDB_FACE_GREY = 5212;
struct ButtonFace {
  int control;
  int bitmap;
};
constexpr ButtonFace kButtonFaces[] = {
    {IDS_SERVER_ADD, IDB_FACE_ORANGE},    {IDC_OPT_SND_PLAY, IDB_FACE_ORANGE},
    {IDS_SPLIST_ADD, IDB_FACE_ORANGE},    {IDC_OPT_PREVIOUS, IDB_FACE_ORANGE},
    {IDS_SERVER_EDIT, IDB_FACE_GREY},     {IDS_COLORS_DEFAULT, IDB_FACE_GREY},
    {IDS_SERVER_DELETE, IDB_FACE_YELLOW}, {IDS_SPLIST_DEL, IDB_FACE_YELLOW},
    {IDC_OPT_FLUSH, IDB_FACE_YELLOW},
};

std::u16string ClassOf(HWND hwnd) {
  std::array<char16_t, kClassNameChars> name{};
  GetClassName(hwnd, name.data(), kClassNameChars);
  return name.data();
}

bool SameClass(const std::u16string& a, const char16_t* b) {
  return CompareNoCase(a, b) == 0;
}

// The texture at the control's place on the screen, copied into its client
// area; loaded for this one paint and freed again.
void PaintTexture(HWND hwnd, HDC hdc, bool tabStrip) {
  constexpr char16_t kCaller[] = u"OpTabProc";
  HBITMAP texture = LoadBitmap(App().instance, IDB_OPTIONS_TEXTURE);
  if (!texture) {
    LogError(u"LoadBitmap", kCaller);
    return;
  }
  HDC source = CreateCompatibleDC(hdc);
  if (!source) {
    LogError(u"CreateCompatibleDC", kCaller);
  } else {
    SelectedObjectScope selected(source, texture);
    RECT screen{};
    RECT client{};
    GetWindowRect(hwnd, &screen);
    GetClientRect(hwnd, &client);
    const int offset = tabStrip ? 0 : kControlTextureOffset;
    if (!BitBlt(hdc, 0, 0, client.right, client.bottom, source, screen.left - offset, screen.top - offset,
                SRCCOPY)) {
      LogError(u"BitBlt", kCaller);
    }
  }
  if (source && !DeleteDC(source)) LogError(u"DeleteDC", kCaller);
  if (!DeleteObject(texture)) LogError(u"DeleteObject", kCaller);
}

INT_PTR TransparentAnswer(HDC hdc, std::u16string_view caller) {
  if (!SetBkMode(hdc, TRANSPARENT)) LogError(u"SetBkMode", caller);
  return reinterpret_cast<INT_PTR>(GetStockBrush(NULL_BRUSH));
}

}  // namespace

// Every message goes to the control's own class procedure first.
LRESULT OpTabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const std::u16string cls = ClassOf(hwnd);
  WNDCLASS wc;
  if (!GetClassInfo(App().instance, cls.c_str(), &wc)) {
    LogError(u"GetClassInfo", u"OpTabProc");
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  const LRESULT result = CallWindowProc(wc.lpfnWndProc, hwnd, msg, wParam, lParam);
  if (msg == WM_ERASEBKGND && wParam) {
    PaintTexture(hwnd, reinterpret_cast<HDC>(wParam), SameClass(cls, WC_TABCONTROL));
  }
  return result;
}

void OpGiveTexture(HWND control, std::u16string_view caller) {
  if (!SubclassWindow(control, &OpTabProc)) LogError(u"SetWindowLong", caller);
  InvalidateRect(control, nullptr, TRUE);
}

void OpPlaceBehind(HWND control, std::u16string_view caller) {
  // A window made at run time does not get the dialog's font by itself.
  SendMessage(control, WM_SETFONT, static_cast<WPARAM>(SendMessage(GetParent(control), WM_GETFONT, 0, 0)),
              FALSE);
  if (!SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
    LogError(u"SetWindowPos", caller);
  }
}

void OpInitFunctions(HWND dialog) {
  for (const IdSpan& span : kTexturedControls) {
    for (int id = span.first; id <= span.last; ++id) {
      HWND control = GetDlgItem(dialog, id);
      if (!control) {
        LogError(u"GetDlgItem", u"OpInitFunctions");
        continue;
      }
      OpGiveTexture(control, u"OpInitFunctions");
    }
  }
  OpColorsInitSwatches(dialog, Options().colors);
}

INT_PTR OpCtlColorBtn(HWND, HDC hdc) {
  return TransparentAnswer(hdc, u"opcje WM_CTLCOLORBTN");
}

// Labels, group boxes, check boxes and the track bar show the texture;
// other controls (a read-only field) keep the default colours.
INT_PTR OpCtlColorStatic(HWND, HDC hdc, HWND control) {
  const std::u16string cls = ClassOf(control);
  if (!SameClass(cls, WC_BUTTON) && !SameClass(cls, WC_STATIC) && !SameClass(cls, u"msctls_trackbar32")) {
    return FALSE;
  }
  return TransparentAnswer(hdc, u"opcje WM_CTLCOLORSTATIC");
}

void OpDrawButton(const DRAWITEMSTRUCT& item) {
  for (const ButtonFace& face : kButtonFaces) {
    if (face.control != static_cast<int>(item.CtlID)) continue;
    HBITMAP bitmap = LoadBitmap(App().instance, face.bitmap);
    if (!bitmap) LogError(u"LoadBitmap", u"opcje WM_DRAWITEM");
    DrawBtnBkgndTexture(item.hwndItem, bitmap, &item);
    if (bitmap && !DeleteObject(bitmap)) LogError(u"DeleteObject", u"opcje WM_DRAWITEM");
    return;
  }
}

// Up: the dialog's top edge rises until the focused control's bottom edge
// is clear of the keyboard, its bottom edge staying; down: back by the shift.
int KlawEkrDopasuj(HWND dialog, int shift) {
  constexpr char16_t kCaller[] = u"KlawEkrDopasuj";
  SIPINFO sip;
  sip.cbSize = sizeof sip;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0)) {
    LogError(u"SHSipInfo", kCaller);
    return shift;
  }
  RECT frame{};
  if (!GetWindowRect(dialog, &frame)) {
    LogError(u"GetWindowRect", kCaller);
    return shift;
  }
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  if (sip.fdwFlags & SIPF_ON) {
    HWND focus = GetFocus();
    RECT field{};
    if (!focus || !GetWindowRect(focus, &field)) return shift;
    const int overlap = field.bottom - sip.rcVisibleDesktop.bottom;
    if (overlap <= 0) return shift;
    if (!MoveWindow(dialog, frame.left, frame.top - overlap, width, height + overlap, TRUE)) {
      LogError(u"MoveWindow", kCaller);
      return shift;
    }
    // A second rise while one is in force adds to it, so lowering the
    // keyboard puts the dialog back where it opened.
    return shift + overlap;
  }
  if (shift <= 0) return shift;
  if (!MoveWindow(dialog, frame.left, frame.top + shift, width, height - shift, TRUE)) {
    LogError(u"MoveWindow2", kCaller);
    return shift;
  }
  return 0;
}

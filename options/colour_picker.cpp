// "Select color": the big palette, the tint-and-shade ramp and the old/new
// swatch. Each control draws into an off-screen surface of its size and
// copies it on paint; the selection lives in one shared record, since the
// modal dialog allows one picker at a time.
#include "options/colour_picker.h"

#include <array>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "options/options_ids.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/scopes.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Runs the modal colour picker as a chain of three child windows that share one static record. A
// tap on the big palette chooses a base colour and sends it to the ramp; the ramp derives sixteen
// tints and shades and sends the selected one to the swatch; the swatch shows it with its channel
// values and, on OK, sends it to the window that opened the dialog. The windows find each other by
// control id while being created, so they must be created from the end of the chain backwards.
// Their classes must be registered before the dialog opens.
constexpr char16_t kBigPalClass[] = u"BigPal";
constexpr char16_t kGreyPalClass[] = u"GreyPal";
constexpr char16_t kOldNewClass[] = u"OldNew";

// The control sizes in bigpalproc follow from these: 24 columns of 8 pixels make 192, 10 rows make
// 80, and 16 ramp cells make 128.
constexpr int kCell = 8;
constexpr int kColumns = 24;
constexpr int kRows = 10;
constexpr int kSegmentWidth = 4 * kCell;
constexpr int kRampCells = 16;
constexpr int kRampWidth = 24;
constexpr int kSwatchSide = 48;
constexpr int kInitialRampY = 63;  // cell 7, the base colour itself
// Segment 4, step 0, bottom row: the cell selected when the palette opens.
constexpr POINT kFirstCell{129, 73};
// Quarter steps from 0 to full; the last is 255, not 256, to fit a colour channel.
constexpr std::array<int, 5> kRamp{0, 64, 128, 192, 255};

// The swatch's private messages.
constexpr UINT UM_NEWCOLOUR = WM_APP;
// These values start at WM_APP, as the ramp's message does. They don't clash, because each is
// handled by its own window class.
constexpr UINT UM_OLDCOLOUR = WM_APP + 1;
constexpr UINT UM_SENDCOLOUR = WM_APP + 2;
// The ramp's.
constexpr UINT UM_RAMPBASE = WM_APP;

// An off-screen surface with its bitmap selected.
struct OffScreen {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // The bitmap the DC came with; it must be selected back before ours can be deleted.
  HBITMAP previous = nullptr;
};

// Lives from one opening of the picker to the next, so whatever must start afresh is reset in
// WM_INITDIALOG or in a control's WM_CREATE.
struct PickerState {
  bool cellSelected = false;
  int cellX = 0, cellY = 0;
  // The selected cell's base colour before the percentage, kept so that the cell can be redrawn
  // without its selection border.
  int red = 0, green = 0, blue = 0;
  int percentage = 100;
  COLORREF rampBase = 0;
  // A pixel position, not a cell number; RysujGreyPal divides it by the cell height.
  int rampY = kInitialRampY;
  COLORREF rampColour = 0;
  COLORREF newColour = 0;
  HWND ramp = nullptr;    // the big palette's target
  HWND swatch = nullptr;  // the ramp's target
  OffScreen bigPal, greyPal, oldNew;
};

PickerState& Picker() {
  static PickerState state;
  return state;
}

int Red(COLORREF c) {
  return static_cast<int>(c & 0xFF);
}
int Green(COLORREF c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(COLORREF c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

COLORREF Inverse(int red, int green, int blue) {
  return RGB(255 - red, 255 - green, 255 - blue);
}

// Fills and borders a rectangle; the pen and brush live only for the call.
void Cell(HDC dc, const RECT& r, COLORREF border, COLORREF fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, border);
  HBRUSH brush = CreateSolidBrush(fill);
  {
    // The inner block ends before the deletions, so the DC has its former pen and brush back by
    // then; GDI objects must not be deleted while selected.
    SelectedObjectScope<HPEN> usePen(dc, pen);
    SelectedObjectScope<HBRUSH> useBrush(dc, brush);
    // Rectangle leaves out the right and bottom edges, so neighbouring cells 8 pixels apart don't
    // overlap.
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

// Returns false when the DC or the bitmap is missing. Whatever was created stays in s for
// ReleaseOffScreen, which checks each handle.
bool MakeOffScreen(HWND hwnd, OffScreen& s, const char16_t* caller) {
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC screen = GetDC(hwnd);
  if (!screen) {
    LogError(u"GetDC", caller);
    return false;
  }
  s.dc = CreateCompatibleDC(screen);
  if (!s.dc) LogError(u"CreateCompatibleDC", caller);
  // Made from the window's DC, because a new memory DC holds a monochrome bitmap and one
  // compatible with it would have no colours.
  s.bitmap = CreateCompatibleBitmap(screen, client.right - client.left, client.bottom - client.top);
  if (!s.bitmap) LogError(u"CreateCompatibleBitmap", caller);
  ReleaseDC(hwnd, screen);
  if (!s.dc || !s.bitmap) return false;
  s.previous = SelectObject(s.dc, s.bitmap);
  if (!s.previous) LogError(u"SelectObject", caller);
  return true;
}

void ReleaseOffScreen(OffScreen& s, const char16_t* caller) {
  // The order matters: the bitmap can't be deleted while the DC has it selected, so the former one
  // goes back first.
  if (s.dc && s.previous) SelectObject(s.dc, s.previous);
  if (s.bitmap && !DeleteObject(s.bitmap)) LogError(u"DeleteObject", caller);
  if (s.dc && !DeleteDC(s.dc)) LogError(u"DeleteDC", caller);
  // Cleared handles make later drawing and painting code see that there is no surface.
  s = OffScreen{};
}

void CopyOffScreen(HWND hwnd, const OffScreen& s, const char16_t* caller) {
  // Begun even when there is no surface to copy, because a window that isn't validated keeps
  // getting WM_PAINT.
  PaintScope paint(hwnd);
  if (!paint.dc()) {
    LogError(u"BeginPaint", caller);
    return;
  }
  if (!s.dc) return;  // no surface: the control shows nothing
  RECT client{};
  GetClientRect(hwnd, &client);
  if (!BitBlt(paint.dc(), 0, 0, client.right, client.bottom, s.dc, 0, 0, SRCCOPY))
    LogError(u"BitBlt", caller);
}

void Invalidate(HWND hwnd, const char16_t* caller) {
  // No erasing, as the copy covers the whole client area and erasing first would flicker.
  if (!InvalidateRect(hwnd, nullptr, FALSE)) LogError(u"InvalidateRect", caller);
}

ATOM RegisterPickerClass(HINSTANCE instance, const char16_t* name, WNDPROC proc, const char16_t* caller) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_MENU);
  wc.lpszClassName = name;
  const ATOM atom = RegisterClass(&wc);
  if (!atom) LogError(u"RegisterClass", caller);
  return atom;
}

// ---- painters ----

int RysujHiColPunkt(HDC dc, int x, int y, int red, int green, int blue, int percentage) {
  // Border and fill are the same colour, so redrawing a cell this way also wipes the inverse
  // border of a former selection.
  const COLORREF c = KolorHiColPunktu(red, green, blue, percentage);
  Cell(dc, RECT{x, y, x + kCell, y + kCell}, c, c);
  return 1;
}

// The border is the inverse of the base colour, before the percentage.
int RysujSelHiColPunkt(HDC dc, int x, int y, int red, int green, int blue, int percentage) {
  Cell(dc, RECT{x, y, x + kCell, y + kCell}, Inverse(red, green, blue),
       KolorHiColPunktu(red, green, blue, percentage));
  return 1;
}

int RysujBigPal(HDC dc) {
  for (int r = 0; r < kRows; ++r) {
    for (int j = 0; j < kColumns; ++j) {
      const COLORREF base = BigPalBase(j);
      // Columns run through the hues and rows fade them: 100% in the top row, 10% in the bottom
      // one.
      RysujHiColPunkt(dc, j * kCell, r * kCell, Red(base), Green(base), Blue(base), 100 - 10 * r);
    }
  }
  return 1;
}

// Moves the selection to the cell under a point and returns its colour. For 129, 73 the segment is
// 4, the step 0 and the row 9: column 16, pure blue, at 10%, which gives 116, 116, 140.
COLORREF WybierzHiColPunkt(HDC dc, int x, int y) {
  PickerState& p = Picker();
  const int s = x / kSegmentWidth;
  const int t = (x % kSegmentWidth) / kCell;
  const int r = y / kCell;
  const COLORREF base = s >= 0 && s < 6 ? BigPalBase(4 * s + t) : 0;
  // The former cell must be redrawn before its record is overwritten below.
  if (p.cellSelected) RysujHiColPunkt(dc, p.cellX, p.cellY, p.red, p.green, p.blue, p.percentage);
  p.cellSelected = true;
  p.cellX = (4 * s + t) * kCell;
  p.cellY = kCell * r;
  p.red = Red(base);
  p.green = Green(base);
  p.blue = Blue(base);
  p.percentage = 100 - 10 * r;
  RysujSelHiColPunkt(dc, p.cellX, p.cellY, p.red, p.green, p.blue, p.percentage);
  return KolorHiColPunktu(p.red, p.green, p.blue, p.percentage);
}

RECT RampCellRect(int index) {
  return RECT{0, kCell * index, kRampWidth, kCell * index + kCell};
}

int RysujGreyColPunkt(HDC dc, int index, int red, int green, int blue) {
  Cell(dc, RampCellRect(index), RGB(red, green, blue), RGB(red, green, blue));
  return 1;
}

int RysujSelGreyColPunkt(HDC dc, int index, int red, int green, int blue) {
  Cell(dc, RampCellRect(index), Inverse(red, green, blue), RGB(red, green, blue));
  return 1;
}

// Redraws the whole ramp, so the former selection needs no separate clearing, and returns the
// selected cell's colour. A y of 63 selects cell 7; from 128 on nothing is marked and the result
// is 0.
COLORREF RysujGreyPal(HDC dc, int y, COLORREF base) {
  const int selected = y / kCell;
  COLORREF result = 0;
  for (int i = 0; i < kRampCells; ++i) {
    const COLORREF c = GreyRampCell(base, i);
    if (i == selected) {
      RysujSelGreyColPunkt(dc, i, Red(c), Green(c), Blue(c));
      result = c;
    } else {
      RysujGreyColPunkt(dc, i, Red(c), Green(c), Blue(c));
    }
  }
  return result;
}

// The old colour fills the upper 24 rows and the new one the lower 24, so either can be redrawn
// without touching the other.
int RysujOldCol(HDC dc, COLORREF colour) {
  Cell(dc, RECT{0, 0, kSwatchSide, kSwatchSide / 2}, colour, colour);
  return 1;
}

int RysujNewCol(HDC dc, COLORREF colour) {
  Cell(dc, RECT{0, kSwatchSide / 2, kSwatchSide, kSwatchSide}, colour, colour);
  return 1;
}

// ---- the dialog's controls ----

HWND CreatePickerControl(HWND dialog, const char16_t* cls, int id, const RECT& r) {
  // The rectangle's right and bottom are passed as width and height, not as edges: 209, 10, 24,
  // 128 is a control 24 wide and 128 high.
  return CreateWindowEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right, r.bottom, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), App().instance, nullptr);
}

void SetReadOut(HWND dialog, int id, int value, const char16_t* call) {
  std::u16string text;
  for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
  if (!SetDlgItemText(dialog, id, text.c_str())) LogError(call, u"OldNewColorproc WM_APP");
}

}  // namespace

// Pulls each channel towards the middle value 128: 100% leaves it unchanged and 0% gives grey. At
// 50% a channel of 255 becomes 128 + 63 = 191 and one of 0 becomes 64.
COLORREF KolorHiColPunktu(int red, int green, int blue, int percentage) {
  auto pull = [percentage](int c) {
    return static_cast<COLORREF>((128 + (c - 128) * percentage / 100) & 0xFF);
  };
  return pull(red) | (pull(green) << 8) | (pull(blue) << 16);
}

// Goes round the hues in six segments of four columns, moving one channel per segment. Column 5 is
// segment 1, step 1, so red falls to 192 and the result is 255 green with no blue. A segment stops
// one step short of its end colour, because the next begins with it. A column outside 0 to 23
// gives black.
COLORREF BigPalBase(int column) {
  if (column < 0 || column >= kColumns) return 0;
  const int s = column / 4;
  const int t = column % 4;
  const int up = kRamp[static_cast<std::size_t>(t)];
  const int down = kRamp[static_cast<std::size_t>(4 - t)];
  switch (s) {
    case 0:
      return RGB(255, up, 0);
    case 1:
      return RGB(down, 255, 0);
    case 2:
      return RGB(0, 255, up);
    case 3:
      return RGB(0, down, 255);
    case 4:
      return RGB(up, 0, 255);
    default:
      return RGB(255, 0, down);
  }
}

// Cell 7 is the base itself, lower cells are lighter and higher ones darker. A channel of 64
// becomes 64 + 7 * 23 = 225 in cell 0 and 64 - 8 * 8 = 0 in cell 15. The steps are rounded down,
// so a channel never leaves 0 to 255.
COLORREF GreyRampCell(COLORREF base, int cell) {
  auto channel = [cell](int c) {
    if (cell < 8) return c + (7 - cell) * ((255 - c) / 8);
    return c - (cell - 7) * (c / 8);
  };
  return RGB(channel(Red(base)), channel(Green(base)), channel(Blue(base)));
}

// Returns 1 on success and 0 on failure. A class name can be registered once per module, so a
// repeated call fails.
int OpTworzBigPal(HINSTANCE instance) {
  return RegisterPickerClass(instance, kBigPalClass, HiColorproc, u"OpTworzBigPal") ? 1 : 0;
}

int OpTworzGreyPal(HINSTANCE instance) {
  return RegisterPickerClass(instance, kGreyPalClass, GreyColorproc, u"OpTworzGreyPal") ? 1 : 0;
}

int OpTworzOldNewCol(HINSTANCE instance) {
  return RegisterPickerClass(instance, kOldNewClass, OldNewColorproc, u"OpTworzOldNewCol") ? 1 : 0;
}

INT_PTR bigpalproc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"bigpalproc";
  switch (msg) {
    case WM_INITDIALOG: {
      PickerState& p = Picker();
      // Keeps the first selection from redrawing the cell remembered from an earlier opening.
      p.cellSelected = false;
      // The swatch comes first and the ramp second, because the ramp looks up the swatch, and the
      // palette looks up the ramp, in WM_CREATE.
      HWND swatch = CreatePickerControl(dialog, kOldNewClass, IDC_PICK_OLDNEW, RECT{138, 98, 48, 48});
      if (!swatch) LogError(u"CreateWindow", kCaller);
      SendMessage(swatch, UM_OLDCOLOUR, static_cast<WPARAM>(lParam), 0);
      if (!CreatePickerControl(dialog, kGreyPalClass, IDC_PICK_GREYPAL, RECT{209, 10, 24, 128}))
        LogError(u"CreateWindow2", kCaller);
      // Creating the palette selects its first cell, and that runs the whole chain: the ramp is
      // drawn and the swatch gets a new colour before this call returns.
      if (!CreatePickerControl(dialog, kBigPalClass, IDC_PICK_BIGPAL, RECT{10, 10, 192, 80}))
        LogError(u"CreateWindow3", kCaller);
      return 1;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Sent, not posted, so the colour is delivered before the dialog is ended. Cancel skips this
      // and delivers nothing.
      if (id == IDOK) SendMessage(GetDlgItem(dialog, IDC_PICK_OLDNEW), UM_SENDCOLOUR, 0, 0);
      if (id == IDOK || id == IDCANCEL) {
        if (!EndDialog(dialog, id)) LogError(u"EndDialog", kCaller);
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT HiColorproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"HiColorproc";
  PickerState& p = Picker();
  switch (msg) {
    case WM_CREATE: {
      p.ramp = GetDlgItem(GetParent(hwnd), IDC_PICK_GREYPAL);
      if (!p.ramp) LogError(u"GetDlgItem", kCaller);
      // Returning 0 lets the window be created even without a surface; it then stays blank and
      // ignores taps.
      if (!MakeOffScreen(hwnd, p.bigPal, kCaller)) return 0;
      RysujBigPal(p.bigPal.dc);
      const COLORREF c = WybierzHiColPunkt(p.bigPal.dc, kFirstCell.x, kFirstCell.y);
      // The ramp handles this before the call returns, passing its own colour on to the swatch.
      SendMessage(p.ramp, UM_RAMPBASE, c, 0);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!p.bigPal.dc) return 0;
      const COLORREF c = WybierzHiColPunkt(p.bigPal.dc, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      Invalidate(hwnd, kCaller);
      SendMessage(p.ramp, UM_RAMPBASE, c, 0);
      return 0;
    }
    case WM_PAINT:
      CopyOffScreen(hwnd, p.bigPal, kCaller);
      return 0;
    case WM_DESTROY:
      ReleaseOffScreen(p.bigPal, kCaller);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT GreyColorproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"GreyColorproc";
  PickerState& p = Picker();
  // A new base or a new row: the ramp redrawn, its colour to the swatch.
  auto redraw = [&](const char16_t* caller) {
    if (p.greyPal.dc) p.rampColour = RysujGreyPal(p.greyPal.dc, p.rampY, p.rampBase);
    Invalidate(hwnd, caller);
    SendMessage(p.swatch, UM_NEWCOLOUR, p.rampColour, 0);
  };
  switch (msg) {
    case WM_CREATE:
      p.swatch = GetDlgItem(GetParent(hwnd), IDC_PICK_OLDNEW);
      if (!p.swatch) LogError(u"GetDlgItem", kCaller);
      MakeOffScreen(hwnd, p.greyPal, kCaller);
      // The record outlives the dialog, so the row is put back to the base colour for each
      // opening.
      p.rampY = kInitialRampY;
      return 0;
    case UM_RAMPBASE:
      // The row stays as it was, so a new base is shown at the tint or shade chosen earlier.
      p.rampBase = static_cast<COLORREF>(wParam);
      redraw(u"GreyColorproc WM_APP");
      return 0;
    case WM_LBUTTONDOWN:
      // Keeps the base and moves only the row, so the swatch gets another tint or shade of the
      // same colour.
      p.rampY = GET_Y_LPARAM(lParam);
      redraw(u"GreyColorproc WM_LBUTTONDOWN");
      return 0;
    case WM_PAINT:
      CopyOffScreen(hwnd, p.greyPal, kCaller);
      return 0;
    case WM_DESTROY:
      ReleaseOffScreen(p.greyPal, kCaller);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT OldNewColorproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PickerState& p = Picker();
  switch (msg) {
    case WM_CREATE:
      MakeOffScreen(hwnd, p.oldNew, u"OldNewColorproc WM_CREATE");
      return 0;
    case UM_OLDCOLOUR:
      if (p.oldNew.dc) RysujOldCol(p.oldNew.dc, static_cast<COLORREF>(wParam));
      Invalidate(hwnd, u"OldNewColorproc WM_APP+1");
      return 0;
    case UM_NEWCOLOUR: {
      // Recorded even without a surface, since OK sends this value and not what was drawn.
      p.newColour = static_cast<COLORREF>(wParam);
      if (p.oldNew.dc) RysujNewCol(p.oldNew.dc, p.newColour);
      Invalidate(hwnd, u"OldNewColorproc WM_APP");
      // The read-outs are controls of the dialog, not of the swatch, so they are reached through
      // the parent.
      HWND dialog = GetParent(hwnd);
      SetReadOut(dialog, IDC_PICK_RED, Red(p.newColour), u"SetDlgItemText");
      SetReadOut(dialog, IDC_PICK_GREEN, Green(p.newColour), u"SetDlgItemText2");
      SetReadOut(dialog, IDC_PICK_BLUE, Blue(p.newColour), u"SetDlgItemText3");
      return 0;
    }
    case UM_SENDCOLOUR:
      // The first parent is the picker dialog and the second the window that opened it, which
      // receives the colour in wParam.
      SendMessage(GetParent(GetParent(hwnd)), UM_PICKEDCOLOR, p.newColour, 0);
      return 0;
    case WM_PAINT:
      CopyOffScreen(hwnd, p.oldNew, u"OldNewColorproc WM_PAINT");
      return 0;
    case WM_DESTROY:
      ReleaseOffScreen(p.oldNew, u"OldNewColorproc WM_DESTROY");
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

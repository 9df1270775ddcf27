// The "Colors" page: its run-time windows (the palette, the three preview
// lists, the blend track bar) and the two swatches' edit parts.
#include "options/colors_page.h"

#include <array>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "options/colors_page_internal.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/subclass.h"
#include "platform/toolbar.h"
#include "platform/trackbar.h"
#include "platform/window.h"

using namespace platform;

// Builds the page's child windows and runs the two colour swatches. The creation functions make
// the windows hidden under fixed control ids, and OpColorsStart later collects their handles by
// those ids, so it has to come after them. OpColorsInitSwatches then puts OpColorProc in front of
// both swatches' edit fields. Colours travel from the page's table through SwatchUpdate as a
// WM_APP message into one shared pair, from which the swatches paint themselves. A COLORREF keeps
// red in its lowest byte, so 0x00FF0000 in this table is blue.
const COLORREF kPaletteColours[16] = {
    0x00000000, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00, 0x0000FFFF, 0x00FF00FF,
    0x00800000, 0x00008000, 0x00000080, 0x00808000, 0x000080FF, 0x00800080, 0x00808080, 0x00C0C0C0,
};

namespace colors_page {
namespace {

// Side of a palette image in pixels; the bitmaps, the image list and the drawn square all have to
// agree on it.
constexpr int kPaletteImage = 16;
constexpr int kPaletteButton = 22;
constexpr int kMoreColorsWidth = 92;
constexpr COLORREF kPaletteFrame = 0x00808080;
constexpr int kBlendThumb = 24;
// The highest position; counting from 0, the bar has eleven.
constexpr int kBlendSteps = 10;

// The pair both swatch edits show, and the procedures they replaced.
struct Swatches {
  COLORREF text = 0;
  COLORREF background = 0;
  // Null until OpColorsInitSwatches has replaced the edit's procedure.
  WNDPROC keptText = nullptr;
  WNDPROC keptBackground = nullptr;
};

// One pair for the whole program, because OpColorProc is handed only a window and has no way to
// the page's state.
Swatches& SwatchPair() {
  static Swatches pair;
  return pair;
}

// For a child window CreateWindowEx takes the control id in its menu parameter.
HMENU ChildId(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// The last two members of place are a width and a height, not edges: RECT{160, 35, 70, 105} gives
// a list 70 wide and 105 high at (160, 35).
HWND CreatePreviewList(HWND dialog, int id, DWORD view, const RECT& place, const char16_t* caller) {
  HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, nullptr,
                             WS_CHILD | view | LVS_SINGLESEL | LVS_SHOWSELALWAYS, place.left, place.top,
                             place.right, place.bottom, dialog, ChildId(id), App().instance, nullptr);
  if (!list) {
    LogError(u"CreateWindowEx", caller);
    return nullptr;
  }
  // The rows' text lies on the list's own background.
  if (!ListView_SetTextBkColor(list, CLR_NONE)) LogError(u"ListView_SetTextBkColor", caller);
  return list;
}

void AddRows(HWND list, std::initializer_list<const char16_t*> rows) {
  for (const char16_t* row : rows) OpDodajItem(list, row);
}

bool IsKey(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

}  // namespace

// Null for an id that is not a preview list; otherwise a pointer into the table itself, which the
// caller must not free.
const PreviewList* FindPreviewList(int id) {
  for (const PreviewList& list : kPreviewLists) {
    if (list.id == id) return &list;
  }
  return nullptr;
}

// A list that is missing or refuses its colour is logged under its own call name, and the
// remaining lists still get theirs.
void SetListBackgrounds(HWND dialog, const ColourTable& table, const char16_t* caller) {
  for (const PreviewList& list : kPreviewLists) {
    HWND hwnd = GetDlgItem(dialog, list.id);
    if (!hwnd || !ListView_SetBkColor(hwnd, table[static_cast<std::size_t>(list.backgroundSlot)]))
      LogError(list.setBkCall, caller);
  }
}

void RepaintLists(HWND dialog, bool erase, const char16_t* caller) {
  // Indexed together with kPreviewLists, so a further list needs a further name here.
  constexpr std::array<const char16_t*, 3> kCalls{u"InvalidateRect", u"InvalidateRect2", u"InvalidateRect3"};
  for (std::size_t i = 0; i < kPreviewLists.size(); ++i) {
    if (!InvalidateRect(GetDlgItem(dialog, kPreviewLists[i].id), nullptr, erase ? TRUE : FALSE))
      LogError(kCalls[i], caller);
  }
}

// The swatch is a combo box, and the part that shows the colour is the edit field inside it.
HWND SwatchEdit(HWND dialog, int swatch) {
  return GetDlgItem(GetDlgItem(dialog, swatch), kComboEditId);
}

void RepaintSwatch(HWND dialog, int swatch) {
  InvalidateRect(SwatchEdit(dialog, swatch), nullptr, TRUE);
}

// Sends both colours whichever swatch is named, since the pair is shared, but repaints only the
// named one. SendMessage returns after the pair is stored, so the repaint finds the new values.
void SwatchUpdate(HWND dialog, const ColorsPageState& page, int swatch) {
  SendMessage(SwatchEdit(dialog, swatch), WM_APP, page.table[static_cast<std::size_t>(page.textSlot)],
              static_cast<LPARAM>(page.table[static_cast<std::size_t>(page.backgroundSlot)]));
  RepaintSwatch(dialog, swatch);
}

int OpDodajItem(HWND list, const char16_t* text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  // The current count is the first free place, so rows stay in the order they are added.
  item.iItem = ListView_GetItemCount(list);
  item.pszText = const_cast<LPWSTR>(text);
  const int index = ListView_InsertItem(list, &item);
  if (index < 0) LogError(u"ListView_InsertItem", u"OpDodajItem");
  return index;
}

// Fills the bitmap with the colour inside a one-pixel frame: of 16 by 16 pixels, 14 by 14 show the
// colour. It returns 0 only when there is no device context; later failures are logged and the
// result is still 1.
int OpTworzComboCol(HBITMAP bitmap, COLORREF colour) {
  constexpr char16_t kCaller[] = u"OpTworzComboCol";
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    LogError(u"CreateCompatibleDC", kCaller);
    return 0;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, kPaletteFrame);
  if (!pen) LogError(u"CreatePen", kCaller);
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) LogError(u"CreateSolidBrush", kCaller);
  {
    // These scopes end before the pen, brush and context are deleted, because GDI objects must not
    // be deleted while selected.
    SelectedObjectScope<HBITMAP> useBitmap(dc, bitmap);
    SelectedObjectScope<HPEN> usePen(dc, pen);
    SelectedObjectScope<HBRUSH> useBrush(dc, brush);
    if (!useBitmap) LogError(u"SelectObject", kCaller);
    if (!Rectangle(dc, 0, 0, kPaletteImage, kPaletteImage)) LogError(u"Rectangle", kCaller);
  }
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
  if (!DeleteDC(dc)) LogError(u"DeleteDC", kCaller);
  return 1;
}

}  // namespace colors_page

using namespace colors_page;

// Reads 16 colours from the given array, so it must hold at least that many. Only a failed window
// creation gives null; later failures are logged and the work goes on.
HWND OpTworzPalete(HWND dialog, const COLORREF* colours) {
  constexpr char16_t kCaller[] = u"OpTworzPalete";
  HWND palette =
      CreateWindowEx(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, TOOLBARCLASSNAME, nullptr,
                     WS_CHILD | WS_BORDER | TBSTYLE_TRANSPARENT | TBSTYLE_LIST | TBSTYLE_FLAT |
                         TBSTYLE_WRAPABLE | CCS_NORESIZE | CCS_NOMOVEY | CCS_NOPARENTALIGN,
                     10, 35, 98, 118, dialog, ChildId(IDC_COLORS_PALETTE), App().instance, nullptr);
  if (!palette) {
    LogError(u"CreateWindowEx", kCaller);
    return nullptr;
  }
  if (!BringWindowToTop(palette)) LogError(u"BringWindowToTop", kCaller);
  // Makes the dialog the receiver of the toolbar's notifications.
  SendMessage(palette, TB_SETPARENT, reinterpret_cast<WPARAM>(dialog), 0);
  // The toolbar has to know the structure's size before any button is added.
  SendMessage(palette, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  HIMAGELIST images = ImageList_Create(kPaletteImage, kPaletteImage, ILC_COLOR24, 16, 16);
  if (!images) LogError(u"ImageList_Create", kCaller);
  SendMessage(palette, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  // Images are added in colour order because button i below asks for image i.
  for (int i = 0; i < 16; ++i) {
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection24(kPaletteImage, kPaletteImage, &bits);
    if (!image) {
      LogError(u"CreateDIBSection", kCaller);
      continue;
    }
    OpTworzComboCol(image, colours[i]);
    if (ImageList_Add(images, image, nullptr) < 0) LogError(u"ImageList_Add", kCaller);
    // The image list keeps its own copy of the pixels.
    DeleteObject(image);
  }
  SendMessage(palette, TB_SETBUTTONSIZE, 0, MAKELPARAM(kPaletteButton, kPaletteButton));
  std::array<TBBUTTON, 16> buttons{};
  for (int i = 0; i < 16; ++i) {
    TBBUTTON& b = buttons[static_cast<std::size_t>(i)];
    b.iBitmap = i;
    // The id less IDC_PALETTE_FIRST is the colour's index, so the last button has
    // IDC_PALETTE_FIRST + 15.
    b.idCommand = IDC_PALETTE_FIRST + i;
    b.fsState = TBSTATE_ENABLED;
    // An autosized button takes its width from its content, so the wider size set below for "More
    // colors" does not stretch the colour buttons.
    b.fsStyle = BTNS_AUTOSIZE;
    b.iString = -1;
  }
  if (!SendMessage(palette, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())))
    LogError(u"TB_ADDBUTTONS", kCaller);
  SendMessage(palette, TB_SETBUTTONSIZE, 0, MAKELPARAM(kMoreColorsWidth, kPaletteButton));
  TBBUTTON more;
  // This button has text and no image, the reverse of the sixteen above.
  more.iBitmap = I_IMAGENONE;
  more.idCommand = ID_COLORS_MORE;
  more.fsState = TBSTATE_ENABLED;
  more.fsStyle = BTNS_BUTTON | BTNS_SHOWTEXT;
  more.iString = reinterpret_cast<LONG_PTR>(u"More colors");
  if (!SendMessage(palette, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&more)))
    LogError(u"TB_ADDBUTTONS2", kCaller);
  return palette;
}

HWND OpTworzTxtCol(HWND dialog) {
  HWND list =
      CreatePreviewList(dialog, IDC_COLORS_EVENTS, LVS_LIST, RECT{10, 35, 150, 105}, u"OpTworzTxtCol");
  if (!list) return nullptr;
  // In list view the width holds for all columns; three of 47 take 141 of the list's 150.
  if (!ListView_SetColumnWidth(list, 0, 47)) LogError(u"ListView_SetColumnWidth", u"OpTworzTxtCol");
  AddRows(list, {u"Action", u"Ping", u"Invite", u"Join", u"Part", u"Topic", u"Whois", u"Mode", u"Normal",
                 u"Notice", u"Notify", u"Hlight", u"Nick", u"Kick", u"Quit", u"Info", u"Info2"});
  return list;
}

HWND OpTworzListCol(HWND dialog) {
  constexpr char16_t kCaller[] = u"OpTworzListCol";
  HWND list = CreatePreviewList(dialog, IDC_COLORS_USERS, LVS_REPORT | LVS_NOCOLUMNHEADER,
                                RECT{160, 35, 70, 105}, kCaller);
  if (!list) return nullptr;
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  // Report view shows items only under a column, so one is added although its header is hidden.
  LVCOLUMN column;
  column.mask = LVCF_WIDTH;
  column.cx = 67;
  if (ListView_InsertColumn(list, 0, &column) < 0) LogError(u"ListView_InsertColumn", kCaller);
  AddRows(list, {u"Operator", u"Voice color", u"User color"});
  return list;
}

HWND OpTworzEditCol(HWND dialog) {
  HWND list =
      CreatePreviewList(dialog, IDC_COLORS_INPUT, LVS_LIST, RECT{10, 140, 220, 20}, u"OpTworzEditCol");
  if (!list) return nullptr;
  if (!ListView_SetColumnWidth(list, 0, 210)) LogError(u"ListView_SetColumnWidth", u"OpTworzEditCol");
  AddRows(list, {u"Input color"});
  return list;
}

HWND OpTworzBlendTrack(HWND dialog) {
  HWND track =
      CreateWindowEx(0, TRACKBAR_CLASS, nullptr, WS_CHILD | TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH, 85,
                     242, 150, 35, dialog, ChildId(IDC_COLORS_BLEND), App().instance, nullptr);
  if (!track) {
    LogError(u"CreateWindowEx", u"OpTworzBlendTrack");
    return nullptr;
  }
  // The length can be set only because the bar has TBS_FIXEDLENGTH.
  SendMessage(track, TBM_SETTHUMBLENGTH, kBlendThumb, 0);
  SendMessage(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, kBlendSteps));
  return track;
}

// Leaves the colour table alone and resets the rest. A window that was not created is held as
// null.
void OpColorsStart(HWND dialog, ColorsPageState& page) {
  page.textSlot = COL_ACTION;
  page.backgroundSlot = COL_TEXT_BK;
  page.activeList = 0;
  page.paletteTarget = 0;
  page.paletteShown = false;
  page.palette = GetDlgItem(dialog, IDC_COLORS_PALETTE);
  page.eventList = GetDlgItem(dialog, IDC_COLORS_EVENTS);
  page.userList = GetDlgItem(dialog, IDC_COLORS_USERS);
  page.inputList = GetDlgItem(dialog, IDC_COLORS_INPUT);
  page.blendTrack = GetDlgItem(dialog, IDC_COLORS_BLEND);
}

// The page's table and slots must be filled in by now, as the last step reads them. Run this once
// for a pair of edits: a second run would store OpColorProc as the procedure it replaced.
void OpColorsInitSwatches(HWND dialog, ColorsPageState& page) {
  Swatches& pair = SwatchPair();
  for (int swatch : {ID_COLORS_COLOR, ID_COLORS_BKCOLOR}) {
    HWND edit = SwatchEdit(dialog, swatch);
    WNDPROC kept = edit ? SubclassWindow(edit, OpColorProc) : nullptr;
    if (!kept) LogError(u"SetWindowLong", u"OpInitFunctions");
    (swatch == ID_COLORS_COLOR ? pair.keptText : pair.keptBackground) = kept;
    if (edit) HideCaret(edit);
  }
  // One call is enough for both swatches, because the message carries both colours into the shared
  // pair.
  SwatchUpdate(dialog, page, ID_COLORS_COLOR);
}

LRESULT OpColorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Swatches& pair = SwatchPair();
  HWND combo = GetParent(hwnd);
  // Both edits share this procedure, and the parent combo box's id tells them apart; anything but
  // ID_COLORS_COLOR counts as the background swatch.
  const bool textSwatch = GetDlgCtrlID(combo) == ID_COLORS_COLOR;
  WNDPROC kept = textSwatch ? pair.keptText : pair.keptBackground;
  if (IsKey(msg)) return 0;  // nothing can be typed into a swatch
  switch (msg) {
    case WM_SETFOCUS: {
      const LRESULT r = CallKeptProc(kept, hwnd, msg, wParam, lParam);
      // The edit field creates and shows its caret while handling the focus, so hiding it has to
      // come afterwards.
      HideCaret(hwnd);
      return r;
    }
    case WM_PAINT: {
      // The kept procedure is not called here, so the edit's own text is not drawn over the
      // colour.
      PaintScope paint(hwnd);
      if (!paint.dc()) return 0;
      RECT client{};
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(textSwatch ? pair.text : pair.background);
      if (brush) {
        FillRect(paint.dc(), &client, brush);
        DeleteObject(brush);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // Focus first, as a tap on a field gives it: the list that had it
      // reports the loss before the palette opens, not after.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // A tap toggles the drop-down: an open one is closed, a closed one opened.
      const bool dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
      SendMessage(combo, CB_SHOWDROPDOWN, dropped ? FALSE : TRUE, 0);
      return 0;
    }
    // Only stores the colours; the sender has to invalidate the swatch, as SwatchUpdate does.
    case WM_APP:
      pair.text = static_cast<COLORREF>(wParam);
      pair.background = static_cast<COLORREF>(lParam);
      return 0;
    default:
      return CallKeptProc(kept, hwnd, msg, wParam, lParam);
  }
}

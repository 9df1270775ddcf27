// Painting the list view: the header, then each visible item, drawn by the
// owner (owner-drawn report views), or by the list view with the colours
// custom draw lets the parent choose.
#include <algorithm>

#include "controls/listview_state.h"
#include "controls/notify.h"

namespace platform::controls::lv {
namespace {

// The colours that custom draw may replace. A textBk of CLR_NONE leaves the label's background
// unfilled.
struct Colours {
  COLORREF text = 0;
  COLORREF textBk = CLR_NONE;
};

// CLR_DEFAULT follows the list's background, which may itself be CLR_NONE.
COLORREF EffectiveTextBk(const State& s) {
  return s.textBkColor == CLR_DEFAULT ? s.bkColor : s.textBkColor;
}

// A selection disappears from view, but not from the state, when the list loses the focus, unless
// the window style keeps it visible.
bool ShowsSelection(HWND hwnd, const State& s, const Item& item) {
  if (!(item.state & LVIS_SELECTED)) return false;
  return s.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
}

// Selection is reported whether or not it is shown highlighted; focus only while the list has it.
UINT ItemStateBits(const State& s, const Item& item) {
  UINT bits = 0;
  if (item.state & LVIS_SELECTED) bits |= CDIS_SELECTED;
  if ((item.state & LVIS_FOCUSED) && s.focused) bits |= CDIS_FOCUS;
  return bits;
}

// The colours go in as suggestions and come back as the parent left them. The parent may also
// destroy the list or delete items while answering, so callers that go on to use the state check
// Alive, and Valid for an item, first.
LRESULT AskCustomDraw(HWND hwnd, HDC hdc, DWORD stage, const RECT& rc, int item, int sub, const State& s,
                      Colours& c) {
  NMLVCUSTOMDRAW cd;
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = rc;
  // The stages for the whole list pass -1, and the item fields then keep their defaults.
  if (s.Valid(item)) {
    const Item& it = s.items[static_cast<std::size_t>(item)];
    cd.nmcd.dwItemSpec = static_cast<UINT_PTR>(item);
    cd.nmcd.uItemState = ItemStateBits(s, it);
    cd.nmcd.lItemlParam = it.lParam;
  }
  cd.clrText = c.text;
  cd.clrTextBk = c.textBk;
  cd.iSubItem = sub;
  const LRESULT answer = SendNotify(hwnd, NM_CUSTOMDRAW, cd.nmcd.hdr);
  // These read the local record, so they hold even if the list died during the call.
  c.text = cd.clrText;
  c.textBk = cd.clrTextBk;
  return answer;
}

void PaintHeader(HWND hwnd, HDC hdc, const Geometry& g, const State& s) {
  if (g.headerHeight == 0) return;
  const RECT band{g.inner.left, g.inner.top, g.inner.right, g.rowsTop};
  FillSolid(hdc, band, GetSysColor(COLOR_BTNFACE));
  FillSolid(hdc, RECT{band.left, band.bottom - 1, band.right, band.bottom}, GetSysColor(COLOR_BTNSHADOW));
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
    // Uses the same scrolled positions as the rows, so the captions move sideways together with
    // their columns.
    const int left = ColumnLeft(g, s, c);
    const int right = left + ColumnWidth(s, c);
    if (right <= left) continue;
    RECT text{left + kCellPadding + 1, band.top, right - kCellPadding, band.bottom - 1};
    const std::u16string& caption = s.columns[static_cast<std::size_t>(c)].text;
    DrawText(hdc, caption.c_str(), static_cast<int>(caption.size()), &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    FillSolid(hdc, RECT{right - 1, band.top + 2, right, band.bottom - 3}, GetSysColor(COLOR_BTNSHADOW));
  }
  (void)hwnd;
}

void DrawCellContents(HDC hdc, const Geometry& g, const State& s, int item, int column, COLORREF text,
                      COLORREF textBk, bool highlighted) {
  const Item& it = s.items[static_cast<std::size_t>(item)];
  // A plain list has no columns to measure, so the cell is the whole item.
  const RECT cell = g.report ? CellRect(g, s, item, column) : ItemBounds(g, s, item);
  if (cell.right <= cell.left) return;
  const int saved = SaveDC(hdc);
  // The text is drawn without an ellipsis, so this clip is what stops a long one from running into
  // the next column. The saved DC state ends the clip with the cell.
  IntersectClipRect(hdc, cell.left, cell.top, cell.right, cell.bottom);
  const RECT icon = IconRect(g, s, item, column);
  const int image =
      column < static_cast<int>(it.cells.size()) ? it.cells[static_cast<std::size_t>(column)].image : -1;
  if (icon.right > icon.left && image >= 0 && s.smallImages) {
    // Centred in the row: a 16 pixel icon in a row of 18 starts 1 pixel down.
    ImageList_Draw(s.smallImages, image, hdc, icon.left, cell.top + (g.rowHeight - g.iconHeight) / 2,
                   ILD_TRANSPARENT);
  }
  const RECT label = LabelRect(g, s, item, column);
  // On a highlighted cell this fill would cover the selection colour already painted.
  if (!highlighted && textBk != CLR_NONE) FillSolid(hdc, label, textBk);
  // An item may have fewer cells than the list has columns; such a place gets its background but
  // no text.
  if (column < static_cast<int>(it.cells.size())) {
    const std::u16string& str = it.cells[static_cast<std::size_t>(column)].text;
    RECT r{label.left + kCellPadding, label.top, label.right - kCellPadding, label.bottom};
    const int fmt = g.report && column < static_cast<int>(s.columns.size())
                        ? s.columns[static_cast<std::size_t>(column)].fmt
                        : 0;
    UINT align = DT_LEFT;
    if (fmt & LVCFMT_RIGHT) align = DT_RIGHT;
    // Tested last, so centring wins if both bits are set.
    if (fmt & LVCFMT_CENTER) align = DT_CENTER;
    SetTextColor(hdc, text);
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, str.c_str(), static_cast<int>(str.size()), &r,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  RestoreDC(hdc, saved);
}

// The list view draws one item in its colours, asking about sub-items when told to.
void PaintItem(HWND hwnd, HDC hdc, const Geometry& g, State& s, int i, LRESULT prepaint) {
  const RECT bounds = ItemBounds(g, s, i);
  Colours c{s.textColor, EffectiveTextBk(s)};
  LRESULT answer = CDRF_DODEFAULT;
  const int saved = SaveDC(hdc);
  // Items are asked about only if the parent requested it in its answer for the whole list.
  if (prepaint & CDRF_NOTIFYITEMDRAW) {
    answer = AskCustomDraw(hwnd, hdc, CDDS_ITEMPREPAINT, bounds, i, 0, s, c);
    if (!Alive(hwnd, &s) || !s.Valid(i)) return;
  }
  // Without "new font" the item is drawn in the list's own font.
  if (!(answer & CDRF_NEWFONT)) SelectObject(hdc, EffectiveFont(s.font));
  // With this answer the parent has drawn the item itself, but it can still ask for the post-paint
  // call below.
  if (!(answer & CDRF_SKIPDEFAULT)) {
    // Fetched after the parent's answer, since its handler may have changed the items.
    const Item& item = s.items[static_cast<std::size_t>(i)];
    const bool highlighted = ShowsSelection(hwnd, s, item);
    RECT row = bounds;
    if (g.report) {
      // The background runs to the view's right edge, so the blank part after the last column is
      // repainted too.
      row.left = g.inner.left;
      row.right = std::max<LONG>(bounds.right, g.inner.right);
    }
    if (s.bkColor != CLR_NONE) FillSolid(hdc, row, s.bkColor);
    COLORREF highlightText = s.focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    if (highlighted) {
      // Without the focus a selection that is still shown turns to the button colour, with
      // ordinary window text on it.
      const COLORREF fill = s.focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
      const bool fullRow = g.report && (s.exStyle & LVS_EX_FULLROWSELECT);
      // A full-row highlight ends with the last column, unlike the background above.
      FillSolid(hdc, fullRow ? bounds : LabelRect(g, s, i, 0), fill);
    }
    const int columns = g.report ? static_cast<int>(s.columns.size()) : 1;
    for (int col = 0; col < columns; ++col) {
      // Each column starts from the item's colours, so what the parent sets for one does not carry
      // over to the next.
      Colours sub = c;
      if (g.report && (answer & CDRF_NOTIFYSUBITEMDRAW)) {
        const LRESULT subAnswer = AskCustomDraw(hwnd, hdc, CDDS_ITEMPREPAINT | CDDS_SUBITEM,
                                                CellRect(g, s, i, col), i, col, s, sub);
        if (!Alive(hwnd, &s) || !s.Valid(i)) return;
        if (subAnswer & CDRF_SKIPDEFAULT) continue;
        // An earlier sub-item may have left its own font selected; unless the parent chose one for
        // this cell, the list's font comes back.
        if (!(subAnswer & CDRF_NEWFONT)) SelectObject(hdc, EffectiveFont(s.font));
      }
      const bool cellHighlighted = highlighted && (col == 0 || (s.exStyle & LVS_EX_FULLROWSELECT));
      DrawCellContents(hdc, g, s, i, col, cellHighlighted ? highlightText : sub.text, sub.textBk,
                       cellHighlighted);
    }
  }
  RestoreDC(hdc, saved);
  // Comes after the restore, so the parent gets the DC without the fonts and colours used for the
  // item.
  if (answer & CDRF_NOTIFYPOSTPAINT) AskCustomDraw(hwnd, hdc, CDDS_ITEMPOSTPAINT, bounds, i, 0, s, c);
}

// The owner paints the whole row; the list view gives it the item's record.
void OwnerDrawItem(HWND hwnd, HDC hdc, const Geometry& g, const State& s, int i) {
  const Item& item = s.items[static_cast<std::size_t>(i)];
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = static_cast<UINT>(i);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (item.state & LVIS_SELECTED) ? ODS_SELECTED : 0;
  // The owner sees the focus only while the list has it, whereas the selected bit above does not
  // depend on it.
  if ((item.state & LVIS_FOCUSED) && s.focused) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  dis.rcItem = ItemBounds(g, s, i);
  dis.itemData = static_cast<UINT_PTR>(item.lParam);
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // Whatever the owner selects or sets in the DC is undone, so it cannot affect the next row.
  const int saved = SaveDC(hdc);
  SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
  RestoreDC(hdc, saved);
}

// Draws in the outermost pixel that Measure leaves out of the inner area. WS_BORDER decides the
// colour even when an edge style is set as well.
void PaintFrame(HWND hwnd, HDC hdc) {
  const LONG_PTR ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  if (!(StyleOf(hwnd) & WS_BORDER) && !(ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FrameRect1(hdc, rc, GetSysColor((StyleOf(hwnd) & WS_BORDER) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
}

}  // namespace

void EraseBackground(HWND hwnd, const State& s, HDC hdc) {
  // Without a background colour, whatever is already there shows through.
  if (s.bkColor == CLR_NONE) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillSolid(hdc, rc, s.bkColor);
}

void Paint(HWND hwnd, State& s) {
  PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  if (!hdc) return;
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  SetBkMode(hdc, TRANSPARENT);
  // The frame has to come before the clip, which leaves out the pixels it is drawn on.
  PaintFrame(hwnd, hdc);
  const Geometry g = Measure(hwnd, s);
  IntersectClipRect(hdc, g.inner.left, g.inner.top, g.inner.right, g.inner.bottom);
  PaintHeader(hwnd, hdc, g, s);
  // Clips further to the area below the header, so drawing by the parent or the owner cannot run
  // over the captions.
  IntersectClipRect(hdc, g.inner.left, g.rowsTop, g.inner.right, g.inner.bottom);
  const bool ownerDraw = IsOwnerDraw(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // Colours set in the answer for the whole list are handed back only in its post-paint call; each
  // item starts from the list's own.
  Colours none{s.textColor, EffectiveTextBk(s)};
  const LRESULT prepaint =
      ownerDraw ? CDRF_DODEFAULT : AskCustomDraw(hwnd, hdc, CDDS_PREPAINT, client, -1, 0, s, none);
  // From here on the state is used again, and the parent has just run.
  if (!Alive(hwnd, &s)) return;
  if (!(prepaint & CDRF_SKIPDEFAULT)) {
    const int first = FirstVisible(g, s);
    // The end is worked out on each turn because handlers may delete items while painting goes on.
    for (int i = first; i < LastVisible(g, s); ++i) {
      if (ownerDraw) {
        OwnerDrawItem(hwnd, hdc, g, s, i);
      } else {
        PaintItem(hwnd, hdc, g, s, i, prepaint);
      }
      // Both ways of drawing can call the parent, so the list may be gone after any item.
      if (!Alive(hwnd, &s)) return;
    }
  }
  if (!ownerDraw && (prepaint & CDRF_NOTIFYPOSTPAINT))
    AskCustomDraw(hwnd, hdc, CDDS_POSTPAINT, client, -1, 0, s, none);
}

}  // namespace platform::controls::lv

// What the "Colors" page does with taps: rows, swatches, the palette, the
// picker's colour, "Default", "Bitmap" and the blend track bar.
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "options/colors_page.h"
#include "options/colors_page_internal.h"
#include "options/colour_picker.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/trackbar.h"
#include "platform/window.h"

using namespace platform;
using namespace colors_page;

namespace {

// Turns taps on the page's controls into changes of the colour table and repaints of the preview
// lists and swatches. Selecting a row sets the text slot, the background slot and the active list,
// while tapping a swatch records it in paletteTarget and opens or closes the palette. A colour
// from a palette button or from the picker goes through PutColour, which uses that shared state to
// find the slot to change. The bitmap check box decides which controls are enabled, and the blend
// label is rebuilt from the track bar's position.
constexpr char16_t kAtColor[] = u"opcje WM_COMMAND ID_COLORS_COLOR";
constexpr char16_t kAtBkColor[] = u"opcje WM_COMMAND ID_COLORS_BKCOLOR";
constexpr char16_t kAtMore[] = u"opcje WM_COMMAND ID_COLORS_MORE";
constexpr char16_t kAtDefault[] = u"opcje WM_COMMAND IDS_COLORS_DEFAULT";
constexpr char16_t kAtApp[] = u"opcje WM_APP";

// Where the failures of putting a colour in are logged.
struct ColourPlaces {
  const char16_t* textRepaint;
  const char16_t* backgroundRepaint;
  // Used only when a preview list is active, as otherwise no list background is set.
  const char16_t* backgroundSet;
};

// A chosen colour put into the target's slot (a palette button, or the picker).
void PutColour(HWND dialog, ColorsPageState& page, COLORREF colour, const ColourPlaces& at) {
  // With no swatch as the target the colour is dropped. The slot is written before the repaints
  // because OpListViewRefresh takes the row colours from the table when the lists are drawn.
  if (page.paletteTarget == ID_COLORS_COLOR) {
    page.table[static_cast<std::size_t>(page.textSlot)] = colour;
    SwatchUpdate(dialog, page, ID_COLORS_COLOR);
    RepaintLists(dialog, false, at.textRepaint);
  } else if (page.paletteTarget == ID_COLORS_BKCOLOR) {
    page.table[static_cast<std::size_t>(page.backgroundSlot)] = colour;
    SwatchUpdate(dialog, page, ID_COLORS_BKCOLOR);
    RepaintLists(dialog, false, at.backgroundRepaint);
    // Before any row was tapped only the slot changes.
    if (const PreviewList* active = FindPreviewList(page.activeList)) {
      if (!ListView_SetBkColor(GetDlgItem(dialog, active->id), colour))
        LogError(active->setBkCall, at.backgroundSet);
    }
    page.paletteTarget = 0;
  }
}

// A tap while the palette is open closes it, even if the tap was on the other swatch, but that
// swatch still becomes the target. With no palette window the target is all that changes.
void TogglePalette(HWND dialog, ColorsPageState& page, int swatch) {
  if (page.paletteShown) {
    OpUkryjPalete(dialog, page);
  } else if (page.palette) {
    RECT combo{}, palette{};
    GetWindowRect(GetDlgItem(dialog, swatch), &combo);
    GetWindowRect(page.palette, &palette);
    // The palette's bottom edge is to meet the swatch's top: with the swatch at y 100 and a
    // palette 40 high, the window goes to y 60.
    const int height = palette.bottom - palette.top;
    // Just above the swatch, whatever the dialog's place on the screen.
    POINT corner{combo.left, combo.top};
    // GetWindowRect gives screen coordinates, but a child window is moved in its parent's client
    // coordinates.
    ScreenToClient(dialog, &corner);
    if (!MoveWindow(page.palette, corner.x, corner.y - height, palette.right - palette.left, height, FALSE))
      LogError(u"MoveWindow", kAtBkColor);
    // Above the lists created after it, so that its buttons take the taps.
    if (!BringWindowToTop(page.palette)) LogError(u"BringWindowToTop", kAtBkColor);
    ShowWindow(page.palette, SW_SHOW);
    page.paletteShown = true;
  }
  page.paletteTarget = swatch;
}

void SwatchCommand(HWND dialog, ColorsPageState& page, int swatch, int code) {
  if (code == CBN_DROPDOWN) {
    // The palette stands in for the drop-down list.
    PostMessage(GetDlgItem(dialog, swatch), CB_SHOWDROPDOWN, FALSE, 0);
    TogglePalette(dialog, page, swatch);
  } else if (code == CBN_CLOSEUP) {
    HWND strip = GetDlgItem(dialog, IDC_OPT_PAGES);
    // SetFocus also returns null when no window had the focus before, so GetFocus tells that case
    // from a failure.
    if (!SetFocus(strip) && GetFocus() != strip) LogError(u"SetFocus", kAtBkColor);
  }
}

void MoreColours(HWND dialog, ColorsPageState& page) {
  // Copied before the dialog runs, because PutColour clears paletteTarget after a background
  // colour and the swatch still has to be updated afterwards.
  const int target = page.paletteTarget;
  if (target != ID_COLORS_COLOR && target != ID_COLORS_BKCOLOR) return;
  const bool text = target == ID_COLORS_COLOR;
  const COLORREF current = page.table[static_cast<std::size_t>(text ? page.textSlot : page.backgroundSlot)];
  // The current colour goes in as the picker's old colour. The choice doesn't come back in the
  // return value: the picker sends it as UM_PICKEDCOLOR while it is still open, so just -1, a
  // failure to open, matters here.
  if (DialogBoxParam(App().instance, IDD_COLOR_PICKER, dialog, bigpalproc, static_cast<LPARAM>(current)) ==
      -1)
    LogError(text ? u"DialogBoxParam" : u"DialogBoxParam2", kAtMore);
  SwatchUpdate(dialog, page, target);
}

void DefaultColours(HWND dialog, ColorsPageState& page) {
  DomyslneKolory(page.table);
  SetListBackgrounds(dialog, page.table, kAtDefault);
  // Erasing, since the backgrounds behind the rows have changed along with the text colours.
  RepaintLists(dialog, true, kAtDefault);
  SwatchUpdate(dialog, page, ID_COLORS_COLOR);
  RepaintSwatch(dialog, ID_COLORS_BKCOLOR);
}

void BitmapCommand(HWND dialog, ColorsPageState& page) {
  OpUkryjPalete(dialog, page);
  // The check mark is flipped by hand, and it must be done before OpBitmapRefresh, which reads the
  // new state from the check box.
  const bool checked = IsDlgButtonChecked(dialog, IDC_COLORS_BITMAP) == BST_CHECKED;
  CheckDlgButton(dialog, IDC_COLORS_BITMAP, checked ? BST_UNCHECKED : BST_CHECKED);
  OpBitmapRefresh(dialog);
}

bool IsPreviewList(int id) {
  return FindPreviewList(id) != nullptr;
}

}  // namespace

namespace colors_page {

// At the start of a paint the list is asked to report its items; before an item is drawn its text
// colour is taken from the table. Row 2 of a list whose first slot is 5 uses slot 7. A slot past
// the table's end leaves the list's own colour, and CDRF_NEWFONT tells the list to use the changed
// attributes.
LRESULT OpListViewRefresh(HWND dialog, NMLVCUSTOMDRAW* draw, const ColourTable& table, int firstTextSlot) {
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  const std::size_t slot = static_cast<std::size_t>(firstTextSlot) + draw->nmcd.dwItemSpec;
  if (slot < table.size()) draw->clrText = table[slot];
  // The lists are painted over the swatches' corner: the swatches come back.
  for (int swatch : {ID_COLORS_COLOR, ID_COLORS_BKCOLOR}) {
    if (!InvalidateRect(GetDlgItem(dialog, swatch), nullptr, FALSE))
      LogError(u"InvalidateRect", u"OpListViewRefresh");
  }
  return CDRF_NEWFONT;
}

// Points the page at the row's slots. PutColour and MoreColours index the table with them
// unchecked, so a row must not lead past its end. Clearing the selection below sends
// LVN_ITEMCHANGED again, which OpColorsNotify ignores because no row becomes selected.
void OpListViewSelect(HWND dialog, ColorsPageState& page, int firstTextSlot, int backgroundSlot, int row) {
  page.textSlot = firstTextSlot + row;
  page.backgroundSlot = backgroundSlot;
  SwatchUpdate(dialog, page, ID_COLORS_COLOR);
  RepaintSwatch(dialog, ID_COLORS_BKCOLOR);
  // Every row keeps showing its own colour.
  for (const PreviewList& list : kPreviewLists)
    ListView_SetItemState(GetDlgItem(dialog, list.id), -1, 0, LVIS_SELECTED);
  for (const PreviewList& list : kPreviewLists) {
    // The list is recognised by its first slot, so those slots must differ between entries of
    // kPreviewLists.
    if (list.firstTextSlot == firstTextSlot) page.activeList = list.id;
  }
}

}  // namespace colors_page

// Leaves paletteTarget alone, so the picker can still be opened for the last swatch after the
// palette has gone. It may be called with the palette already hidden or never created.
int OpUkryjPalete(HWND, ColorsPageState& page) {
  if (page.palette) ShowWindow(page.palette, SW_HIDE);
  page.paletteShown = false;
  return 0;
}

// Returns false, with result untouched, for a control that isn't a preview list or the blend bar;
// otherwise result holds the answer to the notification.
bool OpColorsNotify(HWND dialog, ColorsPageState& page, const NMHDR* header, LRESULT& result) {
  const int id = static_cast<int>(header->idFrom);
  if (!IsPreviewList(id) && id != IDC_COLORS_BLEND) return false;
  // Painting is no user action: a list repainted under the open palette
  // (as it is when it loses the focus to a swatch) must not close it.
  if (header->code != NM_CUSTOMDRAW) OpUkryjPalete(dialog, page);
  result = 0;
  if (id == IDC_COLORS_BLEND) {
    if (header->code == NM_CUSTOMDRAW)
      result = OpBlendRefresh(dialog, reinterpret_cast<NMCUSTOMDRAW*>(const_cast<NMHDR*>(header)));
    return true;
  }
  // Can't be null here: the id passed the test at the top, and the blend bar has already returned.
  const PreviewList& list = *FindPreviewList(id);
  if (header->code == NM_CUSTOMDRAW) {
    result = OpListViewRefresh(dialog, reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)),
                               page.table, list.firstTextSlot);
  } else if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Only a row becoming selected: taking the selection away notifies too.
    const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
    // An index of -1 means that the change applies to the whole list, so there is no row to take
    // colours from.
    if (selected && change->iItem >= 0)
      OpListViewSelect(dialog, page, list.firstTextSlot, list.backgroundSlot, change->iItem);
  }
  return true;
}

bool OpColorsCommand(HWND dialog, ColorsPageState& page, int id, int code) {
  if (id >= IDC_PALETTE_FIRST && id <= IDC_PALETTE_LAST) {
    // The button's distance from the first palette id is its index, so the ids must follow the
    // order of kPaletteColours, which needs an entry for each id up to the last.
    PutColour(dialog, page, kPaletteColours[id - IDC_PALETTE_FIRST], {kAtColor, kAtBkColor, kAtBkColor});
    OpUkryjPalete(dialog, page);
    return true;
  }
  switch (id) {
    case ID_COLORS_COLOR:
    case ID_COLORS_BKCOLOR:
      SwatchCommand(dialog, page, id, code);
      return true;
    case ID_COLORS_MORE:
      MoreColours(dialog, page);
      return true;
    case IDS_COLORS_DEFAULT:
      DefaultColours(dialog, page);
      return true;
    case IDC_COLORS_BITMAP:
      BitmapCommand(dialog, page);
      return true;
    // These controls do nothing more here than close the palette, whatever their notification
    // code.
    case IDC_COLORS_TEXT_LABEL:
    case IDC_COLORS_BK_LABEL:
    case IDC_COLORS_BMPFILE:
      OpUkryjPalete(dialog, page);
      return true;
    default:
      return false;
  }
}

void OpColorsPicked(HWND dialog, ColorsPageState& page, COLORREF colour) {
  PutColour(dialog, page, colour, {kAtApp, u"opcje  WM_APP", kAtApp});
}

// Codes 0 to 7 refresh the label, except 4, the final thumb position; the end of tracking is 8 and
// falls outside. Dragging sends code 5, so the label follows the thumb as it moves.
void OpColorsHScroll(HWND dialog, ColorsPageState&, int code) {
  // The final position and the end of tracking leave the label as it is.
  if (code >= TB_LINEUP && code <= TB_BOTTOM && code != TB_THUMBPOSITION) OpBlendLabel(dialog);
}

// A plain background colour and a picture exclude each other, so one group of controls is enabled
// and the other disabled. Call it after every change of the check box, as the state is read from
// there.
void OpBitmapRefresh(HWND dialog) {
  const bool bitmap = IsDlgButtonChecked(dialog, IDC_COLORS_BITMAP) == BST_CHECKED;
  for (int id : {IDC_COLORS_BK_LABEL, ID_COLORS_BKCOLOR})
    EnableWindow(GetDlgItem(dialog, id), bitmap ? FALSE : TRUE);
  for (int id : {IDC_COLORS_BMPFILE, IDC_COLORS_BLEND, IDC_COLORS_BLEND_LABEL})
    EnableWindow(GetDlgItem(dialog, id), bitmap ? TRUE : FALSE);
}

void OpBlendLabel(HWND dialog) {
  // Each step of the bar stands for ten percent: position 7 reads "Blend: 70%".
  const LRESULT position = SendDlgItemMessage(dialog, IDC_COLORS_BLEND, TBM_GETPOS, 0, 0);
  std::u16string text = u"Blend: ";
  // to_string gives plain ASCII characters, so widening them one by one is enough.
  for (char c : std::to_string(position * 10)) text.push_back(static_cast<char16_t>(c));
  text += u"%";
  if (!SetDlgItemText(dialog, IDC_COLORS_BLEND_LABEL, text.c_str()))
    LogError(u"SetDlgItemText", u"OpBlendLabel");
}

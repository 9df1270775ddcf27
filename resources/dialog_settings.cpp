// The "Settings" dialog (107): the controls of every page in one template.
// The dialog hides the pages it does not show, so all start visible here;
// the run-time windows (the page strips, the lists, the palette and the
// track bar) are created by the dialog itself.
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialog_builders.h"
#include "resources/resources.h"

namespace {

using namespace platform;
using namespace dialog_builders;

constexpr int IDD_OPTIONS = 107;

// A group box only draws its frame; it does not own the controls inside, so hiding it leaves them
// visible.
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kRightLabel = WS_VISIBLE | SS_RIGHT | SS_NOPREFIX;
// The dialog flips its check boxes itself.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
// The system does not paint these buttons: the dialog has to draw frame and text itself on
// WM_DRAWITEM, and the text given here is only stored.
constexpr DWORD kOwnerDrawn = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
// CBS_DROPDOWNLIST allows a choice from the list but no typing.
constexpr DWORD kListCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// CBS_SORT places added strings alphabetically, so an item's index need not match the order in
// which it was added.
constexpr DWORD kSortedListCombo = kListCombo | CBS_SORT;
// A swatch: a combo with an edit part the page paints over.
constexpr DWORD kSwatchCombo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN;

// The frame has no text of its own; its title is a separate Label laid over the top edge, such as
// "Server" at (10, 15) on the frame at (5, 15).
DialogItemTemplate Group(int id, int x, int y, int cx, int cy) {
  return Control(WC_BUTTON, u"", id, kGroup, x, y, cx, cy);
}
DialogItemTemplate Label(int id, const char16_t* text, int x, int y, int cx, int cy) {
  return Control(WC_STATIC, text, id, kLabel, x, y, cx, cy);
}
DialogItemTemplate Check(int id, const char16_t* text, int x, int y, int cx, int cy) {
  return Control(WC_BUTTON, text, id, kCheck, x, y, cx, cy);
}
DialogItemTemplate Drawn(int id, const char16_t* text, int x, int y, int cx, int cy) {
  return Control(WC_BUTTON, text, id, kOwnerDrawn, x, y, cx, cy);
}
DialogItemTemplate Field(int id, int x, int y, int cx, int cy) {
  return Control(WC_EDIT, u"", id, kField, x, y, cx, cy);
}
// For a combo, cy covers the dropped list as well as the closed box, hence values like 120 in a
// row that is only 12 to 15 units high.
DialogItemTemplate Combo(int id, DWORD style, int x, int y, int cx, int cy) {
  return Control(WC_COMBOBOX, u"", id, style, x, y, cx, cy);
}

// Ids go by hundreds, 11xx here up to 16xx in FilesPage. They have to stay unique across the
// pages, because all of them end up in one dialog and a control is found by its id alone. The
// pages also share the same area, so equal positions on different pages are intended.
std::vector<DialogItemTemplate> ConnectionPage() {
  return {
      Group(1108, 5, 15, 128, 62),
      Label(1107, u"Server", 10, 15, 22, 8),
      Control(WC_STATIC, u"Network:", 1101, kRightLabel, 20, 27, 35, 8),
      Combo(1102, kSortedListCombo, 60, 25, 60, 120),
      Combo(1103, kSortedListCombo, 20, 42, 100, 120),
      Drawn(1104, u"Add", 10, 60, 40, 12),
      Drawn(1105, u"Edit", 50, 60, 40, 12),
      Drawn(1106, u"Delete", 90, 60, 40, 12),
      Group(1118, 5, 80, 128, 70),
      Label(1117, u"User", 10, 80, 15, 8),
      Label(1109, u"Nick Name", 10, 90, 35, 8),
      Field(1110, 49, 89, 80, 12),
      Label(1111, u"Alter Nick", 10, 105, 35, 8),
      Field(1112, 49, 104, 80, 12),
      Label(1113, u"Fullname", 10, 120, 35, 8),
      Field(1114, 49, 119, 80, 12),
      Label(1115, u"Email", 10, 135, 35, 8),
      Field(1116, 49, 134, 80, 12),
  };
}

// Check boxes stand 15 units apart. The second frame runs from y 73 to 143 and its last box ends
// at 140, so one more row needs a taller frame.
std::vector<DialogItemTemplate> OptionsPage() {
  return {
      Group(1204, 5, 15, 128, 55),
      Label(1205, u"Channel", 10, 15, 26, 8),
      Check(1201, u"Short Joins/Parts", 10, 25, 100, 12),
      Check(1202, u"Show addresses", 10, 40, 100, 12),
      Check(1203, u"Rejoin after kick", 10, 55, 100, 12),
      Group(1210, 5, 73, 128, 70),
      Label(1211, u"IRC", 10, 73, 11, 8),
      Check(1206, u"Reconnect", 10, 83, 100, 12),
      Check(1207, u"Hide Ping?Pong!", 10, 98, 100, 12),
      Check(1208, u"Skip MOTD", 10, 113, 100, 12),
      Check(1209, u"Splash Screen at startup", 10, 128, 100, 12),
  };
}

// The template part of the "Colors" page; its lists, palette and track bar
// are made at run time.
std::vector<DialogItemTemplate> ColorsPage() {
  // The swatches use kSwatchCombo with a height of 30, far less than the 120 of the bitmap list,
  // which has to show its entries when dropped.
  return {
      Label(1304, u"Text:", 10, 94, 35, 8),       Combo(1305, kSwatchCombo, 10, 104, 30, 30),
      Label(1306, u"Background:", 50, 94, 55, 8), Combo(1307, kSwatchCombo, 50, 104, 30, 30),
      Drawn(1309, u"Default", 90, 105, 35, 12),   Check(1310, u"Bitmap", 10, 124, 35, 12),
      Combo(1311, kListCombo, 50, 124, 80, 120),  Label(1313, u"Blend:", 10, 144, 43, 8),
  };
}

// Only the sound combo is in the template; the list that belongs under "Action:" is not among
// these items.
std::vector<DialogItemTemplate> SoundsPage() {
  return {
      Label(1402, u"Action:", 10, 15, 40, 8), Check(1401, u"Enable", 80, 15, 50, 12),
      Label(1404, u"Sound:", 80, 40, 40, 8),  Combo(1405, kListCombo, 75, 50, 55, 120),
      Drawn(1406, u"Play", 90, 75, 25, 12),
  };
}

// Besides the messages frame, the page holds controls for three sub-pages: 1511 with 1512, 1513
// with 1514, and 1515 with 1516 and 1517. They lie on the same spots, so just one set may be
// visible at a time, while there is a single "Add" and "Del" pair beside them.
std::vector<DialogItemTemplate> InfoPage() {
  return {
      Group(1507, 5, 15, 128, 77),
      Label(1506, u"Messages", 10, 15, 30, 8),
      Check(1501, u"Timestamps", 10, 25, 50, 12),
      Label(1502, u"Part message", 10, 40, 70, 8),
      Field(1503, 10, 50, 120, 12),
      Label(1504, u"Quit message", 10, 65, 70, 8),
      Field(1505, 10, 75, 120, 12),
      Drawn(1509, u"Add", 70, 135, 25, 12),
      Drawn(1510, u"Del", 100, 135, 25, 12),
      // The three sub-pages share one place.
      Check(1511, u"Enable", 10, 115, 50, 12),
      Combo(1512, kListCombo, 10, 135, 55, 120),
      Check(1513, u"Enable", 10, 115, 50, 12),
      Combo(1514, kListCombo, 10, 135, 55, 120),
      Check(1515, u"Enable", 10, 115, 50, 12),
      Check(1517, u"/Whois", 70, 115, 50, 12),
      Combo(1516, kListCombo, 10, 135, 55, 120),
  };
}

// The two frames meet at y 85 (15 + 70), and the lower one ends at 160, so a taller upper frame
// means moving everything below it.
std::vector<DialogItemTemplate> FilesPage() {
  return {
      Group(1607, 5, 15, 128, 70),
      Label(1608, u"Logs", 10, 15, 15, 8),
      Check(1601, u"Log channels", 10, 25, 50, 12),
      Check(1602, u"Log priv", 10, 40, 45, 12),
      Check(1603, u"Log status", 75, 25, 50, 12),
      Label(1606, u"Dest. Path", 10, 55, 35, 8),
      Field(1605, 49, 54, 80, 12),
      Check(1604, u"Enable debugging mode", 10, 70, 90, 12),
      Group(1616, 5, 85, 128, 75),
      Label(1617, u"Whispers", 10, 85, 29, 8),
      Check(1609, u"Enable whispers", 10, 95, 65, 12),
      Check(1610, u"Self-teaching", 75, 95, 55, 12),
      Check(1611, u"Backup on startup", 10, 110, 80, 12),
      Combo(1612, kListCombo, 10, 125, 20, 120),
      Label(1613, u"No. of whispers", 34, 126, 80, 8),
      Drawn(1614, u"Flush", 25, 143, 40, 12),
      Drawn(1615, u"Previous", 75, 143, 40, 12),
  };
}

// The template is 57 units high while the pages reach down to 160, so the lower controls come into
// view only when the window is made taller at run time.
DialogTemplate Settings() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 140;
  t.cy = 57;
  t.caption = u"Settings";
  t.fontFace = u"System";
  t.pointSize = 8;
  // The pages are joined in this order, which becomes the tab order of the whole dialog. A new
  // page has to be added to this list, or its controls are not created.
  for (const auto& page :
       {ConnectionPage(), OptionsPage(), ColorsPage(), SoundsPage(), InfoPage(), FilesPage()}) {
    t.items.insert(t.items.end(), page.begin(), page.end());
  }
  return t;
}

}  // namespace

// Builds the template once and stores it under the id with which the dialog is opened, so it has
// to run before that.
void RegisterSettingsDialog() {
  RegisterDialogResource(IDD_OPTIONS, Settings());
}

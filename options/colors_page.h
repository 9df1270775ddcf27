// The "Colors" page of the "Settings" dialog: the preview lists, the two
// swatches, the 16-colour palette, "Default", the bitmap and its fading.
#pragma once

#include "platform/commctrl.h"
#include "platform/registry.h"
#include "platform/types.h"
#include "storage/config.h"

// The page's state, held by the dialog.
struct ColorsPageState {
  ColourTable table{};  // the copy the page edits, saved on OK
  int textSlot = COL_ACTION;
  int backgroundSlot = COL_TEXT_BK;
  int activeList = 0;     // 1301, 1302, 1303, or 0 for none
  int paletteTarget = 0;  // ID_COLORS_COLOR, ID_COLORS_BKCOLOR, or 0 for none
  bool paletteShown = false;
  platform::HWND palette = nullptr;
  platform::HWND eventList = nullptr;   // 1301
  platform::HWND userList = nullptr;    // 1302
  platform::HWND inputList = nullptr;   // 1303
  platform::HWND blendTrack = nullptr;  // 1312
};

// The 16 palette colours of buttons 601..616.
extern const platform::COLORREF kPaletteColours[16];

// Creation, in the dialog's opening order: palette, the three lists, track bar.
platform::HWND OpTworzPalete(platform::HWND dialog, const platform::COLORREF* colours);
platform::HWND OpTworzTxtCol(platform::HWND dialog);
platform::HWND OpTworzListCol(platform::HWND dialog);
platform::HWND OpTworzEditCol(platform::HWND dialog);
platform::HWND OpTworzBlendTrack(platform::HWND dialog);
// The page's starting state, after the pages are loaded.
void OpColorsStart(platform::HWND dialog, ColorsPageState& page);
// The swatches' edit parts get OpColorProc (called from OpInitFunctions).
void OpColorsInitSwatches(platform::HWND dialog, ColorsPageState& page);
platform::LRESULT OpColorProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// What opcje routes to the page. Each returns true when it handled the event
// and sets result for WM_NOTIFY answers (custom draw).
bool OpColorsNotify(platform::HWND dialog, ColorsPageState& page, const platform::NMHDR* header,
                    platform::LRESULT& result);
bool OpColorsCommand(platform::HWND dialog, ColorsPageState& page, int id, int code);
void OpColorsPicked(platform::HWND dialog, ColorsPageState& page, platform::COLORREF colour);
void OpColorsHScroll(platform::HWND dialog, ColorsPageState& page, int code);
int OpUkryjPalete(platform::HWND dialog, ColorsPageState& page);
void OpBitmapRefresh(platform::HWND dialog);
void OpBlendLabel(platform::HWND dialog);

// The page's settings ("kolory", "bmp", "bmpfile", "bmpblend").
void RegOpCzytajColors(platform::HWND dialog, platform::HKEY key, ColorsPageState& page);
void RegOpZapiszColors(platform::HWND dialog, platform::HKEY key, const ColorsPageState& page);

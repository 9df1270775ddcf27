// What the Colors page's files share: the three preview lists as a table,
// the swatch updates and the places failures are logged at.
#pragma once

#include <array>

#include "options/colors_page.h"
#include "options/options_ids.h"

namespace colors_page {

// A preview list: its id, the slot of its first row and of its background,
// and the tags its background change is logged under.
struct PreviewList {
  int id;
  int firstTextSlot;
  int backgroundSlot;
  const char16_t* setBkCall;
};

inline constexpr std::array<PreviewList, 3> kPreviewLists{{
    {IDC_COLORS_EVENTS, COL_ACTION, COL_TEXT_BK, u"ListView_SetBkColor"},
    {IDC_COLORS_USERS, COL_OPERATOR, COL_LIST_BK, u"ListView_SetBkColor2"},
    {IDC_COLORS_INPUT, COL_INPUT_TEXT, COL_INPUT_BK, u"ListView_SetBkColor3"},
}};

// The list with that id, or null.
const PreviewList* FindPreviewList(int id);

// Every list's background set from its slot, failures logged at caller.
void SetListBackgrounds(platform::HWND dialog, const ColourTable& table, const char16_t* caller);
// The three lists repainted; failures logged as "InvalidateRect", "...2", "...3".
void RepaintLists(platform::HWND dialog, bool erase, const char16_t* caller);
// The swatch pair sent to that swatch's edit part, which is then repainted
// with erasing.
void SwatchUpdate(platform::HWND dialog, const ColorsPageState& page, int swatch);
// A repaint of a swatch's edit part alone.
void RepaintSwatch(platform::HWND dialog, int swatch);
// The edit part of swatch 1305 or 1307.
platform::HWND SwatchEdit(platform::HWND dialog, int swatch);

// OpListViewRefresh: custom drawing of a preview list.
platform::LRESULT OpListViewRefresh(platform::HWND dialog, platform::NMLVCUSTOMDRAW* draw,
                                    const ColourTable& table, int firstTextSlot);
// OpListViewSelect: a row's colours made current.
void OpListViewSelect(platform::HWND dialog, ColorsPageState& page, int firstTextSlot, int backgroundSlot,
                      int row);
// OpBlendRefresh: custom drawing of the blend track bar.
platform::LRESULT OpBlendRefresh(platform::HWND dialog, platform::NMCUSTOMDRAW* draw);
// OpDodajItem: a row appended to a preview list.
int OpDodajItem(platform::HWND list, const char16_t* text);
// OpTworzComboCol: one 16 x 16 palette image.
int OpTworzComboCol(platform::HBITMAP bitmap, platform::COLORREF colour);

}  // namespace colors_page

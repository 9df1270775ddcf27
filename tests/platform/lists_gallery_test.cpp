// A headless screenshot of the common controls for docs/: a tab row, a
// report view with a header and a selected row, a list with icons, and a
// list view of columns.
#include <string>

#include "commctrl_fixture.h"
#include "services/png_writer.h"

namespace cctest {
namespace {

constexpr COLORREF kTick = RGB(0, 150, 0);
constexpr COLORREF kCross = RGB(255, 128, 0);
// Stands for transparent in the icon bitmap, so neither the tick nor the cross may use this
// colour.
constexpr COLORREF kKey = RGB(255, 0, 255);

// pts must hold at least one point: the first sets the start and each later one adds a segment.
void Line(HDC dc, COLORREF c, std::initializer_list<POINT> pts) {
  HPEN pen = CreatePen(PS_SOLID, 2, c);
  HPEN old = SelectObject(dc, pen);
  const POINT* p = pts.begin();
  MoveToEx(dc, p->x, p->y, nullptr);
  for (++p; p != pts.end(); ++p) LineTo(dc, p->x, p->y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A tick and a cross, 16 x 16 each, on a key colour.
HIMAGELIST MakeIcons() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 32, 16);
  HBITMAP old = SelectObject(dc, bmp);
  HBRUSH key = CreateSolidBrush(kKey);
  RECT all{0, 0, 32, 16};
  FillRect(dc, &all, key);
  DeleteObject(key);
  Line(dc, kTick, {{3, 8}, {6, 12}, {13, 3}});
  // The second cell starts at x = 16, so 19 to 29 here is 3 to 13 within the cross's own picture.
  Line(dc, kCross, {{19, 3}, {29, 13}});
  Line(dc, kCross, {{29, 3}, {19, 13}});
  SelectObject(dc, old);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 4, 4);
  // Cuts the 32-pixel strip into two 16-pixel images, index 0 the tick and 1 the cross, and masks
  // out the key colour. The list keeps its own copy, so the bitmap can be deleted.
  ImageList_AddMasked(list, bmp, kKey);
  DeleteObject(bmp);
  DeleteDC(dc);
  return list;
}

class ListsGallery : public CommonControlTest {};

TEST_F(ListsGallery, WritesTheScreenshot) {
  HWND tabs = Make(WC_TABCONTROL, 0, 0, 0, 240, 22, 1100);
  for (const char16_t* caption : {u"Connection", u"Options", u"Colors", u"Sounds", u"Info", u"Files"}) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(caption);
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  TabCtrl_SetCurSel(tabs, 2);

  HWND report = Make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 10, 30, 220, 110, 1403,
                     WS_EX_CLIENTEDGE);
  // Stretches the highlight over the second column too; the pixel checked near the row's right
  // edge depends on it.
  ListView_SetExtendedListViewStyle(report, LVS_EX_FULLROWSELECT);
  AddColumns(report, {{u"Action", 70}, {u"Sound", 146}});
  AddRows(report, {{u"Join", u"join.wav"},
                   {u"Part", u"part.wav"},
                   {u"Query", u"query.wav"},
                   {u"Invite", u""},
                   {u"Notice", u"notice.wav"},
                   {u"Highlight", u"hlight.wav"},
                   {u"Quit", u"quit.wav"}});
  ListView_SetItemState(report, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  HIMAGELIST icons = MakeIcons();
  HWND whisper =
      Make(WC_LISTVIEW, LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER, 60, 150, 150, 3 * 18 + 2, 111);
  ListView_SetExtendedListViewStyle(whisper, LVS_EX_SUBITEMIMAGES);
  ListView_SetBkColor(whisper, RGB(255, 255, 224));
  ListView_SetTextBkColor(whisper, RGB(255, 255, 224));
  ListView_SetImageList(whisper, icons, LVSIL_SMALL);
  // Column 0 gets no width, so the text shown is sub-item 1 and the icons are sub-items 2 and 3.
  AddColumns(whisper, {{u"", 0}, {u"", 80}, {u"", 18}, {u"", 18}});
  AddRows(whisper, {{u"", u"/join"}, {u"", u"/joke"}, {u"", u"/journal"}});
  for (int row = 0; row < 3; ++row) {
    LVITEM tick;
    tick.mask = LVIF_IMAGE;
    tick.iItem = row;
    tick.iSubItem = 2;
    tick.iImage = 0;
    ListView_SetItem(whisper, &tick);
  }
  LVITEM cross;
  cross.mask = LVIF_IMAGE;
  cross.iSubItem = 3;
  cross.iImage = 1;
  ListView_SetItem(whisper, &cross);
  ListView_SetColumnWidth(whisper, 1, LVSCW_AUTOSIZE);
  // Runs after the autosize, as it reads the fitted width. The 40 covers two icon columns of 18
  // each and leaves 4 for the border and some slack.
  MoveWindow(whisper, 60, 150, ListView_GetColumnWidth(whisper, 1) + 40, 3 * 18 + 2, TRUE);

  HWND colours = Make(WC_LISTVIEW, LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 10, 215, 220, 95, 1301,
                      WS_EX_CLIENTEDGE);
  ListView_SetColumnWidth(colours, 0, 72);
  ListView_SetTextBkColor(colours, CLR_NONE);
  std::vector<std::vector<std::u16string>> kinds;
  for (const char16_t* k : {u"Action", u"Ping", u"Invite", u"Join", u"Part", u"Topic", u"Whois", u"Mode",
                            u"Normal", u"Notice", u"Notify", u"Hlight", u"Nick", u"Kick", u"Quit"}) {
    kinds.push_back({k});
  }
  AddRows(colours, kinds);
  const COLORREF inks[] = {RGB(160, 0, 160), RGB(0, 128, 128), RGB(0, 0, 200), RGB(0, 140, 0),
                           RGB(140, 70, 0)};
  // Custom drawing takes two steps: the answer to the first stage asks for a call per item, and
  // without it the item stage would not come. Item 5 gets inks[0] again, since 5 % 5 is 0. Other
  // controls get 0, the default drawing.
  Log().onNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW || hdr->hwndFrom != colours) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) cd->clrText = inks[cd->nmcd.dwItemSpec % 5];
    return CDRF_NEWFONT;
  };

  const Surface& shot = Screen();
  // Points into the source tree, so each run rewrites the picture kept under docs.
  const std::string path = std::string(ZORBY_SOURCE_DIR) + "/docs/gallery-lists.png";
  ASSERT_TRUE(WritePng(shot, path)) << path;
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.pixels, shot.pixels);
  // The picture shows what the controls hold: the selected row and a tick.
  RECT sel;
  ListView_GetItemRect(report, 2, &sel, LVIR_BOUNDS);
  // 10 and 30 are the report's own position, added to reach screen coordinates. The list has no
  // focus, so its selection shows in the button-face colour.
  EXPECT_EQ(ColorrefFromPixel(shot.at(10 + sel.right - 5, 30 + sel.top + 3)), GetSysColor(COLOR_BTNFACE));
  RECT icon;
  ListView_GetSubItemRect(whisper, 0, 2, LVIR_ICON, &icon);
  int green = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (shot.at(60 + icon.left + x, 150 + icon.top + 1 + y) == PixelFromColorref(kTick)) ++green;
  // A floor rather than an exact count, so small differences in how the pen draws the tick do not
  // matter.
  EXPECT_GT(green, 10);
  ImageList_Destroy(icons);
}

}  // namespace
}  // namespace cctest

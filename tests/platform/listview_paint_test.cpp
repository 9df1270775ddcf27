// What the list view puts on the screen: custom-draw colours, owner-drawn
// rows, selection, backgrounds and images.
#include <functional>

#include "commctrl_fixture.h"

namespace cctest {
namespace {

// The tests put a list view at a fixed offset on the screen, let the parent answer its
// notifications, and judge the result by the pixels that come out. Create keeps the window in lv_,
// ScreenRect turns a row or cell into screen coordinates, and Count tallies the pixels there that
// match a colour test. The parent's part is played by handlers hung on Log(): onNotify answers
// custom draw, onDraw paints owner-drawn rows. Handlers go in before the repaint is asked for, and
// fetching the screen gets the pending painting done.
constexpr int kX = 10;
constexpr int kY = 20;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kPale = RGB(255, 255, 224);

// Ranges instead of exact colours let slightly blended text pixels count. Pure kRed passes, while
// white (255, 255, 255) and kYellow (255, 255, 0) fail on their green part.
bool Reddish(COLORREF c) {
  return GetRValue(c) > 140 && GetGValue(c) < 110 && GetBValue(c) < 110;
}
bool Bluish(COLORREF c) {
  return GetBValue(c) > 140 && GetRValue(c) < 110 && GetGValue(c) < 110;
}
bool Greenish(COLORREF c) {
  return GetGValue(c) > 100 && GetRValue(c) < 90 && GetBValue(c) < 90;
}
// Meant for text in the default colour. It cannot overlap Reddish or Bluish, which need a channel
// above 140, but a green value from 101 to 109 can satisfy both this and Greenish.
bool Dark(COLORREF c) {
  return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110;
}

class ListViewPaint : public CommonControlTest {
 protected:
  // Has to run before ScreenRect, which reads lv_. A failed creation is recorded but does not stop
  // the test.
  HWND Create(DWORD style, int w = 200, int h = 100) {
    lv_ = Make(WC_LISTVIEW, style, kX, kY, w, h);
    EXPECT_NE(lv_, nullptr);
    return lv_;
  }
  // The item's rectangle on the screen.
  RECT ScreenRect(int i, int sub = -1, int code = LVIR_BOUNDS) {
    RECT r;
    // A negative sub asks for the whole item. Zero is a real column and goes through the sub-item
    // call, whose LVIR_BOUNDS answer for column 0 is the whole row.
    if (sub < 0) {
      EXPECT_TRUE(ListView_GetItemRect(lv_, i, &r, code));
    } else {
      EXPECT_TRUE(ListView_GetSubItemRect(lv_, i, sub, code, &r));
    }
    // Only the window's position is added. For a framed list the item rectangle is expected to
    // include the frame already, as the image test checks with kY + 1.
    OffsetRect(&r, kX, kY);
    return r;
  }
  // Right and bottom edges are exclusive, and pixels off the surface are skipped. A rectangle
  // wholly outside the screen therefore counts 0, so a check for zero means more beside one that
  // finds pixels.
  int Count(const RECT& r, const std::function<bool(COLORREF)>& pred) {
    const Surface& s = Screen();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (s.contains(x, y) && pred(ColorrefFromPixel(s.at(x, y)))) ++n;
    return n;
  }
  HWND lv_ = nullptr;
};

TEST_F(ListViewPaint, ItemDrawColoursChosenByTheParentReachTheRows) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddColumns(lv_, {{u"", 190}});
  AddRows(lv_, {{u"WWWW red row"}, {u"WWWW blue row"}, {u"WWWW plain row"}});
  std::vector<DWORD> stages;
  Log().onNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    stages.push_back(cd->nmcd.dwDrawStage);
    // Without this answer the control would not ask about single items, and the colours below
    // would never be set.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      // Rows are expected to carry 100 plus their index as item data, so row 2 must report 102.
      EXPECT_EQ(cd->nmcd.lItemlParam, static_cast<LPARAM>(100 + cd->nmcd.dwItemSpec));
      if (cd->nmcd.dwItemSpec == 0) cd->clrText = kRed;
      if (cd->nmcd.dwItemSpec == 1) cd->clrText = kBlue;
      if (cd->nmcd.dwItemSpec == 2) cd->clrTextBk = kYellow;
      // The sub-item test changes a colour and answers CDRF_DODEFAULT, so a new text colour is
      // expected to take effect with either answer.
      return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
  };
  InvalidateRect(lv_, nullptr, TRUE);
  const RECT r0 = ScreenRect(0);
  const RECT r1 = ScreenRect(1);
  const RECT r2 = ScreenRect(2);
  EXPECT_GT(Count(r0, Reddish), 10);
  EXPECT_EQ(Count(r0, Bluish), 0);
  EXPECT_GT(Count(r1, Bluish), 10);
  EXPECT_EQ(Count(r1, Reddish), 0);
  EXPECT_GT(Count(r2, Dark), 10);
  // A filled background is not blended, so it can be compared exactly. Row 2 keeps its dark
  // default text because only clrTextBk was changed.
  EXPECT_GT(Count(r2, [](COLORREF c) { return c == kYellow; }), 100);
  EXPECT_EQ(Count(r0, [](COLORREF c) { return c == kYellow; }), 0);
  // One stage for the whole control and one for each of the three rows make four. More are
  // allowed, and only the order of the first two is fixed.
  ASSERT_GE(stages.size(), 4u);
  EXPECT_EQ(stages[0], CDDS_PREPAINT);
  EXPECT_EQ(stages[1], CDDS_ITEMPREPAINT);
}

TEST_F(ListViewPaint, WithoutItemNotificationsOnlyThePrepaintIsAsked) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddColumns(lv_, {{u"", 190}});
  AddRows(lv_, {{u"WWWW one"}, {u"WWWW two"}});
  int asked = 0;
  Log().onNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    ++asked;
    reinterpret_cast<NMLVCUSTOMDRAW*>(hdr)->clrText = kRed;  // ignored at this stage
    return CDRF_DODEFAULT;
  };
  InvalidateRect(lv_, nullptr, TRUE);
  EXPECT_GT(Count(ScreenRect(0), Dark), 10);
  EXPECT_EQ(Count(ScreenRect(0), Reddish), 0);
  // The two counts above both read the screen, yet one invalidation leads to one paint and so to
  // one question.
  EXPECT_EQ(asked, 1);
}

TEST_F(ListViewPaint, SubItemDrawColoursOneColumn) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddColumns(lv_, {{u"", 90}, {u"", 90}});
  AddRows(lv_, {{u"WWWW left", u"WWWW right"}});
  Log().onNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    // The sub-item stage is the two flags combined, so it does not match the plain
    // CDDS_ITEMPREPAINT test above. Column 0 falls through and keeps the default colour.
    if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 1) cd->clrText = kGreen;
    return CDRF_DODEFAULT;
  };
  InvalidateRect(lv_, nullptr, TRUE);
  const RECT right = ScreenRect(0, 1);
  // Sub-item 0's bounds are the whole row; its own cell is left of column 1.
  const RECT leftCell{right.left - 90, right.top, right.left, right.bottom};
  EXPECT_GT(Count(right, Greenish), 10);
  EXPECT_EQ(Count(leftCell, Greenish), 0);
  EXPECT_GT(Count(leftCell, Dark), 10);
}

TEST_F(ListViewPaint, SkipDefaultLeavesTheItemToTheParent) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddColumns(lv_, {{u"", 190}});
  AddRows(lv_, {{u"WWWW shown"}, {u"WWWW skipped"}});
  Log().onNotify = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // Sub-item stages are not requested, so this answers for whole rows. Row 1 is skipped and the
    // parent paints nothing in its place, which is why no dark text pixel may appear there.
    return cd->nmcd.dwItemSpec == 1 ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
  };
  InvalidateRect(lv_, nullptr, TRUE);
  EXPECT_GT(Count(ScreenRect(0), Dark), 10);
  EXPECT_EQ(Count(ScreenRect(1), Dark), 0);
}

TEST_F(ListViewPaint, OwnerDrawnRowsGetTheirRecords) {
  // Set ahead of Create because a fixed-height owner-drawn control asks its parent for the row
  // height while it is being made.
  Log().measuredHeight = 20;
  Create(LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_SINGLESEL);
  AddColumns(lv_, {{u"", 200}});
  AddRows(lv_, {{u"@op"}, {u"+voice"}, {u"user"}});
  ListView_SetItemState(lv_, 1, LVIS_SELECTED, LVIS_SELECTED);
  const COLORREF fills[] = {kRed, kGreen, kBlue};
  Log().onDraw = [&](const DRAWITEMSTRUCT& dis) {
    HBRUSH b = CreateSolidBrush(fills[dis.itemID % 3]);
    FillRect(dis.hDC, &dis.rcItem, b);
    DeleteObject(b);
  };
  // Drops records of any earlier painting, so the three counted below belong to this one repaint.
  Log().draws.clear();
  InvalidateRect(lv_, nullptr, TRUE);
  Screen();
  ASSERT_EQ(Log().draws.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    const DRAWITEMSTRUCT& d = Log().draws[i];
    EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(d.CtlID, 7u);
    EXPECT_EQ(d.itemID, i);
    EXPECT_EQ(d.itemData, 100u + i);
    EXPECT_EQ(d.hwndItem, lv_);
    // Masked to the selection bit, so other state such as focus cannot upset the comparison.
    EXPECT_EQ(d.itemState & ODS_SELECTED, i == 1 ? ODS_SELECTED : 0u);
    RECT r;
    ASSERT_TRUE(ListView_GetItemRect(lv_, static_cast<int>(i), &r, LVIR_BOUNDS));
    EXPECT_EQ(d.rcItem, r);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(r.top, static_cast<LONG>(i) * 20);
  }
  // The owner's painting is what the screen shows, row by row.
  EXPECT_EQ(ScreenAt(kX + 50, kY + 10), kRed);
  // Rows are 20 pixels high, so row 1 covers 20 to 39 in the list and 30 is its middle. Row 2's
  // middle is 50 in the same way.
  EXPECT_EQ(ScreenAt(kX + 50, kY + 30), kGreen);
  EXPECT_EQ(ScreenAt(kX + 50, kY + 50), kBlue);
}

TEST_F(ListViewPaint, SelectedRowInTheHighlightColourWhileFocused) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL);
  ListView_SetExtendedListViewStyle(lv_, LVS_EX_FULLROWSELECT);
  AddColumns(lv_, {{u"", 90}, {u"", 90}});
  AddRows(lv_, {{u"a", u"b"}, {u"c", u"d"}});
  ListView_SetItemState(lv_, 1, LVIS_SELECTED, LVIS_SELECTED);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const RECT row1 = ScreenRect(1);
  const RECT row0 = ScreenRect(0);
  EXPECT_EQ(Count(row1, [&](COLORREF c) { return c == highlight; }), 0);  // not focused: not shown
  // The unfocused count has to come before this, since focus is what makes the selection show.
  SetFocus(lv_);
  const int area = (row1.right - row1.left) * (row1.bottom - row1.top);
  // A quarter of the row is left for text and other pixels. A row of 180 by 20 has 3600 pixels and
  // would need more than 2700 in the highlight colour.
  EXPECT_GT(Count(row1, [&](COLORREF c) { return c == highlight; }), area * 3 / 4);
  EXPECT_EQ(Count(row0, [&](COLORREF c) { return c == highlight; }), 0);
  // Right of the text in the second column is highlighted too (full row).
  EXPECT_EQ(ScreenAt(row1.left + 170, row1.top + 2), highlight);
}

TEST_F(ListViewPaint, ShowSelectionAlwaysKeepsItVisibleWithoutFocus) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS);
  AddColumns(lv_, {{u"", 90}});
  AddRows(lv_, {{u"a"}, {u"b"}});
  ListView_SetItemState(lv_, 0, LVIS_SELECTED, LVIS_SELECTED);
  const RECT row0 = ScreenRect(0);
  // The list is not given the focus here, and the selection is expected in the button face colour,
  // not the highlight. The point is inside the 90-pixel column, to the right of a one-letter text.
  EXPECT_EQ(ScreenAt(row0.left + 80, row0.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListViewPaint, BackgroundAndNoTextBackgroundShowTheListColour) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  AddColumns(lv_, {{u"", 100}});
  AddRows(lv_, {{u"row"}});
  ListView_SetBkColor(lv_, kPale);
  // With no text background of its own, the cell lets the list's background colour through.
  ListView_SetTextBkColor(lv_, CLR_NONE);
  const RECT row0 = ScreenRect(0);
  EXPECT_EQ(ScreenAt(row0.left + 90, row0.top + 1), kPale);   // inside the row, after the text
  EXPECT_EQ(ScreenAt(row0.left + 150, row0.top + 1), kPale);  // right of the column
  EXPECT_EQ(ScreenAt(kX + 50, kY + 90), kPale);               // below the rows
  // The test asks for no repaint between this change and the next read. The new colour fills the
  // cell, while the area below the rows stays in the list's colour.
  ListView_SetTextBkColor(lv_, kYellow);
  EXPECT_EQ(ScreenAt(row0.left + 90, row0.top + 1), kYellow);
  EXPECT_EQ(ScreenAt(kX + 50, kY + 90), kPale);
}

// A 2-image strip: a red and a blue square, each with a magenta key border.
HBITMAP MakeStrip(HDC* keepDc) {
  // The caller owns both the returned bitmap and this device context and has to delete them.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 32, 16);
  HBITMAP old = SelectObject(dc, bmp);
  HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
  RECT all{0, 0, 32, 16};
  FillRect(dc, &all, key);
  HBRUSH red = CreateSolidBrush(kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  // Each square is 8 by 8 and sits 4 pixels inside its 16-pixel cell. The second cell starts at
  // 16, so its square starts at 16 + 4 = 20.
  RECT a{4, 4, 12, 12};
  RECT b{20, 4, 28, 12};
  FillRect(dc, &a, red);
  FillRect(dc, &b, blue);
  DeleteObject(key);
  DeleteObject(red);
  DeleteObject(blue);
  // Taking the bitmap out of the context lets the image list read it and lets the caller delete it
  // while the context still exists.
  SelectObject(dc, old);
  *keepDc = dc;
  return bmp;
}

TEST_F(ListViewPaint, SubItemImagesFromTheSmallImageListInEighteenPixelRows) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER, 230, 56);
  HDC dc = nullptr;
  HBITMAP strip = MakeStrip(&dc);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 4, 4);
  // The result is the index of the first image added. A strip 32 pixels wide cut into 16-pixel
  // images gives red as 0 and blue as 1.
  ASSERT_EQ(ImageList_AddMasked(images, strip, RGB(255, 0, 255)), 0);
  ListView_SetImageList(lv_, images, LVSIL_SMALL);
  // Without this style only column 0 can show an image, and column 0 is zero pixels wide here.
  ListView_SetExtendedListViewStyle(lv_, LVS_EX_SUBITEMIMAGES);
  ListView_SetBkColor(lv_, kPale);
  ListView_SetTextBkColor(lv_, kPale);
  AddColumns(lv_, {{u"", 0}, {u"", 80}, {u"", 18}, {u"", 18}});
  AddRows(lv_, {{u"", u"/join"}, {u"", u"/jump"}, {u"", u"/justify"}});
  for (int row = 0; row < 3; ++row) {
    LVITEM item;
    // The mask names the image alone, so the cell's text is left as it was.
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = 2;
    item.iImage = 0;
    ASSERT_TRUE(ListView_SetItem(lv_, &item));
  }
  LVITEM cross;
  cross.mask = LVIF_IMAGE;
  cross.iSubItem = 3;
  cross.iImage = 1;
  ASSERT_TRUE(ListView_SetItem(lv_, &cross));

  // Three rows of 18 pixels and a one-pixel frame fill 56 pixels exactly.
  for (int row = 0; row < 3; ++row) {
    const RECT r = ScreenRect(row);
    EXPECT_EQ(r.bottom - r.top, 18);
    EXPECT_EQ(r.top, kY + 1 + 18 * row);
  }
  const RECT tick = ScreenRect(1, 2, LVIR_ICON);
  // The red square covers 4 to 11 in the image. Offsets 8 and 9 fall inside it whether the image
  // starts at the top of the 18-pixel row or one pixel lower.
  EXPECT_EQ(ScreenAt(tick.left + 8, tick.top + 9), kRed);
  EXPECT_EQ(ScreenAt(tick.left + 1, tick.top + 2), kPale);  // the key colour is see-through
  const RECT x0 = ScreenRect(0, 3, LVIR_ICON);
  EXPECT_EQ(ScreenAt(x0.left + 8, x0.top + 9), kBlue);
  const RECT x1 = ScreenRect(1, 3);
  EXPECT_EQ(Count(x1, [](COLORREF c) { return c == kBlue; }), 0);  // no image on the other rows
  LVHITTESTINFO hit;
  // The hit test wants the list's own coordinates, so the screen offset is taken off again. Three
  // pixels in is still the see-through border, so a hit there shows that the icon's rectangle
  // counts, not its visible pixels.
  hit.pt = POINT{tick.left - kX + 3, tick.top - kY + 3};
  EXPECT_EQ(ListView_SubItemHitTest(lv_, &hit), 1);
  EXPECT_EQ(hit.iSubItem, 2);
  EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
  ImageList_Destroy(images);
  // MakeStrip has already taken the strip out of the context, so the order of these two deletions
  // does not matter.
  DeleteObject(strip);
  DeleteDC(dc);
}

}  // namespace
}  // namespace cctest

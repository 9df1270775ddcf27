// The common controls: list view, tab control and image lists, with the
// notification records they send their parent through WM_NOTIFY. The
// ListView_*, TabCtrl_* and ImageList_* helpers are thin calls over
// SendMessage, so a subclass sees every request.
#pragma once

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// ---- initialisation ----
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x0001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x0002;
constexpr DWORD ICC_BAR_CLASSES = 0x0004;
constexpr DWORD ICC_TAB_CLASSES = 0x0008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x0010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x0020;
constexpr DWORD ICC_WIN95_CLASSES = 0x00FF;
constexpr DWORD ICC_DATE_CLASSES = 0x0100;
constexpr DWORD ICC_COOL_CLASSES = 0x0400;

struct INITCOMMONCONTROLSEX {
  DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
  DWORD dwICC = 0;
};
// Registers the classes of the groups named in dwICC. Fails (ERROR_INVALID_PARAMETER)
// for a null record or a wrong dwSize.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

inline constexpr const char16_t* WC_LISTVIEW = u"SysListView32";
inline constexpr const char16_t* WC_TABCONTROL = u"SysTabControl32";

// Special colour values.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ---- notifications ----
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;  // negative codes travel as their 32-bit pattern
};

constexpr UINT NM_FIRST = 0;
constexpr UINT NM_OUTOFMEMORY = static_cast<UINT>(-1);
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);

// Sent with NM_CLICK and NM_DBLCLK by the list view.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;  // client coordinates
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

// ---- custom draw ----
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;

constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
// Answered at the item stage: the sub-items are asked one by one.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;

constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc;
  UINT_PTR dwItemSpec = 0;  // the item index
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};

struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iSubItem = 0;
};

// ---- image lists ----
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_COLORDDB = 0x00FE;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;

// Images are cx x cy cells. Create fails (ERROR_INVALID_PARAMETER) for a
// size that is not positive.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds as many images as the bitmap is wide in cells. With ILC_MASK, the mask
// bitmap's white pixels are transparent, black ones opaque (no mask: all
// opaque). Returns the index of the first new image, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The mask comes from a colour key: pixels of `key` are transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// ILD_TRANSPARENT (or ILD_NORMAL with the background CLR_NONE): masked
// pixels leave the target alone; ILD_NORMAL with a background colour fills
// them with it; ILD_MASK draws the mask (black opaque, white transparent).
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1: all
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);

// ---- list view ----
// Report view (LVS_REPORT): rows of cells under an optional header; list view
// (LVS_LIST, and LVS_ICON / LVS_SMALLICON, shown the same way): items in
// columns of one width, filled top to bottom. A tap selects the item under
// the stylus (LVN_ITEMCHANGING, which the parent may refuse by returning
// TRUE, then LVN_ITEMCHANGED, for state changes only) and clicks on lifting
// (NM_CLICK, a second tap soon after: NM_DBLCLK); a drag scrolls; a secondary
// click sends the list WM_CONTEXTMENU, whose own handling selects the item
// under the point before passing it to the parent. Owner-drawn report views
// (LVS_OWNERDRAWFIXED) ask the parent for each row with WM_DRAWITEM and for
// the row height with WM_MEASUREITEM; the others offer NM_CUSTOMDRAW.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x0002;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_GETITEM = LVM_FIRST + 75;
constexpr UINT LVM_SETITEM = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;
constexpr UINT LVM_FINDITEM = LVM_FIRST + 83;
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 116;

constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVFINDINFO {
  UINT flags = 0;
  LPCWSTR psz = nullptr;
  LPARAM lParam = 0;
  POINT pt;
  UINT vkDirection = 0;
};

struct LVHITTESTINFO {
  POINT pt;  // client coordinates
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// Sort callbacks get the two items' lParam values and the caller's value.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM sortParam);

namespace lvdetail {
inline LRESULT Send(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  return SendMessage(hwnd, msg, w, l);
}
template <class T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}
inline WPARAM Index(int i) {
  return static_cast<WPARAM>(static_cast<std::intptr_t>(i));
}
}  // namespace lvdetail

inline COLORREF ListView_GetBkColor(HWND h) {
  return static_cast<COLORREF>(lvdetail::Send(h, LVM_GETBKCOLOR, 0, 0));
}
inline BOOL ListView_SetBkColor(HWND h, COLORREF c) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETBKCOLOR, 0, c));
}
inline COLORREF ListView_GetTextColor(HWND h) {
  return static_cast<COLORREF>(lvdetail::Send(h, LVM_GETTEXTCOLOR, 0, 0));
}
inline BOOL ListView_SetTextColor(HWND h, COLORREF c) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETTEXTCOLOR, 0, c));
}
inline COLORREF ListView_GetTextBkColor(HWND h) {
  return static_cast<COLORREF>(lvdetail::Send(h, LVM_GETTEXTBKCOLOR, 0, 0));
}
inline BOOL ListView_SetTextBkColor(HWND h, COLORREF c) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETTEXTBKCOLOR, 0, c));
}
inline HIMAGELIST ListView_GetImageList(HWND h, int which) {
  return reinterpret_cast<HIMAGELIST>(lvdetail::Send(h, LVM_GETIMAGELIST, lvdetail::Index(which), 0));
}
// Returns the list that was set before (null when none).
inline HIMAGELIST ListView_SetImageList(HWND h, HIMAGELIST list, int which) {
  return reinterpret_cast<HIMAGELIST>(
      lvdetail::Send(h, LVM_SETIMAGELIST, lvdetail::Index(which), lvdetail::Ptr(list)));
}
inline int ListView_GetItemCount(HWND h) {
  return static_cast<int>(lvdetail::Send(h, LVM_GETITEMCOUNT, 0, 0));
}
inline int ListView_InsertItem(HWND h, const LVITEM* item) {
  return static_cast<int>(lvdetail::Send(h, LVM_INSERTITEM, 0, lvdetail::Ptr(item)));
}
inline BOOL ListView_SetItem(HWND h, const LVITEM* item) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETITEM, 0, lvdetail::Ptr(item)));
}
inline BOOL ListView_GetItem(HWND h, LVITEM* item) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_GETITEM, 0, lvdetail::Ptr(item)));
}
inline BOOL ListView_DeleteItem(HWND h, int i) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_DELETEITEM, lvdetail::Index(i), 0));
}
inline BOOL ListView_DeleteAllItems(HWND h) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_DELETEALLITEMS, 0, 0));
}
inline int ListView_GetNextItem(HWND h, int start, UINT flags) {
  return static_cast<int>(
      lvdetail::Send(h, LVM_GETNEXTITEM, lvdetail::Index(start), static_cast<LPARAM>(flags)));
}
inline int ListView_FindItem(HWND h, int start, const LVFINDINFO* info) {
  return static_cast<int>(lvdetail::Send(h, LVM_FINDITEM, lvdetail::Index(start), lvdetail::Ptr(info)));
}
inline BOOL ListView_GetItemRect(HWND h, int i, RECT* r, int code) {
  if (r) r->left = code;
  return static_cast<BOOL>(lvdetail::Send(h, LVM_GETITEMRECT, lvdetail::Index(i), lvdetail::Ptr(r)));
}
inline BOOL ListView_GetSubItemRect(HWND h, int i, int sub, int code, RECT* r) {
  if (r) {
    r->top = sub;
    r->left = code;
  }
  return static_cast<BOOL>(lvdetail::Send(h, LVM_GETSUBITEMRECT, lvdetail::Index(i), lvdetail::Ptr(r)));
}
inline int ListView_HitTest(HWND h, LVHITTESTINFO* info) {
  return static_cast<int>(lvdetail::Send(h, LVM_HITTEST, 0, lvdetail::Ptr(info)));
}
inline int ListView_SubItemHitTest(HWND h, LVHITTESTINFO* info) {
  return static_cast<int>(lvdetail::Send(h, LVM_SUBITEMHITTEST, 0, lvdetail::Ptr(info)));
}
inline BOOL ListView_EnsureVisible(HWND h, int i, BOOL partialOk) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_ENSUREVISIBLE, lvdetail::Index(i), partialOk));
}
// dy in pixels, rounded to whole rows in report and list views.
inline BOOL ListView_Scroll(HWND h, int dx, int dy) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SCROLL, lvdetail::Index(dx), dy));
}
inline BOOL ListView_RedrawItems(HWND h, int first, int last) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_REDRAWITEMS, lvdetail::Index(first), last));
}
inline BOOL ListView_Update(HWND h, int i) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_UPDATE, lvdetail::Index(i), 0));
}
inline int ListView_GetTopIndex(HWND h) {
  return static_cast<int>(lvdetail::Send(h, LVM_GETTOPINDEX, 0, 0));
}
inline int ListView_GetCountPerPage(HWND h) {
  return static_cast<int>(lvdetail::Send(h, LVM_GETCOUNTPERPAGE, 0, 0));
}
inline int ListView_GetSelectedCount(HWND h) {
  return static_cast<int>(lvdetail::Send(h, LVM_GETSELECTEDCOUNT, 0, 0));
}
// i -1: every item.
inline BOOL ListView_SetItemState(HWND h, int i, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETITEMSTATE, lvdetail::Index(i), lvdetail::Ptr(&item)));
}
inline UINT ListView_GetItemState(HWND h, int i, UINT mask) {
  return static_cast<UINT>(
      lvdetail::Send(h, LVM_GETITEMSTATE, lvdetail::Index(i), static_cast<LPARAM>(mask)));
}
inline int ListView_GetItemText(HWND h, int i, int sub, LPWSTR buffer, int max) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = buffer;
  item.cchTextMax = max;
  return static_cast<int>(lvdetail::Send(h, LVM_GETITEMTEXT, lvdetail::Index(i), lvdetail::Ptr(&item)));
}
inline BOOL ListView_SetItemText(HWND h, int i, int sub, LPCWSTR text) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETITEMTEXT, lvdetail::Index(i), lvdetail::Ptr(&item)));
}
// Stable: items the callback finds equal keep their order.
inline BOOL ListView_SortItems(HWND h, PFNLVCOMPARE compare, LPARAM sortParam) {
  return static_cast<BOOL>(
      lvdetail::Send(h, LVM_SORTITEMS, static_cast<WPARAM>(sortParam), reinterpret_cast<LPARAM>(compare)));
}
inline DWORD ListView_SetExtendedListViewStyle(HWND h, DWORD style) {
  return static_cast<DWORD>(lvdetail::Send(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
}
inline DWORD ListView_SetExtendedListViewStyleEx(HWND h, DWORD mask, DWORD style) {
  return static_cast<DWORD>(lvdetail::Send(h, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style));
}
inline DWORD ListView_GetExtendedListViewStyle(HWND h) {
  return static_cast<DWORD>(lvdetail::Send(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}
inline int ListView_InsertColumn(HWND h, int i, const LVCOLUMN* column) {
  return static_cast<int>(lvdetail::Send(h, LVM_INSERTCOLUMN, lvdetail::Index(i), lvdetail::Ptr(column)));
}
inline BOOL ListView_SetColumn(HWND h, int i, const LVCOLUMN* column) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_SETCOLUMN, lvdetail::Index(i), lvdetail::Ptr(column)));
}
inline BOOL ListView_GetColumn(HWND h, int i, LVCOLUMN* column) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_GETCOLUMN, lvdetail::Index(i), lvdetail::Ptr(column)));
}
inline BOOL ListView_DeleteColumn(HWND h, int i) {
  return static_cast<BOOL>(lvdetail::Send(h, LVM_DELETECOLUMN, lvdetail::Index(i), 0));
}
inline int ListView_GetColumnWidth(HWND h, int i) {
  return static_cast<int>(lvdetail::Send(h, LVM_GETCOLUMNWIDTH, lvdetail::Index(i), 0));
}
// cx may be LVSCW_AUTOSIZE (fit the contents) or LVSCW_AUTOSIZE_USEHEADER.
inline BOOL ListView_SetColumnWidth(HWND h, int i, int cx) {
  return static_cast<BOOL>(
      lvdetail::Send(h, LVM_SETCOLUMNWIDTH, lvdetail::Index(i), MAKELPARAM(static_cast<WORD>(cx), 0)));
}

// ---- tab control ----
// One row of tabs at the top. A tap on a tab that is not the current one sends
// TCN_SELCHANGING (TRUE refuses), changes the selection and sends
// TCN_SELCHANGE; lifting the stylus sends NM_CLICK. When the tabs are wider
// than the control two arrow buttons at the right end scroll the row.
// TCS_OWNERDRAWFIXED tabs are drawn by the parent (WM_DRAWITEM, ODT_TAB,
// itemData = the tab's lParam); TCM_SETITEMSIZE fixes their size.
constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_MULTISELECT = 0x0004;
constexpr DWORD TCS_FLATBUTTONS = 0x0008;
constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
constexpr DWORD TCS_TABS = 0x0000;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_SINGLELINE = 0x0000;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
constexpr UINT TCM_GETITEM = TCM_FIRST + 60;
constexpr UINT TCM_SETITEM = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;

constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

struct TCHITTESTINFO {
  POINT pt;  // client coordinates
  UINT flags = 0;
};

inline int TabCtrl_GetItemCount(HWND h) {
  return static_cast<int>(SendMessage(h, TCM_GETITEMCOUNT, 0, 0));
}
inline int TabCtrl_InsertItem(HWND h, int i, const TCITEM* item) {
  return static_cast<int>(SendMessage(h, TCM_INSERTITEM, lvdetail::Index(i), lvdetail::Ptr(item)));
}
inline BOOL TabCtrl_SetItem(HWND h, int i, const TCITEM* item) {
  return static_cast<BOOL>(SendMessage(h, TCM_SETITEM, lvdetail::Index(i), lvdetail::Ptr(item)));
}
inline BOOL TabCtrl_GetItem(HWND h, int i, TCITEM* item) {
  return static_cast<BOOL>(SendMessage(h, TCM_GETITEM, lvdetail::Index(i), lvdetail::Ptr(item)));
}
inline BOOL TabCtrl_DeleteItem(HWND h, int i) {
  return static_cast<BOOL>(SendMessage(h, TCM_DELETEITEM, lvdetail::Index(i), 0));
}
inline BOOL TabCtrl_DeleteAllItems(HWND h) {
  return static_cast<BOOL>(SendMessage(h, TCM_DELETEALLITEMS, 0, 0));
}
inline BOOL TabCtrl_GetItemRect(HWND h, int i, RECT* r) {
  return static_cast<BOOL>(SendMessage(h, TCM_GETITEMRECT, lvdetail::Index(i), lvdetail::Ptr(r)));
}
inline int TabCtrl_GetCurSel(HWND h) {
  return static_cast<int>(SendMessage(h, TCM_GETCURSEL, 0, 0));
}
// Returns the previous selection, -1 when there was none or i is out of range.
// Sends no notification.
inline int TabCtrl_SetCurSel(HWND h, int i) {
  return static_cast<int>(SendMessage(h, TCM_SETCURSEL, lvdetail::Index(i), 0));
}
inline int TabCtrl_HitTest(HWND h, TCHITTESTINFO* info) {
  return static_cast<int>(SendMessage(h, TCM_HITTEST, 0, lvdetail::Ptr(info)));
}
// larger FALSE: the window rectangle becomes the display area; TRUE: the reverse.
inline void TabCtrl_AdjustRect(HWND h, BOOL larger, RECT* r) {
  SendMessage(h, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), lvdetail::Ptr(r));
}
// Returns the old size as MAKELONG(cx, cy).
inline DWORD TabCtrl_SetItemSize(HWND h, int cx, int cy) {
  return static_cast<DWORD>(
      SendMessage(h, TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy))));
}
inline void TabCtrl_SetPadding(HWND h, int cx, int cy) {
  SendMessage(h, TCM_SETPADDING, 0, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy)));
}
inline int TabCtrl_GetRowCount(HWND h) {
  return static_cast<int>(SendMessage(h, TCM_GETROWCOUNT, 0, 0));
}
inline HIMAGELIST TabCtrl_GetImageList(HWND h) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(h, TCM_GETIMAGELIST, 0, 0));
}
inline HIMAGELIST TabCtrl_SetImageList(HWND h, HIMAGELIST list) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(h, TCM_SETIMAGELIST, 0, lvdetail::Ptr(list)));
}

// Registers "SysListView32" and "SysTabControl32"; runs after every reset.
void RegisterCommonControlClasses();

namespace detail {
// Other modules with common control classes (the bar classes) add their
// registrar under the ICC_ flags that name them; it runs now, after every
// window-system reset, and from InitCommonControlsEx for those flags.
void AddCommonControlRegistrar(DWORD iccFlags, void (*registrar)());
inline const bool commonControlsRegistered = (AddSystemClassRegistrar(&RegisterCommonControlClasses), true);
}  // namespace detail

}  // namespace platform

// The bar classes: track bar and toolbar.
#include "platform/toolbar.h"
#include "platform/trackbar.h"

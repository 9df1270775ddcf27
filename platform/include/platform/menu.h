// Menus: menu objects, menus from resources, pop-up menus tracked at a point.
//
// A menu is a list of items (text, command id, state, an optional sub-menu).
// Destroying a menu destroys its sub-menus. Items found MF_BYCOMMAND are
// searched through the sub-menus too, depth first.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Item flags for AppendMenu / InsertMenu / ModifyMenu and the state calls.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
// Result of the state calls when the item does not exist.
constexpr DWORD kMenuItemNotFound = 0xFFFFFFFF;

// MENUITEMINFO.
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_TYPE = 0x0010;    // fType and, for strings, the text
constexpr UINT MIIM_STRING = 0x0040;  // the text alone
constexpr UINT MIIM_FTYPE = 0x0100;   // fType alone

constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;

// Buffer rules of GetMenuItemInfo for the text (MIIM_TYPE of a string item,
// or MIIM_STRING): dwTypeData null or cch 0 reports the text's length in cch
// and copies nothing; otherwise at most cch - 1 characters and a terminator
// are copied and cch becomes the number copied. Other item types get cch 0.
// SetMenuItemInfo takes dwTypeData as a terminated string and ignores cch.
struct MENUITEMINFO {
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  UINT_PTR dwItemData = 0;
  LPWSTR dwTypeData = nullptr;
  UINT cch = 0;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// For MF_POPUP, idOrSubMenu is the sub-menu (reinterpret_cast<UINT_PTR>(HMENU)),
// which the menu then owns.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
// Before the item at `position` (by command or position); position -1 or past
// the end with MF_BYPOSITION appends.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
// DeleteMenu destroys the item's sub-menu; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state (MF_GRAYED / MF_CHECKED bits) or kMenuItemNotFound.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR), or kMenuItemNotFound.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);              // -1 for an invalid menu
UINT GetMenuItemID(HMENU menu, int position);  // kMenuItemNotFound for pop-up items and bad positions
HMENU GetSubMenu(HMENU menu, int position);
// byPosition false: item is a command id.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
// Copies at most maxCount - 1 characters; returns the number copied (0 when missing).
int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);

// Menus from resources: a small tree registered under a number.
struct MenuTemplateItem {
  std::u16string text;  // empty with MF_SEPARATOR
  UINT id = 0;
  UINT flags = MF_STRING;  // MF_SEPARATOR, MF_GRAYED, MF_CHECKED; MF_POPUP is implied by children
  std::vector<MenuTemplateItem> children;
};
struct MenuTemplate {
  std::vector<MenuTemplateItem> items;  // a menu bar: one pop-up item per drop-down
};
void RegisterMenuResource(int id, MenuTemplate menu);
// A new menu built from resource `id` (ERROR_RESOURCE_NAME_NOT_FOUND when missing).
HMENU LoadMenu(HINSTANCE instance, int id);

// Tracking a pop-up menu.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// rcExclude (screen coordinates): the menu is placed so that it does not cover it.
struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude;
};

// Shows the menu at the screen point (kept inside the screen) and runs a loop
// until an item is chosen or the menu is dismissed (a tap outside, Escape).
// With TPM_RETURNCMD: the chosen command, or 0. Without: the command is posted
// to the owner as WM_COMMAND and the result is TRUE (also when dismissed);
// FALSE on failure. Unless TPM_NONOTIFY, the owner gets WM_INITMENUPOPUP
// before each menu opens. Keys: Up, Down, Enter, Right (open a sub-menu),
// Left and Escape (close one level). A second menu while one is tracked fails
// with ERROR_POPUP_ALREADY_ACTIVE.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
// A drop-down of a menu bar button: opened above or below the anchor (screen
// coordinates), whichever has room; returns the chosen command or 0.
int TrackDropDownMenu(HMENU menu, RECT anchor, HWND owner);
// True while a pop-up menu is being tracked.
bool IsMenuTracking();

}  // namespace platform

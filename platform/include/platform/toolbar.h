// The toolbar ("ToolbarWindow32"): a row of buttons, each with an image from
// the toolbar's image list and an optional text, that send WM_COMMAND with
// their command id to the parent when tapped. Buttons may stay checked (check
// buttons) or work as a group where one is checked at a time.
#pragma once

#include "platform/commctrl.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

inline constexpr const char16_t* TOOLBARCLASSNAME = u"ToolbarWindow32";

// Placement styles shared by bars.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_NODIVIDER = 0x0040;

// Toolbar styles.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;     // rows wrap at the toolbar's width
constexpr DWORD TBSTYLE_FLAT = 0x0800;         // buttons show an edge only while pressed or checked
constexpr DWORD TBSTYLE_LIST = 0x1000;         // text right of the image instead of below it
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;  // no background of its own

constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;
constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x0008;  // with TBSTYLE_LIST: text only on BTNS_SHOWTEXT buttons

// Button states.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;  // the next button starts a new row

// Button styles.
constexpr BYTE BTNS_BUTTON = 0x00;
constexpr BYTE BTNS_SEP = 0x01;
constexpr BYTE BTNS_CHECK = 0x02;
constexpr BYTE BTNS_GROUP = 0x04;
constexpr BYTE BTNS_CHECKGROUP = BTNS_GROUP | BTNS_CHECK;
constexpr BYTE BTNS_AUTOSIZE = 0x10;  // as wide as its image and text, whatever the button size
constexpr BYTE BTNS_NOPREFIX = 0x20;
constexpr BYTE BTNS_SHOWTEXT = 0x40;
constexpr BYTE TBSTYLE_BUTTON = BTNS_BUTTON;
constexpr BYTE TBSTYLE_SEP = BTNS_SEP;
constexpr BYTE TBSTYLE_CHECK = BTNS_CHECK;
constexpr BYTE TBSTYLE_GROUP = BTNS_GROUP;
constexpr BYTE TBSTYLE_CHECKGROUP = BTNS_CHECKGROUP;
constexpr BYTE TBSTYLE_AUTOSIZE = BTNS_AUTOSIZE;

// iBitmap of a button without an image.
constexpr int I_IMAGENONE = -2;

struct TBBUTTON {
  int iBitmap = 0;  // image index in the image list, or I_IMAGENONE
  int idCommand = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  BYTE bReserved[6] = {};
  UINT_PTR dwData = 0;
  // A string index from TB_ADDSTRING, or a pointer to the text; -1: none.
  LONG_PTR iString = -1;
};

// Messages. Buttons are named by command id, except where an index is said.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;  // wParam id, lParam enable
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;   // wParam id, lParam check
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;   // wParam id, lParam press
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;    // wParam id, lParam hide
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_SETSTATE = WM_USER + 17;      // wParam id, LOWORD(lParam) the state
constexpr UINT TB_GETSTATE = WM_USER + 18;      // the state, -1 for an unknown id
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;  // wParam index
constexpr UINT TB_GETBUTTON = WM_USER + 23;     // wParam index, lParam TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;       // wParam index, lParam RECT* (client)
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;  // wParam sizeof(TBBUTTON)
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;     // lParam MAKELONG(cx, cy)
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;     // lParam MAKELONG(cx, cy), without an image list
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_SETPARENT = WM_USER + 37;  // wParam the window that gets the commands
constexpr UINT TB_GETROWS = WM_USER + 40;
constexpr UINT TB_SETINDENT = WM_USER + 47;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;  // lParam HIMAGELIST; returns the old one
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETRECT = WM_USER + 51;  // wParam id, lParam RECT*
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
constexpr UINT TB_INSERTBUTTON = WM_USER + 67;      // wParam index (before it), lParam TBBUTTON*
constexpr UINT TB_ADDBUTTONS = WM_USER + 68;        // wParam count, lParam TBBUTTON array
constexpr UINT TB_HITTEST = WM_USER + 69;           // lParam POINT* (client); the index or -1
constexpr UINT TB_GETBUTTONTEXT = WM_USER + 75;     // wParam id, lParam buffer (may be null); the length
constexpr UINT TB_ADDSTRING = WM_USER + 77;         // lParam texts, each ended by 0, the last by 00
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;  // lParam the style; returns the old one
constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;
constexpr UINT TB_SETPADDING = WM_USER + 87;  // lParam MAKELONG(cx, cy); returns the old one

// Registers the class (ICC_BAR_CLASSES); runs again after every window-system reset.
void RegisterToolbarClass();
namespace detail {
inline const bool toolbarRegistered =
    (AddCommonControlRegistrar(ICC_BAR_CLASSES, &RegisterToolbarClass), true);
}  // namespace detail

}  // namespace platform

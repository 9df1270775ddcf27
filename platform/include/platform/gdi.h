// Drawing: device contexts, brushes, pens, bitmaps, blits and text.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// Object kinds (GetCurrentObject).
constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_BITMAP = 7;

// Bitmap type reported by GetObject.
constexpr LONG BITMAP_TYPE = 0;

// Colour result of a failed call (SetPixel, GetPixel, SetTextColor, ...).
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Clip results (IntersectClipRect); 0 means failure.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// System colours (GetSysColor, GetSysColorBrush).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_NULL = 5;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;   // source OR destination
constexpr DWORD SRCAND = 0x008800C6;     // source AND destination
constexpr DWORD SRCINVERT = 0x00660046;  // source XOR destination
constexpr DWORD PATCOPY = 0x00F00021;    // the selected brush
constexpr DWORD PATINVERT = 0x005A0049;  // brush XOR destination
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText flags.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Font description.
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
struct LOGFONT {
  LONG lfHeight = 0;  // pixel height; negative means character height, positive cell height
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  WCHAR lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
};

// Bitmap description filled by GetObject. bmBits points at the pixel rows of
// a device-independent bitmap (bottom-up, 24-bit BGR rows padded to 4 bytes)
// and may be rewritten in place; it is null for device bitmaps.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// Device contexts.
HDC GetDC(HWND hwnd);  // null: the whole screen
// The whole window, scroll bars included: (0, 0) is its top-left corner.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);

// Objects.
HGDIOBJ GetStockObject(int which);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 24-bit bottom-up device-independent bitmap whose bits can be rewritten.
HBITMAP CreateDIBSection24(int width, int height, void** bits);
BOOL DeleteObject(HGDIOBJ obj);
// Typed forms: outside the platform the handle types are opaque and do not
// convert to HGDIOBJ.
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HPEN pen);
BOOL DeleteObject(HBITMAP bmp);
BOOL DeleteObject(HFONT font);
HBRUSH GetStockBrush(int which);  // null (ERROR_INVALID_PARAMETER) when `which` is no brush
HPEN GetStockPen(int which);
HFONT GetStockFont(int which);
HBITMAP SelectObject(HDC hdc, HBITMAP bmp);
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HPEN SelectObject(HDC hdc, HPEN pen);
HFONT SelectObject(HDC hdc, HFONT font);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);  // by the object's kind
HGDIOBJ GetCurrentObject(HDC hdc, int kind);
int GetObject(HBITMAP bmp, int size, BITMAP* out);
int GetObject(HFONT font, int size, LOGFONT* out);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Bitmaps from files and built-in resources.
HBITMAP LoadBitmap(HINSTANCE instance, int resourceId);
// Loads a 24-bit (or 8-bit / 32-bit, converted) BMP file as a DIB; null on failure.
HBITMAP LoadDIBitmapFile(LPCWSTR path);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// Raster drawing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    COLORREF transparent);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

// Text.
HFONT CreateFontIndirect(const LOGFONT* lf);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const int* dx);
int DrawText(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, SIZE* size);
// fit: how many characters fit in maxExtent; dx: cumulative extents of the
// first count characters (each the width from the start through that character).
BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size);

}  // namespace platform

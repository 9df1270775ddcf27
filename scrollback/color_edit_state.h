// The state of one scrollback view, and the drag state all views share.
#pragma once

#include <string_view>

#include "platform/types.h"
#include "scrollback/find.h"
#include "scrollback/line_store.h"

struct ColorEditState {
  platform::HDC backDC = nullptr;  // all drawing goes here
  platform::RECT rcClient;
  platform::HBITMAP backBitmap = nullptr;
  platform::HBITMAP origBitmap = nullptr;  // what backDC held first; put back at destruction
  int pos = 0;                             // content row shown at the top
  int total = 0;                           // height of all lines at the view's width
  LineList lines;
  LineNode* selLine = nullptr;  // where the selection begins; a held line
  LineLayout layout;
  FindState find;      // the search shown in this view
  int coverRight = 0;  // pixels of the window's right edge covered from above
  // Lines arrived since the back buffer was last painted: the next paint
  // repaints it once, however many came.
  bool dirty = false;

  int Height() const { return rcClient.bottom; }
  int LastPos() const { return total - Height() + 1; }  // newest line on the bottom edge
};

// Shared by all views: one drag at a time, since the stylus is captured by one.
struct ColorEditShared {
  int autoScroll = 1;
  int anchorX = -1;  // -1: no drag in progress
  int anchorY = -1;
  int selLength = 0;
  int selStart = 0;
  // The stylus went further than a tap's slop from the anchor: a drag.
  bool moved = false;
};
ColorEditShared& ColorEditGlobals();
// Back to the state at start-up (tests).
void ColorEdit_ResetGlobals();

// The view's state from its window data; null (reported as "GetWindowLong"
// for `caller`) when the view has none.
ColorEditState* ColorEdit_State(platform::HWND hwnd, std::u16string_view caller);

// Where the rows go: the client area less the inset on the left and, on the
// right, whatever of `coverRight` lies over the client area (none when the
// scroll bar is under it). Reported for `caller`.
platform::RECT ColorEdit_TextRect(platform::HWND hwnd, const ColorEditState& st, std::u16string_view caller);

// Painting (color_edit_paint.cpp).
int ColorEdit_RefreshBackground(platform::HWND hwnd, platform::HDC dc);
int ColorEdit_RefreshWindow(platform::HWND hwnd, ColorEditState& st, int v, int total);
int ColorEdit_SetScrollBar(platform::HWND hwnd, int pos, int page, int minimum, int maximum);
// UM_REFRESH: lays out, repaints the back buffer, invalidates, sets the bar.
int ColorEdit_Refresh(platform::HWND hwnd, ColorEditState& st, std::u16string_view caller);
// Brings a back buffer left behind by coalesced line additions up to date.
void ColorEdit_FlushPending(platform::HWND hwnd, ColorEditState& st);

// Drops the oldest lines beyond "maxlines" (color_edit_trim.cpp).
void ColorEdit_TrimLines(platform::HWND hwnd, ColorEditState& st, std::u16string_view caller);

// Selection (color_edit_select.cpp).
int ColorEdit_SelectText(platform::HWND hwnd, ColorEditState& st, int v, int total, int anchorX, int anchorY,
                         int x, int y);
// Clipboard (color_edit_clip.cpp).
int KopiujDoSchowka(const LineNode* line, int start, int count);

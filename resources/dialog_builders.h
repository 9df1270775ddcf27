// Building blocks of the dialog templates, in dialog units of their fonts.
#pragma once

#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"

namespace dialog_builders {

using namespace platform;

// DS_SETFONT makes the dialog use the template's own font face and size, which Prompt fills in.
inline constexpr DWORD kPromptStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION;
// SS_NOPREFIX shows an "&" as it is instead of underlining the letter after it.
inline constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
inline constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
inline constexpr DWORD kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

inline DialogItemTemplate Control(const char16_t* cls, const char16_t* text, int id, DWORD style, int x,
                                  int y, int cx, int cy) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// The caption is left for the caller to set, and the style may be replaced afterwards, as the
// colour picker does. The items keep the order given, which is also their tab order.
inline DialogTemplate Prompt(int x, int y, int cx, int cy, std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.style = kPromptStyle;
  t.x = x;
  t.y = y;
  t.cx = cx;
  t.cy = cy;
  t.fontFace = u"System";
  t.pointSize = 8;
  t.items = std::move(items);
  return t;
}

}  // namespace dialog_builders

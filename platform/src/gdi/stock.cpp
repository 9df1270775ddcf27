/*
 * Provides the stock objects, the system colours and a brush for each of those colours. The stock
 * table is built whole on the first StockObject call, the colour brushes one at a time when asked
 * for, and both are then reused. All of them pass through MakeStock, whose flag makes DeleteObject
 * leave them alive, so the cached handles stay valid. StockObject reports an unknown index just by
 * returning null; the public getters add the error code.
 */
#include "gdi/stock.h"

#include <array>

#include "gdi/registry.h"

namespace platform {

namespace {

// Has to stay above the largest index MakeStockTable writes; a stock object numbered past
// SYSTEM_FONT needs a larger table.
constexpr int kStockCount = SYSTEM_FONT + 1;

// The flag is set before Adopt takes the object, since obj is empty after the move.
template <class T>
T* MakeStock(std::unique_ptr<T> obj) {
  obj->stock = true;
  return detail::Adopt(std::move(obj));
}

HBRUSH StockBrush(COLORREF color, bool null = false) {
  auto brush = std::make_unique<Brush>();
  brush->color = color;
  brush->null = null;
  return MakeStock(std::move(brush));
}

HPEN StockPen(COLORREF color, int style = PS_SOLID) {
  auto pen = std::make_unique<Pen>();
  pen->color = color;
  pen->style = style;
  return MakeStock(std::move(pen));
}

HFONT StockFont() {
  auto font = std::make_unique<Font>();
  font->desc.lfHeight = -12;
  font->desc.lfWeight = FW_NORMAL;
  return MakeStock(std::move(font));
}

std::array<HGDIOBJ, kStockCount> MakeStockTable() {
  // Starts out all null, so an index that gets no object below is reported like one out of range.
  std::array<HGDIOBJ, kStockCount> table{};
  table[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
  table[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
  table[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
  table[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
  table[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
  table[NULL_BRUSH] = StockBrush(0, true);
  table[WHITE_PEN] = StockPen(RGB(255, 255, 255));
  table[BLACK_PEN] = StockPen(RGB(0, 0, 0));
  table[NULL_PEN] = StockPen(0, PS_NULL);
  table[SYSTEM_FONT] = StockFont();
  return table;
}

// A light scheme: white windows, grey buttons, dark blue selection.
constexpr std::array<COLORREF, 25> kSysColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // 9 caption text
    RGB(192, 192, 192),  // 10 active border
    RGB(192, 192, 192),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // 19 inactive caption text
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

// Tested while still signed: -1 cast to size_t would become a huge index. With 25 colours, 0 to 24
// pass.
bool ValidSysColor(int index) {
  return index >= 0 && index < static_cast<int>(kSysColors.size());
}

}  // namespace

namespace detail {

HGDIOBJ StockObject(int which) {
  static const std::array<HGDIOBJ, kStockCount> table = MakeStockTable();
  if (which < 0 || which >= kStockCount) return nullptr;
  return table[static_cast<size_t>(which)];
}

}  // namespace detail

HGDIOBJ GetStockObject(int which) {
  HGDIOBJ obj = detail::StockObject(which);
  if (!obj) SetLastError(ERROR_INVALID_PARAMETER);
  return obj;
}

namespace {

// The kind test is what makes the cast valid: GetStockPen(WHITE_BRUSH) finds a brush and fails
// with ERROR_INVALID_PARAMETER.
template <class T>
T* StockOfKind(int which, GdiKind kind) {
  HGDIOBJ obj = detail::StockObject(which);
  if (!obj || obj->kind != kind) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<T*>(obj);
}

}  // namespace

HBRUSH GetStockBrush(int which) {
  return StockOfKind<Brush>(which, GdiKind::Brush);
}
HPEN GetStockPen(int which) {
  return StockOfKind<Pen>(which, GdiKind::Pen);
}
HFONT GetStockFont(int which) {
  return StockOfKind<Font>(which, GdiKind::Font);
}

COLORREF GetSysColor(int index) {
  if (!ValidSysColor(index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // 0 is also black, the real answer for COLOR_WINDOWTEXT, so the value alone does not show a
    // failure.
    return 0;
  }
  return kSysColors[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  static std::array<HBRUSH, kSysColors.size()> brushes{};
  if (!ValidSysColor(index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A reference into the cache, so the assignment below fills the slot. Slots go by index, not
  // colour: COLOR_MENU and COLOR_WINDOW are both white but get separate brushes.
  HBRUSH& brush = brushes[static_cast<size_t>(index)];
  if (!brush) brush = StockBrush(kSysColors[static_cast<size_t>(index)]);
  return brush;
}

}  // namespace platform

// The list view's record, its geometry and the operations its window
// procedure is made of.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/control_common.h"
#include "platform/commctrl.h"

namespace platform::controls::lv {

struct Cell {
  std::u16string text;
  int image = -1;
};

struct Item {
  std::vector<Cell> cells;  // cells[0] is the item's own label
  UINT state = 0;
  LPARAM lParam = 0;
};

// Items live in a list (stable places) and the order is a vector of list
// positions, which are plain pointers underneath: an insert into a long
// sorted list is one memmove, not item records or owning pointers moved one
// by one (a 10,000-nick channel fills by sorted inserts).
template <typename Base, typename T>
class IndirectIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::remove_const_t<T>;
  using difference_type = std::ptrdiff_t;
  using pointer = T*;
  using reference = T&;

  IndirectIterator() = default;
  explicit IndirectIterator(Base it) : it_(it) {}
  reference operator*() const { return **it_; }
  pointer operator->() const { return &**it_; }
  reference operator[](difference_type n) const { return *it_[n]; }
  IndirectIterator& operator++() {
    ++it_;
    return *this;
  }
  IndirectIterator operator++(int) { return IndirectIterator(it_++); }
  IndirectIterator& operator--() {
    --it_;
    return *this;
  }
  IndirectIterator operator--(int) { return IndirectIterator(it_--); }
  IndirectIterator& operator+=(difference_type n) {
    it_ += n;
    return *this;
  }
  IndirectIterator& operator-=(difference_type n) {
    it_ -= n;
    return *this;
  }
  friend IndirectIterator operator+(IndirectIterator a, difference_type n) { return a += n; }
  friend IndirectIterator operator+(difference_type n, IndirectIterator a) { return a += n; }
  friend IndirectIterator operator-(IndirectIterator a, difference_type n) { return a -= n; }
  friend difference_type operator-(const IndirectIterator& a, const IndirectIterator& b) {
    return a.it_ - b.it_;
  }
  bool operator==(const IndirectIterator& o) const { return it_ == o.it_; }
  auto operator<=>(const IndirectIterator& o) const { return it_ <=> o.it_; }
  Base base() const { return it_; }

 private:
  Base it_{};
};

class ItemStore {
  using Pool = std::list<Item>;
  using Slots = std::vector<Pool::iterator>;
  static_assert(std::is_trivially_copyable_v<Pool::iterator>);

 public:
  using iterator = IndirectIterator<Slots::iterator, Item>;
  using const_iterator = IndirectIterator<Slots::const_iterator, const Item>;

  Item& operator[](std::size_t i) { return *slots_[i]; }
  const Item& operator[](std::size_t i) const { return *slots_[i]; }
  iterator begin() { return iterator(slots_.begin()); }
  iterator end() { return iterator(slots_.end()); }
  const_iterator begin() const { return const_iterator(slots_.cbegin()); }
  const_iterator end() const { return const_iterator(slots_.cend()); }
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  void clear() {
    slots_.clear();
    pool_.clear();
  }
  void reserve(std::size_t n) { slots_.reserve(n); }
  iterator insert(iterator at, Item item) {
    const auto place = pool_.insert(pool_.end(), std::move(item));
    return iterator(slots_.insert(at.base(), place));
  }
  iterator erase(iterator at) {
    pool_.erase(*at.base());
    return iterator(slots_.erase(at.base()));
  }
  // The items in the order given by positions of the current order.
  void Reorder(const std::vector<std::size_t>& order) {
    Slots sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(slots_[i]);
    slots_ = std::move(sorted);
  }

 private:
  Pool pool_;
  Slots slots_;
};

struct Column {
  std::u16string text;
  int width = 0;
  int fmt = LVCFMT_LEFT;
};

// In list view without a width set by the program.
constexpr int kDefaultListColumnWidth = 100;
constexpr int kCellPadding = 2;

struct State {
  ItemStore items;
  std::vector<Column> columns;
  int listColumnWidth = 0;
  int top = 0;         // report view: first row shown
  int leftColumn = 0;  // list view: first column of items shown
  int scrollX = 0;     // report view: pixels scrolled to the right
  DWORD exStyle = 0;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF bkColor = 0;
  COLORREF textColor = 0;
  COLORREF textBkColor = CLR_DEFAULT;
  HFONT font = nullptr;
  int textHeight = 14;
  int measuredHeight = 0;  // from WM_MEASUREITEM (owner-drawn), 0: none
  bool focused = false;
  // The stylus gesture in progress.
  bool pressed = false;
  bool dragging = false;
  POINT press;
  int pressTop = 0;
  int pressLeftColumn = 0;
  int pressScrollX = 0;
  int pressItem = -1;
  int pressSubItem = 0;
  std::uint64_t lastTapMs = 0;
  int lastTapItem = -1;
  // The bars the window was created with (a bar that hides drops its style).
  bool vertBar = false;
  bool horzBar = false;
  bool syncingBars = false;
  bool barsResized = false;  // the client area changed while the bars were set
  // WM_SETREDRAW FALSE: a batch of changes neither repaints nor moves the
  // bars until redrawing is switched back on.
  bool redrawOff = false;

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
};

State* StateFor(HWND hwnd);

// ---- geometry (listview_layout.cpp) ----
struct Geometry {
  bool report = true;
  RECT inner;       // client area inside the border
  int originX = 0;  // report view: x of the first column (inner.left - scrollX)
  // What columns may fill before they scroll: the whole client width, for
  // the client edge lies inside the client area here and a column as wide as
  // the client must not need a bar.
  int scrollWidth = 0;
  int headerHeight = 0;  // report view with a header
  int rowHeight = 16;
  int rowsTop = 0;                            // y of the first row's slot
  int rowsPerColumn = 1;                      // list view
  int columnWidth = kDefaultListColumnWidth;  // list view
  int iconWidth = 0;                          // the small image list's cell width, 0 without one
  int iconHeight = 0;
};

Geometry Measure(HWND hwnd, const State& s);
int ColumnLeft(const Geometry& g, const State& s, int column);
int ColumnWidth(const State& s, int column);
int TotalColumnsWidth(const State& s);
RECT ItemBounds(const Geometry& g, const State& s, int item);
RECT CellRect(const Geometry& g, const State& s, int item, int column);
RECT IconRect(const Geometry& g, const State& s, int item, int column);
RECT LabelRect(const Geometry& g, const State& s, int item, int column);
RECT SelectBounds(const Geometry& g, const State& s, int item);
// Rows (report) or items (list) that fit wholly, at least 1.
int CountPerPage(const Geometry& g, const State& s);
int VisibleColumns(const Geometry& g);
int FirstVisible(const Geometry& g, const State& s);
int LastVisible(const Geometry& g, const State& s);  // exclusive

struct Hit {
  int item = -1;
  int subItem = 0;
  UINT flags = LVHT_NOWHERE;
};
// wholeRow: any column of a row counts (sub-item hit test, full-row select).
Hit HitAt(const Geometry& g, const State& s, POINT pt, bool wholeRow);
// The header's column under pt, -1 for none.
int HeaderColumnAt(const Geometry& g, const State& s, POINT pt);

// Scrolling; each returns whether the view moved (and invalidates).
bool SetTop(HWND hwnd, State& s, int top);
bool SetLeftColumn(HWND hwnd, State& s, int column);
bool SetScrollX(HWND hwnd, State& s, int x);
bool EnsureVisible(HWND hwnd, State& s, int item, bool partialOk);
bool ScrollBy(HWND hwnd, State& s, int dx, int dy);
// Keeps the scroll position inside the content and the bars in step.
void ClampScroll(HWND hwnd, State& s);
// Range, page and position of the window's bars from what is shown.
void SyncScrollBars(HWND hwnd, State& s);

// ---- items and state (listview_items.cpp) ----
// Changes state bits of one item with LVN_ITEMCHANGING / LVN_ITEMCHANGED;
// selecting in a single-selection list and focusing drop them from the
// others first. False when the parent refused or the window went away.
bool ChangeItemState(HWND hwnd, State& s, int item, UINT state, UINT mask);
// Select and focus one item, dropping the selection elsewhere (what a tap or
// a key does). item -1 drops every selection.
void SelectOnly(HWND hwnd, State& s, int item);
int FocusedItem(const State& s);
void InvalidateItem(HWND hwnd, const State& s, int item);
// The whole list, unless redrawing is off.
void InvalidateList(HWND hwnd, const State& s);
// The window and its record still exist after a notification.
bool Alive(HWND hwnd, const State* s);
LRESULT OnItemMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

// ---- columns (listview_columns.cpp) ----
LRESULT OnColumnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
// ---- colours, images, rectangles, hit tests, scrolling (listview_view.cpp) ----
LRESULT OnViewMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
int TextWidth(HWND hwnd, const State& s, const std::u16string& text);
void MeasureText(HWND hwnd, State& s);

// ---- painting (listview_paint.cpp) ----
void Paint(HWND hwnd, State& s);
void EraseBackground(HWND hwnd, const State& s, HDC hdc);

// ---- stylus and keys (listview_input.cpp) ----
void OnStylusDown(HWND hwnd, State& s, LPARAM lParam);
void OnStylusMove(HWND hwnd, State& s, LPARAM lParam);
void OnStylusUp(HWND hwnd, State& s, LPARAM lParam);
void OnKeyDown(HWND hwnd, State& s, WPARAM vk);
void OnContextMenu(HWND hwnd, State& s, LPARAM lParam);
// WM_VSCROLL (report view) and WM_HSCROLL (list view) from a scroll bar.
void OnScrollRequest(HWND hwnd, State& s, WPARAM wParam, bool vertical);

inline bool IsReport(HWND hwnd) {
  return (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT;
}
inline bool IsOwnerDraw(HWND hwnd) {
  return IsReport(hwnd) && (StyleOf(hwnd) & LVS_OWNERDRAWFIXED) != 0;
}
inline int IntArg(WPARAM w) {
  return static_cast<int>(static_cast<std::int32_t>(w));
}

}  // namespace platform::controls::lv

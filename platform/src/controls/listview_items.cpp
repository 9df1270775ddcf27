// The list view's items: insert, set, get, delete, find, sort, and state
// changes with their notifications.
#include <algorithm>

#include "controls/listview_state.h"
#include "controls/notify.h"
#include "platform/error.h"
#include "platform/textcase.h"

namespace platform::controls::lv {
namespace {

// The index is not checked here; callers test Valid() first or loop below Count().
Item& At(State& s, int i) {
  return s.items[static_cast<std::size_t>(i)];
}

// Cells are made on demand, so an item can hold fewer of them than the list has columns: writing
// sub-item 3 of an item with one cell leaves it with four. The reference lasts only until the
// cells are resized again.
Cell& CellOf(Item& item, int sub) {
  if (static_cast<int>(item.cells.size()) <= sub) item.cells.resize(static_cast<std::size_t>(sub) + 1);
  return item.cells[static_cast<std::size_t>(sub)];
}

// Reading never grows the item. A missing cell gives the shared empty string, which is static
// because the function returns a reference.
const std::u16string& TextOf(const Item& item, int sub) {
  static const std::u16string empty;
  if (sub < 0 || sub >= static_cast<int>(item.cells.size())) return empty;
  return item.cells[static_cast<std::size_t>(sub)].text;
}

// A null pointer has to be caught here, because building a string from one is undefined.
std::u16string TextArg(LPCWSTR text) {
  return text ? std::u16string(text) : std::u16string();
}

// Copies at most max - 1 characters and a terminator; returns the count copied.
int CopyOut(const std::u16string& text, LPWSTR out, int max) {
  // With no buffer or no room, nothing is written, not even the terminator.
  if (!out || max <= 0) return 0;
  // For 8 characters and max 5, n is 4 and the terminator goes to out[4]; with max 1 only the
  // terminator is written.
  const int n = std::min<int>(static_cast<int>(text.size()), max - 1);
  text.copy(out, static_cast<std::size_t>(n));
  out[n] = u'\0';
  return n;
}

// The false turns into an LRESULT of 0, so message handlers can return it as it is. Those that
// report failure as -1 call this for the error code and then give -1 through the comma operator.
bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// Sub-item 0 exists even in a list without columns, hence the minimum of 1.
int SubItemLimit(const State& s) {
  return std::max<int>(1, static_cast<int>(s.columns.size()));
}

// Reports state changes only, as uChanged is fixed. The parent's answer is passed back because
// ApplyState reads it as a veto for LVN_ITEMCHANGING.
LRESULT NotifyItem(HWND hwnd, UINT code, int item, UINT oldState, UINT newState, LPARAM lParam) {
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.uOldState = oldState;
  nm.uNewState = newState;
  nm.uChanged = LVIF_STATE;
  nm.lParam = lParam;
  return SendNotify(hwnd, code, nm.hdr);
}

// Applies new bits to one item without touching the others.
bool ApplyState(HWND hwnd, State& s, int i, UINT state, UINT mask) {
  const UINT oldState = At(s, i).state;
  // Bits outside the mask are kept: with old state 3 (selected and focused), mask 2 and state 0,
  // the item keeps 1, the focus.
  const UINT newState = (oldState & ~mask) | (state & mask);
  if (newState == oldState) return true;
  // Copied before the parent is told, since its handler may delete the item; both notifications
  // then carry the same value.
  const LPARAM param = At(s, i).lParam;
  // A non-zero answer from the parent refuses the change, and the item stays as it was.
  if (NotifyItem(hwnd, LVN_ITEMCHANGING, i, oldState, newState, param) != 0) return false;
  // The handler ran foreign code: the window may be gone or the list shorter, so both are tested
  // before the item is touched again.
  if (!Alive(hwnd, &s) || !s.Valid(i)) return false;
  At(s, i).state = newState;
  InvalidateItem(hwnd, s, i);
  NotifyItem(hwnd, LVN_ITEMCHANGED, i, oldState, newState, param);
  // The change is already made here; false now means that the window died in the second
  // notification and that `s` must not be used.
  return Alive(hwnd, &s);
}

// Clears `bits` on every item but `keep`.
bool ClearOthers(HWND hwnd, State& s, int keep, UINT bits) {
  // Count() is read anew on each turn because a notification handler can remove items during the
  // loop.
  for (int i = 0; i < s.Count(); ++i) {
    if (i == keep || !(At(s, i).state & bits)) continue;
    // A refusal by the parent leaves that item as it is and the loop goes on; only the loss of the
    // window ends it.
    if (!ApplyState(hwnd, s, i, 0, bits) && !Alive(hwnd, &s)) return false;
  }
  return true;
}

// A sorting style overrides the requested index. The new item goes before the first one that
// compares strictly beyond it, so equal texts keep their order of insertion: "b" put into a, b, b,
// c lands at 3. If both sorting styles are set, descending wins.
int InsertPosition(HWND hwnd, const State& s, int requested, const std::u16string& text) {
  const DWORD style = StyleOf(hwnd);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool down = (style & LVS_SORTDESCENDING) != 0;
    auto it = std::find_if(s.items.begin(), s.items.end(), [&](const Item& item) {
      const int c = CompareNoCase(text, TextOf(item, 0));
      return down ? c > 0 : c < 0;
    });
    return static_cast<int>(it - s.items.begin());
  }
  // Out-of-range requests are pulled in: 100 in a list of three appends at 3, and a negative index
  // inserts at the front.
  return std::clamp(requested, 0, s.Count());
}

LRESULT InsertItem(HWND hwnd, State& s, const LVITEM* in) {
  // An insert creates a whole item, so only sub-item 0 is accepted; other cells are filled later
  // by setting the item or its text.
  if (!in || in->iSubItem != 0) return Fail(ERROR_INVALID_PARAMETER), -1;
  Item item;
  item.cells.resize(1);
  if (in->mask & LVIF_TEXT) item.cells[0].text = TextArg(in->pszText);
  // The value -1 means no image; painting draws only indexes from 0 up.
  item.cells[0].image = (in->mask & LVIF_IMAGE) ? in->iImage : -1;
  if (in->mask & LVIF_PARAM) item.lParam = in->lParam;
  // The state is stored directly, so an insert sends neither LVN_ITEMCHANGING nor LVN_ITEMCHANGED
  // for it.
  if (in->mask & LVIF_STATE) item.state = in->state & in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED);
  // The position must be found before the next line moves the item away, because sorting reads its
  // text.
  const int at = InsertPosition(hwnd, s, in->iItem, item.cells[0].text);
  s.items.insert(s.items.begin() + at, std::move(item));
  if (at < s.top && IsReport(hwnd)) ++s.top;  // the rows shown stay where they are
  InvalidateList(hwnd, s);
  NMLISTVIEW nm;
  nm.iItem = at;
  nm.lParam = s.items[static_cast<std::size_t>(at)].lParam;
  SendNotify(hwnd, LVN_INSERTITEM, nm.hdr);
  // Only the local index is used after the notification, as the parent may have destroyed the list
  // in it.
  return at;
}

LRESULT SetItem(HWND hwnd, State& s, const LVITEM* in) {
  if (!in || !s.Valid(in->iItem)) return Fail(ERROR_INVALID_INDEX);
  if (in->iSubItem < 0 || in->iSubItem >= SubItemLimit(s)) return Fail(ERROR_INVALID_INDEX);
  Item& item = At(s, in->iItem);
  if (in->mask & (LVIF_TEXT | LVIF_IMAGE)) {
    // This may resize the cells, so the reference is taken once and used before anything else
    // touches the item.
    Cell& cell = CellOf(item, in->iSubItem);
    if (in->mask & LVIF_TEXT) cell.text = TextArg(in->pszText);
    if (in->mask & LVIF_IMAGE) cell.image = in->iImage;
  }
  // The parameter and the state belong to the whole item; with another sub-item these mask bits
  // are ignored.
  if (in->iSubItem == 0 && (in->mask & LVIF_PARAM)) item.lParam = in->lParam;
  InvalidateItem(hwnd, s, in->iItem);
  // State comes last because it notifies the parent, whose handler may delete the item or the
  // window; `item` is not used after this point.
  if (in->iSubItem == 0 && (in->mask & LVIF_STATE)) {
    return ChangeItemState(hwnd, s, in->iItem, in->state, in->stateMask) ? TRUE : FALSE;
  }
  return TRUE;
}

// Fills only the fields named in the mask, from the item and sub-item the caller put in the
// record. A cell that was never written reads as empty text and image -1 instead of failing.
LRESULT GetItem(State& s, LVITEM* out) {
  if (!out || !s.Valid(out->iItem)) return Fail(ERROR_INVALID_INDEX);
  if (out->iSubItem < 0 || out->iSubItem >= SubItemLimit(s)) return Fail(ERROR_INVALID_INDEX);
  const Item& item = At(s, out->iItem);
  const int sub = out->iSubItem;
  if (out->mask & LVIF_TEXT) CopyOut(TextOf(item, sub), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_IMAGE) {
    out->iImage =
        sub < static_cast<int>(item.cells.size()) ? item.cells[static_cast<std::size_t>(sub)].image : -1;
  }
  if (out->mask & LVIF_PARAM) out->lParam = item.lParam;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  return TRUE;
}

LRESULT DeleteItem(HWND hwnd, State& s, int i) {
  if (!s.Valid(i)) return Fail(ERROR_INVALID_INDEX);
  NMLISTVIEW nm;
  nm.iItem = i;
  nm.lParam = At(s, i).lParam;
  // The parent hears of it before the erase, so it can still query the item and release what
  // lParam refers to.
  SendNotify(hwnd, LVN_DELETEITEM, nm.hdr);
  // The handler may have closed the window or removed items itself, so the index is tested a
  // second time.
  if (!Alive(hwnd, &s) || !s.Valid(i)) return FALSE;
  s.items.erase(s.items.begin() + i);
  // With top at 5, deleting item 2 moves the old row 5 to 4; top follows it so that the same rows
  // stay in view.
  if (i < s.top) --s.top;
  // A shorter list can leave the scroll position past its new end.
  ClampScroll(hwnd, s);
  InvalidateList(hwnd, s);
  return TRUE;
}

// The search starts after `start`, so -1 begins at item 0 and a caller can walk the matches by
// passing back each result. With both flags an item must have both states; with neither, `wanted`
// is 0 and the next index is returned.
LRESULT GetNextItem(const State& s, int start, UINT flags) {
  const UINT wanted =
      ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
  for (int i = std::max(0, start + 1); i < s.Count(); ++i) {
    if ((s.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  }
  return -1;
}

// The conditions add up: an item must meet each one whose flag is set, and with no flags it
// matches. Text is compared on the first column only.
bool Matches(const Item& item, const LVFINDINFO& info) {
  if ((info.flags & LVFI_PARAM) && item.lParam != info.lParam) return false;
  if (info.flags & (LVFI_STRING | LVFI_PARTIAL)) {
    const std::u16string wanted = TextArg(info.psz);
    const std::u16string& text = TextOf(item, 0);
    // Partial means a prefix: "ab" finds "abc" but not "a". The length test comes first so that a
    // shorter text is refused outright. This branch also wins when both text flags are set.
    if (info.flags & LVFI_PARTIAL) {
      if (text.size() < wanted.size() ||
          CompareNoCase(std::u16string_view(text).substr(0, wanted.size()), wanted) != 0)
        return false;
    } else if (CompareNoCase(text, wanted) != 0) {
      return false;
    }
  }
  return true;
}

LRESULT FindItem(const State& s, int start, const LVFINDINFO* info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER), -1;
  const int first = std::max(0, start + 1);
  for (int i = first; i < s.Count(); ++i) {
    if (Matches(s.items[static_cast<std::size_t>(i)], *info)) return i;
  }
  // The wrapped pass ends with the starting item itself: from 2 in a list of five the order is 3,
  // 4, 0, 1, 2. The min() covers a start beyond the end.
  if (info->flags & LVFI_WRAP) {
    for (int i = 0; i < std::min(first, s.Count()); ++i) {
      if (Matches(s.items[static_cast<std::size_t>(i)], *info)) return i;
    }
  }
  return -1;
}

LRESULT SortItems(HWND hwnd, State& s, PFNLVCOMPARE compare, LPARAM param) {
  if (!compare) return Fail(ERROR_INVALID_PARAMETER);
  // The order is worked out on the parameters alone, so a callback that asks
  // the list for its items sees them unchanged; the items move once at the end.
  std::vector<LPARAM> params;
  params.reserve(s.items.size());
  for (const Item& item : s.items) params.push_back(item.lParam);
  std::vector<std::size_t> order(params.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Afterwards order[n] is the old index of the item that belongs at n: parameters 30, 10, 20 give
  // 1, 2, 0. Being stable, the sort keeps the order of items the callback calls equal.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return compare(params[a], params[b], param) < 0; });
  // The callback is foreign code and may have closed the list or changed its length; the computed
  // order would then not fit the items.
  if (!Alive(hwnd, &s) || s.items.size() != order.size()) return FALSE;
  s.items.Reorder(order);
  InvalidateList(hwnd, s);
  return TRUE;
}

LRESULT SetItemState(HWND hwnd, State& s, int i, const LVITEM* in) {
  if (!in) return Fail(ERROR_INVALID_PARAMETER);
  if (i != -1) return ChangeItemState(hwnd, s, i, in->state, in->stateMask) ? TRUE : FALSE;
  // Index -1 means all items. A refusal for one does not stop the others, and the result is TRUE
  // as long as the window survives.
  for (int n = 0; n < s.Count(); ++n) {
    ApplyState(hwnd, s, n, in->state, in->stateMask);
    if (!Alive(hwnd, &s)) return FALSE;
  }
  return TRUE;
}

// Serves both directions. Reading returns the number of characters copied without the terminator;
// writing returns TRUE. The record's mask is not consulted.
LRESULT ItemText(State& s, int i, LVITEM* io, bool set, HWND hwnd) {
  if (!io || !s.Valid(i) || io->iSubItem < 0 || io->iSubItem >= SubItemLimit(s))
    return Fail(ERROR_INVALID_INDEX), 0;
  if (set) {
    CellOf(At(s, i), io->iSubItem).text = TextArg(io->pszText);
    InvalidateItem(hwnd, s, i);
    return TRUE;
  }
  return CopyOut(TextOf(At(s, i), io->iSubItem), io->pszText, io->cchTextMax);
}

LRESULT DeleteAll(HWND hwnd, State& s) {
  NMLISTVIEW nm;
  nm.iItem = -1;
  // A non-zero answer means the parent does not want a separate notification for each item.
  const bool quiet = SendNotify(hwnd, LVN_DELETEALLITEMS, nm.hdr) != 0;
  if (!Alive(hwnd, &s)) return FALSE;
  if (!quiet) {
    // Items stay in the list during this loop, so each index the parent receives still names the
    // item it is told about; they are cleared together afterwards.
    for (int i = 0; i < s.Count(); ++i) {
      NMLISTVIEW one;
      one.iItem = i;
      one.lParam = s.items[static_cast<std::size_t>(i)].lParam;
      SendNotify(hwnd, LVN_DELETEITEM, one.hdr);
      if (!Alive(hwnd, &s)) return FALSE;
    }
  }
  s.items.clear();
  s.top = s.leftColumn = 0;
  InvalidateList(hwnd, s);
  return TRUE;
}

}  // namespace

// Compares the pointer without following it, so it may be called with a state that has already
// been freed. Code here that has let the parent run asks this before it uses the state again.
bool Alive(HWND hwnd, const State* s) {
  return IsWindow(hwnd) && StateFor(hwnd) == s;
}

int FocusedItem(const State& s) {
  for (int i = 0; i < s.Count(); ++i) {
    if (s.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) return i;
  }
  return -1;
}

void InvalidateList(HWND hwnd, const State& s) {
  if (!s.redrawOff) InvalidateRect(hwnd, nullptr, TRUE);
}

void InvalidateItem(HWND hwnd, const State& s, int item) {
  if (s.redrawOff || !s.Valid(item)) return;
  const Geometry g = Measure(hwnd, s);
  RECT r = ItemBounds(g, s, item);
  // The rectangle is widened to the whole inner width, as PaintItem also fills the background
  // beyond the last column.
  r.left = g.inner.left;
  r.right = std::max(r.right, g.inner.right);
  InvalidateRect(hwnd, &r, TRUE);
}

bool ChangeItemState(HWND hwnd, State& s, int item, UINT state, UINT mask) {
  if (!s.Valid(item)) return Fail(ERROR_INVALID_INDEX);
  mask &= LVIS_SELECTED | LVIS_FOCUSED;
  // Only setting a bit affects other items; clearing one leaves them alone.
  const bool selecting = (mask & LVIS_SELECTED) && (state & LVIS_SELECTED);
  const bool focusing = (mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED);
  if (selecting && (StyleOf(hwnd) & LVS_SINGLESEL) && !ClearOthers(hwnd, s, item, LVIS_SELECTED))
    return false;
  // Unlike selection, focus is limited to one item whatever the window style.
  if (focusing && !ClearOthers(hwnd, s, item, LVIS_FOCUSED)) return false;
  // Clearing the others sent notifications, and a handler may have shortened the list.
  if (!s.Valid(item)) return false;
  return ApplyState(hwnd, s, item, state, mask);
}

// An item of -1, as from a tap on empty space, matches nothing in the loop and so clears the whole
// selection; the focus stays where it was.
void SelectOnly(HWND hwnd, State& s, int item) {
  if (!ClearOthers(hwnd, s, item, LVIS_SELECTED)) return;
  if (s.Valid(item))
    ChangeItemState(hwnd, s, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Answers the item messages and sets *handled to false for the rest, so that the caller can tell
// an unhandled message from a result of 0.
LRESULT OnItemMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  const int index = IntArg(wParam);
  switch (msg) {
    case LVM_GETITEMCOUNT:
      return s.Count();
    case LVM_INSERTITEM:
      return InsertItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEM:
      return SetItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM:
      return GetItem(s, reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(hwnd, s, index);
    case LVM_DELETEALLITEMS:
      return DeleteAll(hwnd, s);
    case LVM_GETNEXTITEM:
      return GetNextItem(s, index, static_cast<UINT>(lParam));
    case LVM_FINDITEM:
      return FindItem(s, index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_SORTITEMS:
      // The roles differ from the other messages: lParam is the callback and wParam the value
      // passed through to it.
      return SortItems(hwnd, s, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
    case LVM_SETITEMSTATE:
      return SetItemState(hwnd, s, index, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
      return s.Valid(index) ? static_cast<LRESULT>(At(s, index).state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETITEMTEXT:
      return ItemText(s, index, reinterpret_cast<LVITEM*>(lParam), false, hwnd);
    case LVM_SETITEMTEXT:
      return ItemText(s, index, reinterpret_cast<LVITEM*>(lParam), true, hwnd);
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s.items.begin(), s.items.end(),
                           [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace platform::controls::lv

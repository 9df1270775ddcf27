// The combo box's item messages: add, insert, delete, find, select, data.
#include "controls/combobox_internal.h"

namespace platform::controls {
namespace {

// A null pointer counts as empty text. The view points into the sender's string, so it is good
// only while the message is being handled.
std::u16string_view TextArg(LPARAM lParam) {
  auto* p = reinterpret_cast<LPCWSTR>(lParam);
  return p ? std::u16string_view(p) : std::u16string_view();
}

// Only the low 32 bits count, so -1 passed as 0xFFFFFFFF in a 64-bit WPARAM still comes out as -1.
int IndexArg(WPARAM wParam) {
  return static_cast<int>(static_cast<std::int32_t>(wParam));
}

// A closed list needs nothing here, because ComboOpen works out top again. In an open one the old
// top may lie too far down after a deletion, so it is clamped before the repaint.
void ListChanged(HWND combo, ComboState& s) {
  if (!s.dropped || !s.list) return;
  const int rows = RowsVisible(ComboListLook(combo, s));
  s.top = ClampTop(s.top, s.items.Count(), rows);
  InvalidateRect(s.list, nullptr, TRUE);
}

// Takes the index the item list gave the new row. A negative one means nothing was added, so
// cursel and hot must stay as they are.
LRESULT Added(HWND combo, ComboState& s, int index) {
  if (index < 0) return CB_ERR;
  s.cursel = SelectionAfterInsert(s.cursel, index);
  s.hot = SelectionAfterInsert(s.hot, index);
  ListChanged(combo, s);
  return index;
}

// The answer is the number of items left: deleting one of five returns 4. A bad index returns
// CB_ERR before cursel or hot is adjusted.
LRESULT Delete(HWND combo, ComboState& s, int index) {
  const int left = s.items.Delete(index);
  if (left < 0) return CB_ERR;
  s.cursel = SelectionAfterDelete(s.cursel, index);
  s.hot = SelectionAfterDelete(s.hot, index);
  ListChanged(combo, s);
  return left;
}

// The items go first, then every index into them is reset, and ComboSetSelection also empties the
// edit part.
void Reset(HWND combo, ComboState& s) {
  s.items.Clear();
  s.hot = -1;
  s.top = 0;
  ComboSetSelection(combo, s, -1);
  ListChanged(combo, s);
}

// Returns the length without the terminator. The caller's buffer must hold one character more, as
// the message carries no size: "abc" writes four units and returns 3. A null buffer just asks for
// the length.
LRESULT GetText(const ComboState& s, int index, LPARAM buffer) {
  if (!s.items.Valid(index)) return CB_ERR;
  const std::u16string& text = s.items.At(index).text;
  if (auto* out = reinterpret_cast<char16_t*>(buffer)) {
    text.copy(out, text.size());
    out[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// An index outside the list, -1 included, clears the selection and still answers CB_ERR.
LRESULT SetCurSel(HWND combo, ComboState& s, int index) {
  const bool valid = s.items.Valid(index);
  ComboSetSelection(combo, s, valid ? index : -1);
  return valid ? index : CB_ERR;
}

// Unlike SetCurSel, a failed search leaves the current selection alone.
LRESULT SelectString(HWND combo, ComboState& s, int after, std::u16string_view text) {
  const int found = s.items.FindPrefix(after, text);
  if (found < 0) return CB_ERR;
  ComboSetSelection(combo, s, found);
  return found;
}

}  // namespace

// The return value says whether msg was an item message, not whether it succeeded: a failure
// returns true with CB_ERR in *result. For other messages *result is left untouched.
bool ComboItemMessage(HWND combo, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT& r = *result;
  const bool sorted = (StyleOf(combo) & CBS_SORT) != 0;
  switch (msg) {
    case CB_ADDSTRING:
      r = Added(combo, s, s.items.Add(TextArg(lParam), sorted));
      return true;
    case CB_INSERTSTRING:
      // The caller's position is used even with CBS_SORT; only CB_ADDSTRING passes the sort flag
      // on.
      r = Added(combo, s, s.items.Insert(IndexArg(wParam), TextArg(lParam)));
      return true;
    case CB_DELETESTRING:
      r = Delete(combo, s, IndexArg(wParam));
      return true;
    case CB_RESETCONTENT:
      Reset(combo, s);
      r = CB_OKAY;
      return true;
    case CB_GETCOUNT:
      r = s.items.Count();
      return true;
    case CB_GETCURSEL:
      r = s.cursel;
      return true;
    case CB_SETCURSEL:
      r = SetCurSel(combo, s, IndexArg(wParam));
      return true;
    case CB_GETLBTEXT:
      r = GetText(s, IndexArg(wParam), lParam);
      return true;
    case CB_GETLBTEXTLEN:
      r = s.items.Valid(IndexArg(wParam)) ? static_cast<LRESULT>(s.items.At(IndexArg(wParam)).text.size())
                                          : CB_ERR;
      return true;
    case CB_GETITEMDATA:
      r = s.items.Valid(IndexArg(wParam)) ? s.items.At(IndexArg(wParam)).data : CB_ERR;
      return true;
    case CB_SETITEMDATA:
      r = s.items.SetData(IndexArg(wParam), lParam) ? CB_OKAY : CB_ERR;
      return true;
    case CB_FINDSTRING: {
      const int found = s.items.FindPrefix(IndexArg(wParam), TextArg(lParam));
      r = found < 0 ? CB_ERR : found;
      return true;
    }
    case CB_FINDSTRINGEXACT: {
      const int found = s.items.FindExact(IndexArg(wParam), TextArg(lParam));
      r = found < 0 ? CB_ERR : found;
      return true;
    }
    case CB_SELECTSTRING:
      r = SelectString(combo, s, IndexArg(wParam), TextArg(lParam));
      return true;
    default:
      return false;
  }
}

}  // namespace platform::controls

/*
 * Keeps list items in a vector and finds them by text, ignoring letter case. Both public searches
 * pass a matching test to one circular scan, so they share its rules for starting and wrapping.
 * The selection is not stored here: the two free functions tell a caller where its own index ends
 * up after an insertion or a deletion.
 */
#include "controls/item_list.h"

#include <algorithm>

#include "platform/textcase.h"

namespace platform::controls {

int ItemList::Add(std::u16string_view text, bool sorted) {
  auto pos = items_.end();
  if (sorted) {
    // After every item that sorts equal, so equal texts keep their order of arrival.
    pos = std::upper_bound(
        items_.begin(), items_.end(), text,
        [](std::u16string_view t, const ListItem& item) { return CompareNoCase(t, item.text) < 0; });
  }
  pos = items_.insert(pos, ListItem{std::u16string(text), 0});
  return static_cast<int>(pos - items_.begin());
}

int ItemList::Insert(int index, std::u16string_view text) {
  // Every negative index appends, not just -1, and so does an index equal to the count.
  if (index < 0) index = Count();
  if (index > Count()) return kNone;
  items_.insert(items_.begin() + index, ListItem{std::u16string(text), 0});
  return index;
}

int ItemList::Delete(int index) {
  if (!Valid(index)) return kNone;
  items_.erase(items_.begin() + index);
  return Count();
}

bool ItemList::SetData(int index, LONG_PTR data) {
  if (!Valid(index)) return false;
  items_[static_cast<std::size_t>(index)].data = data;
  return true;
}

template <class Match>
int ItemList::FindFrom(int after, Match match) const {
  const int n = Count();
  if (n == 0) return kNone;
  // With 5 items and `after` 3 the scan visits 4, 0, 1, 2, 3, so the item at `after` is tried last
  // and can still match. An `after` past the end starts at item 0.
  const int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (match(items_[static_cast<std::size_t>(i)].text)) return i;
  }
  return kNone;
}

int ItemList::FindPrefix(int after, std::u16string_view prefix) const {
  return FindFrom(after, [prefix](const std::u16string& t) {
    return t.size() >= prefix.size() &&
           CompareNoCase(std::u16string_view(t).substr(0, prefix.size()), prefix) == 0;
  });
}

int ItemList::FindExact(int after, std::u16string_view text) const {
  return FindFrom(after, [text](const std::u16string& t) { return CompareNoCase(t, text) == 0; });
}

int SelectionAfterInsert(int selection, int inserted) {
  // An item inserted at the selected index pushes the selected one down: selection 2, inserted 2
  // gives 3.
  return (selection >= 0 && inserted <= selection) ? selection + 1 : selection;
}

int SelectionAfterDelete(int selection, int deleted) {
  if (selection < 0) return selection;
  if (deleted == selection) return ItemList::kNone;
  return deleted < selection ? selection - 1 : selection;
}

}  // namespace platform::controls

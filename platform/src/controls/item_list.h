// The items of a list box or of a combo box's list: text with a value each,
// optionally kept in sorted order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

struct ListItem {
  std::u16string text;
  LONG_PTR data = 0;
};

class ItemList {
 public:
  static constexpr int kNone = -1;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const ListItem& At(int index) const { return items_[static_cast<std::size_t>(index)]; }

  // Appends, or inserts in order when sorted; returns the new item's index.
  int Add(std::u16string_view text, bool sorted);
  // index -1 appends; returns kNone when index is past the end.
  int Insert(int index, std::u16string_view text);
  // Returns the number of items left, or kNone for a bad index.
  int Delete(int index);
  void Clear() { items_.clear(); }
  bool SetData(int index, LONG_PTR data);

  // Searches start after `after` (-1: from the first item) and wrap around;
  // both ignore letter case. kNone when nothing matches.
  int FindPrefix(int after, std::u16string_view prefix) const;
  int FindExact(int after, std::u16string_view text) const;

 private:
  template <class Match>
  int FindFrom(int after, Match match) const;

  std::vector<ListItem> items_;
};

// Index adjustments of a selection when items come and go.
int SelectionAfterInsert(int selection, int inserted);
int SelectionAfterDelete(int selection, int deleted);

}  // namespace platform::controls

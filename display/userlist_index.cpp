// The user list's index: nick to entries, the entries in item order, and
// binary searches over that order that stand in for the re-sort and the
// linear reads.
#include "display/userlist_index.h"

#include <algorithm>

#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "platform/window.h"

using namespace platform;

namespace {

// The index's slot comes after the list view's own window data.
int g_indexSlot = -1;

}  // namespace

void SetUserListIndexSlot(int offset) {
  g_indexSlot = offset;
}

std::u16string_view BareNick(std::u16string_view nick) {
  if (!nick.empty() && (nick[0] == u'@' || nick[0] == u'+')) nick.remove_prefix(1);
  return nick;
}

std::u16string NickKey(std::u16string_view nick) {
  return ToLower16(BareNick(nick));
}

UserListIndex* IndexOf(HWND list) {
  if (g_indexSlot < 0 || !list) return nullptr;
  return reinterpret_cast<UserListIndex*>(GetWindowLong(list, g_indexSlot));
}

void AttachIndex(HWND list) {
  if (g_indexSlot < 0) return;
  auto index = std::make_unique<UserListIndex>();
  SetWindowLong(list, g_indexSlot, reinterpret_cast<LONG_PTR>(index.get()));
  if (IndexOf(list) == index.get()) index.release();  // owned by the window
}

void DetachIndex(HWND list) {
  std::unique_ptr<UserListIndex> owned(IndexOf(list));
  if (owned) SetWindowLong(list, g_indexSlot, 0);
}

NickEntry* EntryAt(HWND list, int i) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = i;
  if (!ListView_GetItem(list, &item)) return nullptr;
  return reinterpret_cast<NickEntry*>(item.lParam);
}

const std::vector<NickEntry*>& OrderOf(HWND list, UserListIndex& index) {
  const int count = ListView_GetItemCount(list);
  if (static_cast<int>(index.order.size()) != count) {
    index.order.clear();
    for (int i = 0; i < count; ++i) index.order.push_back(EntryAt(list, i));
  }
  return index.order;
}

void NoteInserted(HWND list, UserListIndex& index, int i, NickEntry* entry) {
  auto& order = index.order;
  const bool inStep = static_cast<int>(order.size()) + 1 == ListView_GetItemCount(list);
  if (inStep && i >= 0 && i <= static_cast<int>(order.size())) {
    order.insert(order.begin() + i, entry);
  } else {
    order.clear();
  }
}

void NoteDeleted(HWND list, UserListIndex& index, int i) {
  auto& order = index.order;
  const bool inStep = static_cast<int>(order.size()) == ListView_GetItemCount(list) + 1;
  if (inStep && i >= 0 && i < static_cast<int>(order.size())) {
    order.erase(order.begin() + i);
  } else {
    order.clear();
  }
}

int SortedInsertPlace(HWND list, const NickEntry& entry) {
  UserListIndex* index = IndexOf(list);
  if (!index) return ListView_GetItemCount(list);
  const auto& order = OrderOf(list, *index);
  const auto place = std::partition_point(order.begin(), order.end(), [&](const NickEntry* other) {
    return !other || PorownajNicki(*other, entry) <= 0;
  });
  return static_cast<int>(place - order.begin());
}

int IndexOfEntry(HWND list, const NickEntry* entry) {
  UserListIndex* index = IndexOf(list);
  if (!entry || !index) return -1;
  const auto& order = OrderOf(list, *index);
  // The first item not sorting before the entry, then along its equals.
  auto it = std::partition_point(order.begin(), order.end(), [&](const NickEntry* other) {
    return other && PorownajNicki(*other, *entry) < 0;
  });
  for (; it != order.end(); ++it) {
    if (*it == entry) return static_cast<int>(it - order.begin());
    if (!*it || PorownajNicki(**it, *entry) != 0) break;
  }
  // Not where the order says: someone changed a key without re-sorting.
  LVFINDINFO find;
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(entry);
  return ListView_FindItem(list, -1, &find);
}

// The user list's index: nick to entries, and binary searches over the
// sorted items that stand in for the re-sort and the linear reads.
#include "display/userlist_index.h"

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

int SortedInsertPlace(HWND list, const NickEntry& entry) {
  int lo = 0;
  int hi = ListView_GetItemCount(list);
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const NickEntry* other = EntryAt(list, mid);
    if (other && PorownajNicki(*other, entry) <= 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

int IndexOfEntry(HWND list, const NickEntry* entry) {
  if (!entry) return -1;
  // The first item not sorting before the entry, then along its equals.
  int lo = 0;
  int hi = ListView_GetItemCount(list);
  const int count = hi;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const NickEntry* other = EntryAt(list, mid);
    if (other && PorownajNicki(*other, *entry) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (int i = lo; i < count; ++i) {
    const NickEntry* other = EntryAt(list, i);
    if (other == entry) return i;
    if (!other || PorownajNicki(*other, *entry) != 0) break;
  }
  // Not where the order says: someone changed a key without re-sorting.
  LVFINDINFO find;
  find.flags = LVFI_PARAM;
  find.lParam = reinterpret_cast<LPARAM>(entry);
  return ListView_FindItem(list, -1, &find);
}

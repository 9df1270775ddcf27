// Keeping a channel's user list: add, find, rename, remove. Items stay in
// the order a stable re-sort by PorownajNicki gives; an item is put at its
// place by binary search instead, and nicks are found through the index.
#include <algorithm>
#include <memory>
#include <string>

#include "display/tabs.h"
#include "display/userlist.h"
#include "display/userlist_index.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

// Keeps three things in step for a channel: the list view's items, the index's record of their
// order, and the NickEntry objects the index owns under nick keys. An item's lParam points at its
// entry, so removal deletes the item first and frees the entry afterwards. Adding builds an entry
// and inserts it at its sorted place; renaming files the entry under its new key and lets
// PrzestawNaLiscie move the item. The binary search relies on that order, so insertions and
// deletions are noted in the index as soon as they succeed.
constexpr int kItemTextMax = 250;

// A leading mark is replaced by a digit in the sort key, which puts @ before +: "@Ola" gets mode 2
// and key "0Ola", "+Ola" gets mode 1 and key "1Ola". "Ola" is its own key and leaves the mode as
// NickEntry sets it.
std::unique_ptr<NickEntry> MakeEntry(std::u16string_view nick) {
  auto entry = std::make_unique<NickEntry>();
  if (!nick.empty() && nick[0] == u'+') {
    entry->mode = 1;
    entry->sortKey = u"1" + std::u16string(nick.substr(1));
  } else if (!nick.empty() && nick[0] == u'@') {
    entry->mode = 2;
    entry->sortKey = u"0" + std::u16string(nick.substr(1));
  } else {
    entry->sortKey = std::u16string(nick);
  }
  return entry;
}

// Returns at most 250 characters, as the extra place is for the terminating zero. The zeroed
// buffer makes the result empty when nothing is written to it.
std::u16string ItemText(HWND list, int i) {
  char16_t buffer[kItemTextMax + 1] = {};
  ListView_GetItemText(list, i, 0, buffer, kItemTextMax + 1);
  return buffer;
}

// Takes the entry out of the index; the caller owns it then.
std::unique_ptr<NickEntry> TakeEntry(UserListIndex& index, const std::u16string& key,
                                     const NickEntry* entry) {
  auto slot = index.byNick.find(key);
  if (slot == index.byNick.end()) return nullptr;
  auto& entries = slot->second;
  // Several entries can share one key, so the pointer decides which is meant.
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
  if (it == entries.end()) return nullptr;
  std::unique_ptr<NickEntry> taken = std::move(*it);
  entries.erase(it);
  // A key goes with its last entry, so no empty vector is left under it.
  if (entries.empty()) index.byNick.erase(slot);
  return taken;
}

// The first place among the others (the items without item `skip`) whose
// entry sorts after (orEqual: not before) the given one.
int BoundBeside(const std::vector<NickEntry*>& order, int skip, const NickEntry& entry, bool orEqual) {
  int lo = 0;
  int hi = static_cast<int>(order.size()) - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    // Steps over the skipped item: with five items and skip 2, place 2 among the others is
    // order[3].
    const NickEntry* other = order[static_cast<std::size_t>(mid < skip ? mid : mid + 1)];
    // A null entry counts as sorting first, as in the LPARAM comparison below.
    const int sign = other ? PorownajNicki(*other, entry) : -1;
    if (sign < 0 || (sign == 0 && !orEqual)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

int PorownajNicki(const NickEntry& a, const NickEntry& b) {
  return CompareNoCase(a.sortKey, b.sortKey);
}

int PorownajNicki(LPARAM a, LPARAM b, LPARAM) {
  const auto* left = reinterpret_cast<const NickEntry*>(a);
  const auto* right = reinterpret_cast<const NickEntry*>(b);
  // One null gives -1 or 1, with the null first; two nulls are equal.
  if (!left || !right) return (left != nullptr) - (right != nullptr);
  return PorownajNicki(*left, *right);
}

int znajdz_na_liscie(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  if (BareNick(nick).empty()) return -1;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  if (!index) return -1;
  auto slot = index->byNick.find(NickKey(nick));
  if (slot == index->byNick.end()) return -1;
  int first = -1;
  for (const auto& entry : slot->second) {
    const int i = IndexOfEntry(list, entry.get());
    // When entries share the key, the topmost item wins, whatever order they were filed in.
    if (i >= 0 && (first < 0 || i < first)) first = i;
  }
  return first;
}

// Does not look for duplicates; DodajNowyDoListy does that before it calls. The result tells
// whether the channel has a list with an index, not whether the item went in.
int DodajDoListyOpt(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  if (!index) return 0;
  std::unique_ptr<NickEntry> entry = MakeEntry(nick);
  std::u16string text(nick);
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = SortedInsertPlace(list, *entry);
  item.pszText = text.data();
  item.lParam = reinterpret_cast<LPARAM>(entry.get());
  const int at = ListView_InsertItem(list, &item);
  if (at < 0) {
    LogError(u"ListView_InsertItem", u"DodajDoListyOpt");
    return 1;
  }
  // Takes the place the list view reports, and has to run before the move below empties the
  // pointer.
  NoteInserted(list, *index, at, entry.get());
  index->byNick[NickKey(nick)].push_back(std::move(entry));
  return 1;
}

int DodajNowyDoListy(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  if (znajdz_na_liscie(hwndTab, channel, nick) >= 0) return 0;
  return DodajDoListyOpt(hwndTab, channel, nick);  // 0 when the channel has no list
}

int PrzestawNaLiscie(HWND list, int i) {
  UserListIndex* index = IndexOf(list);
  if (!index) return i;
  const auto& order = OrderOf(list, *index);
  if (i < 0 || i >= static_cast<int>(order.size()) || !order[static_cast<std::size_t>(i)]) return i;
  NickEntry* entry = order[static_cast<std::size_t>(i)];
  // A stable sort keeps the item after the equal ones that stood before it.
  const int lo = BoundBeside(order, i, *entry, true);
  const int hi = BoundBeside(order, i, *entry, false);
  // Moves no further than needed. If the bounds are 3 and 5, an item at 1 goes to 3, before its
  // equals, one at 7 goes to 5, after them, and one at 4 stays.
  const int place = std::clamp(i, lo, hi);
  if (place == i) return i;
  // Selection, focus and text are read now because they vanish with the item.
  LVITEM item;
  item.mask = LVIF_STATE;
  item.iItem = i;
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ListView_GetItem(list, &item);
  std::u16string text = ItemText(list, i);
  if (!ListView_DeleteItem(list, i)) {
    LogError(u"ListView_DeleteItem", u"PrzestawNaLiscie");
    return i;
  }
  NoteDeleted(list, *index, i);
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  // The bounds were counted without this item, so the place is right only once it has been
  // deleted.
  item.iItem = place;
  item.pszText = text.data();
  item.lParam = reinterpret_cast<LPARAM>(entry);
  const int now = ListView_InsertItem(list, &item);
  if (now < 0) {
    LogError(u"ListView_InsertItem", u"PrzestawNaLiscie");
  } else {
    NoteInserted(list, *index, now, entry);
  }
  return now;
}

int ZmienNickNaLiscie(HWND hwndTab, std::u16string_view channel, std::u16string_view oldNick,
                      std::u16string_view newNick) {
  const int i = znajdz_na_liscie(hwndTab, channel, oldNick);
  if (i < 0) return 0;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  NickEntry* entry = EntryAt(list, i);
  if (!index || !entry) return 0;
  std::u16string text = ItemText(list, i);
  std::unique_ptr<NickEntry> owned = TakeEntry(*index, NickKey(oldNick), entry);
  const bool marked = !text.empty() && (text[0] == u'@' || text[0] == u'+');
  if (marked) {
    text = text.substr(0, 1) + std::u16string(newNick);
    // The key's first character stands for the mark and is kept: "@Ola" renamed to "Ela" shows
    // "@Ela" and sorts by "0Ela".
    entry->sortKey = entry->sortKey.substr(0, 1) + std::u16string(newNick);
  } else {
    text = std::u16string(newNick);
    entry->sortKey = std::u16string(newNick);
  }
  if (owned) index->byNick[NickKey(text)].push_back(std::move(owned));
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = i;
  item.pszText = text.data();
  item.lParam = reinterpret_cast<LPARAM>(entry);
  if (!ListView_SetItem(list, &item)) LogError(u"ListView_SetItem", u"ZmienNickNaLiscie");
  // The new key may no longer fit between its neighbours, and later searches need a sorted list.
  PrzestawNaLiscie(list, i);
  return 1;
}

int usun_z_listy(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  const int i = znajdz_na_liscie(hwndTab, channel, nick);
  if (i < 0) return 0;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  // Fetched before the deletion, after which i would mean another item.
  NickEntry* entry = EntryAt(list, i);
  if (!ListView_DeleteItem(list, i)) {
    // The item is still there and points at its entry, so the entry is kept.
    LogError(u"ListView_DeleteItem", u"usun_z_listy");
    return 1;
  }
  if (index) {
    NoteDeleted(list, *index, i);
    TakeEntry(*index, NickKey(nick), entry);  // freed here
  }
  return 1;
}

// A channel's user list: creating it, its sort order, the operations the
// inbound handlers keep it with (add, find, rename, remove), and the index it
// keeps beside its list view. Items stay in the order a stable re-sort by
// PorownajNicki gives; an item is put at its place by binary search instead,
// and nicks are found through the index. Drawing is in userlist_draw.cpp.
#include "display/userlist.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/tabs.h"
#include "display/userlist_index.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "platform/window.h"

using namespace platform;

// --- Creating the list at the tab control's right edge ---

namespace {

// The function name that the creation helpers pass to the log.
constexpr char16_t kCreateCaller[] = u"tworz_userliste";
// Position and height used when the tab control's size cannot be read, so a list is created even
// then.
constexpr int kFallbackX = 200;
constexpr int kFallbackHeight = 270;

void AddTheColumn(HWND list) {
  LVCOLUMN column;
  // No column attribute is set, but the column itself is needed: a list view in report mode shows
  // no items without one.
  column.mask = 0;
  if (ListView_InsertColumn(list, 0, &column) < 0) LogError(u"ListView_InsertColumn", kCreateCaller);
  RECT rc;
  if (!GetClientRect(list, &rc)) {
    LogError(u"GetClientRect2", kCreateCaller);
    return;
  }
  // The single column is made as wide as the client area, so an item's rectangle spans the list.
  if (!ListView_SetColumnWidth(list, 0, rc.right)) LogError(u"ListView_SetColumnWidth", kCreateCaller);
}

}  // namespace

// Places the list below the tab strip, flush with the right and bottom edges of the tab control.
// In a client area 240 wide, x is 240 - 60 = 180. Returns null only when the window cannot be
// created; later failures are logged and the list is still returned.
HWND tworz_userliste(HWND hwndTab) {
  int x = kFallbackX;
  int height = kFallbackHeight;
  RECT rc;
  if (GetClientRect(hwndTab, &rc)) {
    x = rc.right - kUserListWidth;
    height = rc.bottom - kTabStripHeight;
  } else {
    LogError(u"GetClientRect", kCreateCaller);
  }
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER;
  HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, kUserListClass, u"lista", kStyle, x, kTabStripHeight,
                             kUserListWidth, height, hwndTab, nullptr, App().instance, nullptr);
  if (!list) {
    LogError(u"CreateWindowEx", kCreateCaller);
    return nullptr;
  }
  if (!ListView_SetTextBkColor(list, CLR_NONE)) LogError(u"ListView_SetTextBkColor", kCreateCaller);
  AddTheColumn(list);
  return list;
}

// --- The sort order ---

int PorownajNicki(const NickEntry& a, const NickEntry& b) {
  // The status is part of the key, so comparing keys orders by status and nick in one step: "0Zoe"
  // comes before "1Adam".
  return CompareNoCase(a.sortKey, b.sortKey);
}

// A null entry sorts before a real one and two nulls are equal, which keeps the order consistent
// for items without a record.
int PorownajNicki(LPARAM a, LPARAM b, LPARAM) {
  const auto* left = reinterpret_cast<const NickEntry*>(a);
  const auto* right = reinterpret_cast<const NickEntry*>(b);
  if (!left || !right) return (left != nullptr) - (right != nullptr);
  return PorownajNicki(*left, *right);
}

// --- Finding, adding, renaming and removing nicks ---

namespace {

// Longest item text read back, in characters; buffers add one for the terminating null.
constexpr int kItemTextMax = 250;

// With multi-prefix a NAMES entry carries every mark ("@+nick"): the entry
// keeps each bit and sorts, like its item's text, by the highest.
std::unique_ptr<NickEntry> MakeEntry(std::u16string_view nick) {
  auto entry = std::make_unique<NickEntry>();
  const std::u16string_view bare = BareNick(nick);
  for (char16_t mark : nick.substr(0, nick.size() - bare.size()))
    entry->mode |= mark == u'@' ? kOperatorBit : kVoiceBit;
  if (entry->mode & kOperatorBit) {
    entry->sortKey = u"0" + std::u16string(bare);
  } else if (entry->mode & kVoiceBit) {
    entry->sortKey = u"1" + std::u16string(bare);
  } else {
    entry->sortKey = std::u16string(bare);
  }
  return entry;
}

// The item's text: the nick behind its highest mark.
std::u16string ShownNick(std::u16string_view nick) {
  const std::u16string_view bare = BareNick(nick);
  const std::u16string_view marks = nick.substr(0, nick.size() - bare.size());
  if (marks.find(u'@') != std::u16string_view::npos) return u"@" + std::u16string(bare);
  if (!marks.empty()) return u"+" + std::u16string(bare);
  return std::u16string(bare);
}

std::u16string ItemText(HWND list, int i) {
  char16_t buffer[kItemTextMax + 1] = {};
  ListView_GetItemText(list, i, 0, buffer, kItemTextMax + 1);
  return buffer;
}

// Takes the entry out of the index; the caller owns it then.
std::unique_ptr<NickEntry> TakeEntry(UserListIndex& index, const std::u16string& key,
                                     const NickEntry* entry) {
  // Several entries can share a key, so the right one is picked by address, not by nick.
  auto slot = index.byNick.find(key);
  if (slot == index.byNick.end()) return nullptr;
  auto& entries = slot->second;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
  if (it == entries.end()) return nullptr;
  std::unique_ptr<NickEntry> taken = std::move(*it);
  entries.erase(it);
  // A key is dropped with its last entry, so a key left in the map has at least one.
  if (entries.empty()) index.byNick.erase(slot);
  return taken;
}

// The first place among the others (the items without item `skip`) whose
// entry sorts after (orEqual: not before) the given one.
int BoundBeside(const std::vector<NickEntry*>& order, int skip, const NickEntry& entry, bool orEqual) {
  // Positions here count the list as if item `skip` were already gone, which makes the result
  // directly usable as the insert index after the deletion. The others must be in sorted order;
  // only the skipped item may be out of place.
  int lo = 0;
  int hi = static_cast<int>(order.size()) - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    // From `skip` onwards the index shifts by one. With skip 0, position 0 reads order[1]. A null
    // entry counts as sorting before, as in the sort callback.
    const NickEntry* other = order[static_cast<std::size_t>(mid < skip ? mid : mid + 1)];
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

// Looks the nick up by its folded key, then asks IndexOfEntry where each matching entry stands.
// Duplicates give the lowest item index. An empty nick or a bare mark gives -1 at once.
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
    if (i >= 0 && (first < 0 || i < first)) first = i;
  }
  return first;
}

int DodajDoListyOpt(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  if (!index) return 0;
  std::unique_ptr<NickEntry> entry = MakeEntry(nick);
  std::u16string text = ShownNick(nick);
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
  NoteInserted(list, *index, at, entry.get());
  index->byNick[NickKey(nick)].push_back(std::move(entry));
  return 1;
}

int DodajNowyDoListy(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  // The lookup ignores the mark, so "@Ann" is not added beside a listed "ann", and the listed item
  // keeps its mark.
  if (znajdz_na_liscie(hwndTab, channel, nick) >= 0) return 0;
  return DodajDoListyOpt(hwndTab, channel, nick);  // 0 when the channel has no list
}

namespace {

// Inserts the nicks where DodajDoListyOpt for each in turn would put them:
// each item straight at its final place, the kept order rebuilt once.
void InsertBatch(HWND list, UserListIndex& index, std::span<const std::u16string_view> nicks) {
  // Taken out while the items go in: an insert's notification that reads
  // the order finds it out of step and reads the items instead.
  OrderOf(list, index);
  const std::vector<NickEntry*> before = std::move(index.order);
  index.order.clear();
  struct Pending {
    std::size_t arrival;
    std::size_t place;  // among the items before the batch, as a sorted insert finds it
  };
  std::vector<std::unique_ptr<NickEntry>> entries;
  std::vector<Pending> pending;
  entries.reserve(nicks.size());
  pending.reserve(nicks.size());
  for (std::size_t i = 0; i < nicks.size(); ++i) {
    entries.push_back(MakeEntry(nicks[i]));
    const NickEntry& entry = *entries.back();
    const auto place = std::partition_point(before.begin(), before.end(), [&](const NickEntry* other) {
      return !other || PorownajNicki(*other, entry) <= 0;
    });
    pending.push_back({i, static_cast<std::size_t>(place - before.begin())});
  }
  // Nicks of one place go in key order, equal keys in their arrival order:
  // what inserting them one by one gives.
  std::stable_sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
    if (a.place != b.place) return a.place < b.place;
    return PorownajNicki(*entries[a.arrival], *entries[b.arrival]) < 0;
  });
  // The items go in from the first place on, the order built beside them.
  std::vector<NickEntry*> order;
  order.reserve(before.size() + pending.size());
  std::size_t from = 0;  // the first item before the batch not in the order yet
  bool inStep = true;
  for (const Pending& p : pending) {
    order.insert(order.end(), before.begin() + static_cast<std::ptrdiff_t>(from),
                 before.begin() + static_cast<std::ptrdiff_t>(p.place));
    from = p.place;
    NickEntry* entry = entries[p.arrival].get();
    std::u16string text = ShownNick(nicks[p.arrival]);
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(order.size());
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(entry);
    const int at = ListView_InsertItem(list, &item);
    if (at < 0) {
      LogError(u"ListView_InsertItem", u"DodajDoListyWiele");
      entries[p.arrival].reset();  // never listed: freed here
      continue;
    }
    inStep = inStep && at == item.iItem;
    order.push_back(entry);
  }
  order.insert(order.end(), before.begin() + static_cast<std::ptrdiff_t>(from), before.end());
  for (std::size_t i = 0; i < nicks.size(); ++i) {
    if (entries[i]) index.byNick[NickKey(nicks[i])].push_back(std::move(entries[i]));
  }
  const bool sameCount = static_cast<int>(order.size()) == ListView_GetItemCount(list);
  index.order = inStep && sameCount ? std::move(order) : std::vector<NickEntry*>{};
}

}  // namespace

int DodajDoListyWiele(HWND hwndTab, std::u16string_view channel, std::span<const std::u16string_view> nicks,
                      std::u16string_view ifNew) {
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  if (!index) return 0;
  const int count = ListView_GetItemCount(list);
  if (!nicks.empty()) InsertBatch(list, *index, nicks);
  if (!ifNew.empty()) DodajNowyDoListy(hwndTab, channel, ifNew);
  return ListView_GetItemCount(list) - count;
}

// Moves one item by deleting and reinserting it, while byNick keeps owning the entry throughout.
// If the keys are a, c, d and the first becomes e, both bounds among c, d are 2, so the item goes
// from 0 to 2. A negative result means the reinsertion failed.
int PrzestawNaLiscie(HWND list, int i) {
  UserListIndex* index = IndexOf(list);
  if (!index) return i;
  const auto& order = OrderOf(list, *index);
  if (i < 0 || i >= static_cast<int>(order.size()) || !order[static_cast<std::size_t>(i)]) return i;
  NickEntry* entry = order[static_cast<std::size_t>(i)];
  // A stable sort keeps the item after the equal ones that stood before it.
  const int lo = BoundBeside(order, i, *entry, true);
  const int hi = BoundBeside(order, i, *entry, false);
  // The bounds enclose the places beside equal keys. An item already within them stays put, and
  // one outside moves to the nearer end.
  const int place = std::clamp(i, lo, hi);
  if (place == i) return i;
  // Selection and focus are read before the deletion, because the reinserted item would otherwise
  // lose them.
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

// Changes the item in place and then moves it. Renaming Ann to Bob turns text "@Ann" into "@Bob"
// and key "0Ann" into "0Bob", and refiles the entry from "ann" to "bob". The mark comes from the
// listed text, so newNick is expected without one.
int ZmienNickNaLiscie(HWND hwndTab, std::u16string_view channel, std::u16string_view oldNick,
                      std::u16string_view newNick) {
  const int i = znajdz_na_liscie(hwndTab, channel, oldNick);
  if (i < 0) return 0;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  NickEntry* entry = EntryAt(list, i);
  if (!index || !entry) return 0;
  std::u16string text = ItemText(list, i);
  // Taken out under the old key, since that key no longer leads to the entry once it is refiled.
  // `owned` keeps the entry alive meanwhile.
  std::unique_ptr<NickEntry> owned = TakeEntry(*index, NickKey(oldNick), entry);
  const bool marked = !text.empty() && (text[0] == u'@' || text[0] == u'+');
  if (marked) {
    text = text.substr(0, 1) + std::u16string(newNick);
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
  // Setting an item's text does not move it, so the changed key needs this step to restore the
  // order the binary searches rely on.
  PrzestawNaLiscie(list, i);
  return 1;
}

int ZmienNieobecnosc(HWND hwndTab, std::u16string_view channel, std::u16string_view nick, bool away) {
  const int i = znajdz_na_liscie(hwndTab, channel, nick);
  if (i < 0) return 0;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  NickEntry* entry = EntryAt(list, i);
  if (!entry) return 0;
  if (entry->away == away) return 1;
  entry->away = away;
  if (!ListView_RedrawItems(list, i, i)) LogError(u"ListView_RedrawItems", u"ZmienNieobecnosc");
  return 1;
}

int OproznijListe(HWND hwndTab, std::u16string_view channel) {
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  if (!index) return 0;
  if (!ListView_DeleteAllItems(list)) {
    LogError(u"ListView_DeleteAllItems", u"OproznijListe");
    return 0;
  }
  // The items are gone: their entries go with the index's copy of them.
  index->order.clear();
  index->byNick.clear();
  return 1;
}

int usun_z_listy(HWND hwndTab, std::u16string_view channel, std::u16string_view nick) {
  const int i = znajdz_na_liscie(hwndTab, channel, nick);
  if (i < 0) return 0;
  HWND list = pobierz_hwndlisty(hwndTab, channel);
  UserListIndex* index = IndexOf(list);
  // The pointer must be read before the deletion, because afterwards index i belongs to the next
  // item.
  NickEntry* entry = EntryAt(list, i);
  if (!ListView_DeleteItem(list, i)) {
    LogError(u"ListView_DeleteItem", u"usun_z_listy");
    return 1;
  }
  if (index) {
    // The order copy drops its raw pointer before the entry is freed.
    NoteDeleted(list, *index, i);
    TakeEntry(*index, NickKey(nick), entry);  // freed here
  }
  return 1;
}

// --- The index beside the list view ---
// Nick to entries, the entries in item order, and binary searches over that
// order that stand in for the re-sort and the linear reads.

namespace {

// The index's slot comes after the list view's own window data.
int g_indexSlot = -1;

}  // namespace

// Until an offset is set the slot is -1, and IndexOf then answers null for any list.
void SetUserListIndexSlot(int offset) {
  g_indexSlot = offset;
}

std::u16string_view BareNick(std::u16string_view nick) {
  while (!nick.empty() && (nick[0] == u'@' || nick[0] == u'+')) nick.remove_prefix(1);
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
  // Ownership is given up only if the slot reads back the same pointer; otherwise the local
  // pointer frees the index on return.
  if (IndexOf(list) == index.get()) index.release();  // owned by the window
}

void DetachIndex(HWND list) {
  // The slot is cleared first and the index freed at the end of the function. Its entries go with
  // it, so item parameters must not be followed after this call.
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

// Only the lengths are compared. An insert paired with a delete would go unnoticed, so each must
// be reported through NoteInserted or NoteDeleted.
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
  // Must run after the list view's insert: the copy is in step if it is exactly one shorter than
  // the new item count. An index equal to its size appends.
  const bool inStep = static_cast<int>(order.size()) + 1 == ListView_GetItemCount(list);
  if (inStep && i >= 0 && i <= static_cast<int>(order.size())) {
    order.insert(order.begin() + i, entry);
  } else {
    order.clear();
  }
}

void NoteDeleted(HWND list, UserListIndex& index, int i) {
  auto& order = index.order;
  // Must run after the list view's delete, when a copy in step is one longer than the item count.
  const bool inStep = static_cast<int>(order.size()) == ListView_GetItemCount(list) + 1;
  if (inStep && i >= 0 && i < static_cast<int>(order.size())) {
    order.erase(order.begin() + i);
  } else {
    order.clear();
  }
}

// With keys a, b, b, c a new b gets place 3, after its equals. Without an index the answer is the
// item count, which appends.
int SortedInsertPlace(HWND list, const NickEntry& entry) {
  UserListIndex* index = IndexOf(list);
  if (!index) return ListView_GetItemCount(list);
  const auto& order = OrderOf(list, *index);
  const auto place = std::partition_point(order.begin(), order.end(), [&](const NickEntry* other) {
    return !other || PorownajNicki(*other, entry) <= 0;
  });
  return static_cast<int>(place - order.begin());
}

// Binary search finds the first equal key, and a short walk then compares addresses, since equal
// keys may belong to different entries. A null record ends the walk and leaves the answer to the
// search by parameter.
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

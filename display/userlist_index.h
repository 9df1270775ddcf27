// What a user list keeps beside its list view: the entries it owns and an
// index from nick (letter case folded, mark dropped) to those entries, so
// that finding a nick never reads the items' texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "display/userlist.h"
#include "platform/types.h"

// The index of one list, owned by the list's window.
struct UserListIndex {
  // Usually one entry per nick; a nick added twice keeps both.
  std::unordered_map<std::u16string, std::vector<std::unique_ptr<NickEntry>>> byNick;
  // The entries in the list view's item order, so that the binary searches
  // of a sorted insert read a vector, not the items one request at a time.
  // Every insert and delete here keeps it in step; see OrderOf.
  std::vector<NickEntry*> order;
};

// The nick without a leading "@" or "+".
std::u16string_view BareNick(std::u16string_view nick);
// The index's key of a nick: bare and case-folded.
std::u16string NickKey(std::u16string_view nick);

// The byte offset of the index's window slot, set when the class is registered.
void SetUserListIndexSlot(int offset);
// Every "zorby_lb" window has an index from its creation to its destruction.
// The list's index; null for no list, or before the class is registered.
UserListIndex* IndexOf(platform::HWND list);
// Gives a newly created list its empty index.
void AttachIndex(platform::HWND list);
// Frees the index, and with it the entries, of a list being destroyed.
void DetachIndex(platform::HWND list);

// The entries in item order: the kept copy, read again from the items when
// its length and the item count differ.
const std::vector<NickEntry*>& OrderOf(platform::HWND list, UserListIndex& index);
// The copy follows an item inserted at i, or deleted at i; when it was not in
// step it is dropped, to be read again.
void NoteInserted(platform::HWND list, UserListIndex& index, int i, NickEntry* entry);
void NoteDeleted(platform::HWND list, UserListIndex& index, int i);

// The entry of item i (its parameter), null when it cannot be read.
NickEntry* EntryAt(platform::HWND list, int i);
// Where an entry of that key goes: after every item that sorts before or
// equal to it, as appending and a stable re-sort would place it.
int SortedInsertPlace(platform::HWND list, const NickEntry& entry);
// The item that holds this entry, -1 when none does.
int IndexOfEntry(platform::HWND list, const NickEntry* entry);

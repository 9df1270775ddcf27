// Favourite sentences: "favorites.txt" in the installation folder and the
// items of the Favorites drop-down, which is the list kept in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// The drop-down: "Add", "Remove", a separator, then one item per sentence.
inline constexpr int kFavoritesSubMenu = 2;
inline constexpr int kFirstFavouritePosition = 3;
inline constexpr int IDM_FAV_FIRST = 40200;  // + the sentence's index
inline constexpr int IDM_FAV_LAST = 40297;   // identifiers reserved for sentences
inline constexpr int IDM_FAV_ADD = 40298;
inline constexpr int IDM_FAV_REMOVE = 40299;
// Sentences read from the file, and the most the drop-down holds.
inline constexpr int kFavouriteMax = 64;
// Characters of one sentence; what is longer is cut.
inline constexpr std::size_t kFavouriteChars = 64;

// The sentences of the file's bytes: each line ended by CR LF (a last line
// without one is not taken), at most kFavouriteMax, each cut to
// kFavouriteChars characters. Bytes that are not UTF-8 read as CP1252.
std::vector<std::u16string> FavParse(std::string_view bytes);

// One item's whole text, by position or by identifier; none when the item
// cannot be read.
std::optional<std::u16string> FavItemText(platform::HMENU subMenu, platform::UINT item, bool byPosition);

// FavWczytaj (load): reads "favorites.txt" (creating it empty when absent)
// into the Favorites drop-down of the menu bar's menu; returns the count.
int FavWczytaj(platform::HMENU menu);
// FavAdd: the sentence appended with identifier IDM_FAV_FIRST + count;
// returns the new count. A full drop-down (kFavouriteMax) takes no more and
// has "Add" greyed, so that every sentence added is loaded again next time.
int FavAdd(platform::HMENU menu, std::u16string_view text, int count);
// FavDel (delete): the sentence at index removed, those after it renumbered
// so that each keeps IDM_FAV_FIRST + its index; returns the new count.
int FavDel(platform::HMENU menu, int index, int count);
// FavZapisz (save): "favorites.txt" replaced atomically by the first count
// sentences, each followed by CR LF. False when the old file was kept.
bool FavZapisz(platform::HMENU menu, int count);
// Fav2Listbox: the pick-from-list prompt made the removal list: its caption,
// its label and one entry per sentence of the drop-down (the list that the
// chosen index is removed from). Returns the number of entries.
int Fav2Listbox(platform::HWND dialog, platform::HMENU menu, int count);

// "favorites.txt" and the Favorites drop-down.
#include "storage/favourites.h"

#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "storage/config.h"
#include "storage/file_text.h"

using namespace platform;

namespace {

// Far more than 64 sentences need; a larger file is read up to here.
constexpr std::size_t kFileLimit = 1024 * 1024;
constexpr std::string_view kLineEnd = "\r\n";

std::u16string FilePath() {
  return RegCzytajInstallDir() + u"favorites.txt";
}

HMENU SubMenu(HMENU menu) {
  return GetSubMenu(menu, kFavoritesSubMenu);
}

// One item is one line of the file: a line break inside would split it.
std::u16string OneLine(std::u16string_view text) {
  // A NUL ends a menu item's text, so what follows it is dropped; without one, find returns npos
  // and substr keeps everything.
  std::u16string out(text.substr(0, text.find(u'\0')));
  for (char16_t& c : out) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return out;
}

// The cut falls between characters, never inside a surrogate pair.
void CutToLimit(std::u16string& text) {
  if (text.size() <= kFavouriteChars) return;
  std::size_t keep = kFavouriteChars;
  // With 65 units or more and a high surrogate at index 63, its low half would sit at 64 and be
  // cut off, so only 63 units are kept.
  if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
  text.resize(keep);
}

std::u16string Sentence(std::string_view line) {
  // The text ends at a NUL, as it does in the menu item.
  std::u16string text = OneLine(FromUtf8(line.substr(0, line.find('\0'))));
  CutToLimit(text);
  return text;
}

// Sets the state both ways: at 64 sentences "Add" is greyed, and when FavDel brings the count to
// 63 it is enabled again.
void GreyAddWhenFull(HMENU subMenu, int count) {
  EnableMenuItem(subMenu, IDM_FAV_ADD, MF_BYCOMMAND | (count >= kFavouriteMax ? MF_GRAYED : MF_ENABLED));
}

UINT Position(int index) {
  return static_cast<UINT>(kFirstFavouritePosition + index);
}

}  // namespace

// A lone CR or LF does not end a line: the bytes "a\nb\r\nc" give the single sentence "a b", since
// no CR LF follows the c.
std::vector<std::u16string> FavParse(std::string_view bytes) {
  std::vector<std::u16string> out;
  std::size_t from = 0;
  while (out.size() < static_cast<std::size_t>(kFavouriteMax)) {
    const std::size_t end = bytes.find(kLineEnd, from);
    if (end == std::string_view::npos) break;
    out.push_back(Sentence(bytes.substr(from, end - from)));
    from = end + kLineEnd.size();
  }
  return out;
}

// Asks twice: the first call yields the length, the second fills a buffer that has one unit more
// for the terminator. The final resize drops that terminator, so the text holds only the item's
// characters.
std::optional<std::u16string> FavItemText(HMENU subMenu, UINT item, bool byPosition) {
  MENUITEMINFO info;
  info.fMask = MIIM_TYPE;
  if (!GetMenuItemInfo(subMenu, item, byPosition ? TRUE : FALSE, &info)) return std::nullopt;
  std::u16string text(info.cch + 1, u'\0');
  info.dwTypeData = text.data();
  info.cch = static_cast<UINT>(text.size());
  if (!GetMenuItemInfo(subMenu, item, byPosition ? TRUE : FALSE, &info)) return std::nullopt;
  text.resize(info.cch);
  return text;
}

int FavWczytaj(HMENU menu) {
  std::string bytes;
  int count = 0;
  if (ReadWholeFile(FilePath(), OPEN_ALWAYS, 0, kFileLimit, u"FavWczytaj", bytes)) {
    // FavAdd hands back the old count when an append fails, so the next sentence takes that index
    // and the identifiers stay without gaps.
    for (const std::u16string& sentence : FavParse(bytes)) count = FavAdd(menu, sentence, count);
  }
  // Needed for an empty or unreadable file, where no FavAdd has set the state of "Add".
  GreyAddWhenFull(SubMenu(menu), count);
  return count;
}

int FavAdd(HMENU menu, std::u16string_view text, int count) {
  HMENU sub = SubMenu(menu);
  if (count >= kFavouriteMax) return count;
  std::u16string item = OneLine(text);
  CutToLimit(item);
  if (!AppendMenu(sub, MF_STRING, static_cast<UINT_PTR>(IDM_FAV_FIRST + count), item.c_str())) {
    LogError(u"AppendMenu", u"FavAdd");
    return count;
  }
  GreyAddWhenFull(sub, count + 1);
  return count + 1;
}

// With four sentences and index 1, the item at position 4 goes and the two after it move up to
// positions 4 and 5. They still carry 40202 and 40203, so the loop gives them 40201 and 40202.
// Without this the next FavAdd, which uses 40200 + 3, would repeat an identifier.
int FavDel(HMENU menu, int index, int count) {
  HMENU sub = SubMenu(menu);
  if (index < 0 || index >= count) return count;
  if (!DeleteMenu(sub, Position(index), MF_BYPOSITION)) {
    LogError(u"DeleteMenu", u"FavDel");
    return count;
  }
  for (int i = index; i < count - 1; ++i) {
    MENUITEMINFO info;
    info.fMask = MIIM_ID;
    info.wID = static_cast<UINT>(IDM_FAV_FIRST + i);
    if (!SetMenuItemInfo(sub, Position(i), TRUE, &info)) LogError(u"SetMenuItemInfo", u"FavDel");
  }
  GreyAddWhenFull(sub, count - 1);
  return count - 1;
}

bool FavZapisz(HMENU menu, int count) {
  HMENU sub = SubMenu(menu);
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const std::optional<std::u16string> text = FavItemText(sub, Position(i), true);
    if (!text) {
      // A sentence that cannot be read would be lost: the old file stays.
      LogError(u"GetMenuItemInfo", u"FavZapisz");
      return false;
    }
    // Line breaks are turned into spaces here as well, since a CR LF inside an item would be read
    // back as two sentences.
    bytes += ToUtf8(OneLine(*text));
    bytes += kLineEnd;
  }
  if (!ReplaceFileAtomically(FilePath(), bytes)) {
    LogError(u"ReplaceFileAtomically", u"FavZapisz");
    return false;
  }
  return true;
}

int Fav2Listbox(HWND dialog, HMENU menu, int count) {
  if (!SetWindowText(dialog, u"Favorites list")) LogError(u"SetWindowText", u"Fav2Listbox");
  if (!SetDlgItemText(dialog, IDC_PICK_LABEL, u"Select sentence to remove:")) {
    LogError(u"SetDlgItemText", u"Fav2Listbox");
  }
  HMENU sub = SubMenu(menu);
  int lines = 0;
  for (int i = 0; i < count; ++i) {
    // An unreadable item still gets an empty entry, so the entries after it keep the index that
    // FavDel expects.
    const std::u16string text = FavItemText(sub, Position(i), true).value_or(u"");
    // LB_ADDSTRING answers with the new entry's index, or with a negative value on failure.
    if (SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) <
        0) {
      // Entries after a missing one would not match their sentences.
      LogError(u"LB_ADDSTRING", u"Fav2Listbox");
      break;
    }
    ++lines;
  }
  return lines;
}

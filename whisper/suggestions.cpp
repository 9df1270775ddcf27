// The suggestion window "zorby_whisp": opened, refilled and closed from a
// field's notifications, its rows taken from the field's nicks and from
// dict.dat, and its taps on a tick or the cross.
#include "whisper/suggestions.h"

#include <algorithm>
#include <array>

#include "base/app_state.h"
#include "base/class_registration.h"
#include "base/diag_log.h"
#include "base/messages.h"
#include "base/settings_key.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/subclass.h"
#include "platform/window.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

// RegisterWhisperClass fills this in, and whispproc hands its messages on through it, so
// registration must come before the first window is created.
DerivedClass g_whisperClass;

constexpr char16_t kMonitorCaller[] = u"DbMonitorujSlowo";
// Room at the window's right for the tick and cross columns.
constexpr int kImageColumnsRoom = 40;
constexpr int kCreateWidth = 230;
constexpr int kCreateWordWidth = 80;
constexpr int kCreateImageWidth = 20;
constexpr int kRowImageWidth = 18;
constexpr int kImageSize = 16;
constexpr int kImageRoom = 4;
// Where the window goes when the field's rectangle can't be had.
constexpr int kFallbackLeft = 20;

int WindowHeight(int rows) {
  return rows * kWhisperRowHeight + 2;
}

// The close request goes to the field's parent, the window's host.
void RequestClose(HWND parent, HWND field, HWND window) {
  // SendMessage returns after the host has handled the request, so the window may already be gone
  // when this returns.
  SendMessage(parent, UM_CLOSEWHISPER, reinterpret_cast<WPARAM>(field), reinterpret_cast<LPARAM>(window));
}

// The field's text; empty when it has none.
std::u16string FieldText(HWND field) {
  const int length = GetWindowTextLength(field);
  if (length <= 0) return {};
  // The extra room covers the terminator and text that grows between the two calls. The string is
  // then cut to what was really copied.
  std::u16string text(static_cast<std::size_t>(length) + kDictWordRoom, u'\0');
  const int got = GetWindowText(field, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// The word being typed: what follows the last blank (the caret plays no part).
std::u16string_view LastWord(std::u16string_view text) {
  // "hello wo" gives "wo", and text ending in a blank gives an empty word. The result is a view
  // into text, which must outlive it.
  const std::size_t blank = text.rfind(u' ');
  return blank == std::u16string_view::npos ? text : text.substr(blank + 1);
}

bool OffersNicks(const WhisperNicks& nicks) {
  // The source is tested first, so a host without nicks causes no settings read and RowsFor never
  // calls an empty source.
  return nicks && RegCzytajLONG(u"whspnicks") != 0;
}

// The rows for a typed word: the nicks first, then the dictionary's
// completions, maximum in all; a dictionary word a nick row already shows is
// left out. opened is false when dict.dat could not be opened.
struct Rows {
  std::vector<std::u16string> words;
  int nickRows = 0;
  bool opened = true;
};

Rows RowsFor(std::u16string_view typed, int maximum, const WhisperNicks& nicks) {
  Rows rows;
  if (OffersNicks(nicks)) {
    rows.words = nicks(typed, maximum);
    // The source is told the maximum but not relied on to keep to it. The cut keeps room below
    // from going negative.
    if (static_cast<int>(rows.words.size()) > maximum) rows.words.resize(static_cast<std::size_t>(maximum));
    rows.nickRows = static_cast<int>(rows.words.size());
  }
  // With a maximum of 10 and 3 nicks, the dictionary may give 7 words. If 2 of them repeat nicks,
  // 8 rows result, as the lookup isn't run again to fill the gap.
  const int room = maximum - rows.nickRows;
  // When nicks fill the list, dict.dat isn't touched and opened keeps its true.
  if (room <= 0) return rows;
  CompletionList found;
  rows.opened = DbLookup(found, typed, room, kMonitorCaller) != DictLookup::NotOpened;
  for (auto& word : found.words) {
    // The end of the nicks is worked out anew for each word, because push_back can reallocate the
    // vector and invalidate older iterators.
    const auto nickEnd = rows.words.begin() + rows.nickRows;
    if (std::find(rows.words.begin(), nickEnd, word) == nickEnd) rows.words.push_back(std::move(word));
  }
  return rows;
}

// The window's bottom-left corner in its parent's client coordinates.
bool BottomLeft(HWND window, POINT& corner) {
  constexpr char16_t kCaller[] = u"DbWhisperRefresh";
  RECT rc;
  if (!GetWindowRect(window, &rc)) {
    LogError(u"GetWindowRect", kCaller);
    return false;
  }
  corner = POINT{rc.left, rc.bottom};
  if (!ScreenToClient(GetParent(window), &corner)) {
    LogError(u"ScreenToClient", kCaller);
    return false;
  }
  return true;
}

void InsertColumn(HWND window, int index, int width) {
  LVCOLUMN column;
  column.mask = LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = width;
  column.iSubItem = index;
  if (ListView_InsertColumn(window, index, &column) < 0)
    LogError(u"ListView_InsertColumn", u"DbTworzOknoWhisper");
}

bool SetRowImage(HWND window, int row, int column, int image) {
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iSubItem = column;
  item.iImage = image;
  return ListView_SetItem(window, &item) != 0;
}

void AddImage(HIMAGELIST images, int resource, std::u16string_view loadTag, std::u16string_view addTag) {
  constexpr char16_t kCaller[] = u"DbTworzYesNoBMP";
  HBITMAP bitmap = LoadBitmap(App().instance, resource);
  if (!bitmap) {
    LogError(loadTag, kCaller);
    return;
  }
  if (ImageList_Add(images, bitmap, nullptr) < 0) LogError(addTag, kCaller);
  // ImageList_Add copies the bitmap's pixels, so the bitmap itself is released whether or not the
  // add worked.
  DeleteObject(bitmap);
}

std::u16string RowText(HWND window, int row) {
  // The zeroed buffer makes a failed read come back as an empty string, and its size leaves room
  // for the terminator after the longest stored text.
  std::array<char16_t, kWhisperTextMax + 1> buffer{};
  ListView_GetItemText(window, row, kWhisperWordColumn, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

// A tick: the word being typed is replaced by the row's word and a blank,
// or ": " for a nick that starts the line.
void AcceptRow(HWND window, int row) {
  // The row's text, the nick count, the field and the parent are all read before the field is
  // changed, since that change can close this window and take them with it.
  const std::u16string completion = RowText(window, row);
  // Nicks fill the first rows, so an index below their count identifies one: with 2 nicks, rows 0
  // and 1.
  const bool nick = row < WhisperNickRows(window);
  HWND field = reinterpret_cast<HWND>(ListView_GetParam(window));
  HWND parent = GetParent(window);
  if (!field) return;
  const std::u16string text = FieldText(field);
  if (!text.empty()) {
    const std::size_t blank = text.rfind(u' ');
    // With "hi jo" and the nick "john" the field becomes "hi john ". With "jo" alone nothing is
    // kept, and it becomes "john: ".
    const std::u16string kept = blank == std::u16string::npos ? std::u16string() : text.substr(0, blank + 1);
    const std::u16string_view after = nick && kept.empty() ? u": " : u" ";
    const std::u16string replaced = kept + completion + std::u16string(after);
    // Setting the text comes back as a text change that closes this window.
    SetWindowText(field, replaced.c_str());
    if (!InvalidateRect(field, nullptr, TRUE)) LogError(u"InvalidateRect", u"whispproc");
  }
  RequestClose(parent, field, nullptr);
}

LRESULT OnTap(HWND window, WPARAM wParam, LPARAM lParam) {
  // The list view handles the tap first, while the window still exists. Accepting or closing may
  // destroy it, so afterwards just the saved result is used.
  const LRESULT result = g_whisperClass.PassOn(window, WM_LBUTTONDOWN, wParam, lParam);
  LVHITTESTINFO hit;
  hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (ListView_SubItemHitTest(window, &hit) < 0 || hit.iItem < 0) return result;
  // The hit column decides the action. The cross column closes from any row, although its picture
  // is set in the first row alone.
  if (hit.iSubItem == kWhisperTickColumn) {
    AcceptRow(window, hit.iItem);
  } else if (hit.iSubItem == kWhisperCrossColumn) {
    RequestClose(GetParent(window), reinterpret_cast<HWND>(ListView_GetParam(window)), nullptr);
  }
  return result;
}

void ReleaseImages(HWND window) {
  // Setting a null list returns the old one and detaches it. A list view without
  // LVS_SHAREIMAGELISTS destroys its lists along with itself, so detaching first avoids a second
  // destroy.
  if (HIMAGELIST images = ListView_SetImageList(window, nullptr, LVSIL_SMALL)) ImageList_Destroy(images);
}

}  // namespace

int RegisterWhisperClass() {
  return ReportClassRegistration(g_whisperClass.Register(WC_LISTVIEW, kWhisperClass, &whispproc),
                                 u"RegisterWhisperClass", u"GetClassInfo", u"RegisterClass");
}

// Returns the window that is open after the notification, or null when there is none.
HWND DbWhisperNotify(HWND current, HWND field, int code, HWND parent, int maximum,
                     const WhisperNicks& nicks) {
  // A window its host no longer has (a dialog closed with it) counts as none.
  if (current && !IsWindow(current)) current = nullptr;
  switch (code) {
    case CBN_KILLFOCUS:
    case EN_KILLFOCUS:
      // A tap on the list takes the focus to it, which keeps it open.
      if (current && GetFocus() != current) {
        RequestClose(parent, field, nullptr);
        return nullptr;
      }
      return current;
    case CBN_EDITUPDATE:
    case EN_UPDATE:
      // The setting is read at each text change, so switching it takes effect on the next one.
      // Switching it off doesn't itself close an open window.
      if (RegCzytajLONG(u"whsp_enable") != 0) return DbMonitorujSlowo(current, field, parent, maximum, nicks);
      return current;
    default:
      return current;
  }
}

HWND DbMonitorujSlowo(HWND current, HWND field, HWND parent, int maximum, const WhisperNicks& nicks) {
  // Gives null in either case, but bothers the host only when there is a window to close.
  const auto close = [&]() -> HWND {
    if (current) RequestClose(parent, field, nullptr);
    return nullptr;
  };
  const std::u16string text = FieldText(field);
  if (text.empty()) return close();
  const std::u16string_view typed = LastWord(text);
  if (typed.empty()) return close();
  // A maximum of 0 or less becomes 1, and anything above kDictMaxCompletions is brought down to
  // it, so the clamped value is valid for both sources.
  const Rows rows = RowsFor(typed, std::clamp(maximum, 1, kDictMaxCompletions), nicks);
  // Finding nothing closes the window, but if dict.dat couldn't be opened the answer is unknown,
  // and the current window stays with its old rows.
  if (rows.words.empty()) return rows.opened ? close() : current;
  HWND window = current ? current : DbTworzOknoWhisper(parent, field);
  if (!window) return nullptr;
  if (!ListView_DeleteAllItems(window)) LogError(u"ListView_DeleteAllItems", kMonitorCaller);
  // The nick count is kept in the window's user data, where AcceptRow later finds it through
  // WhisperNickRows.
  SetWindowLong(window, GWL_USERDATA, rows.nickRows);
  for (const auto& word : rows.words) DbWhisperRefresh(window, word);
  // The field is stored in row 0, so this must follow the loop that adds rows. It is repeated at
  // each refill because deleting the rows deletes it too.
  ListView_SetParam(window, reinterpret_cast<LPARAM>(field));
  return window;
}

HWND DbTworzOknoWhisper(HWND parent, HWND field) {
  constexpr char16_t kCaller[] = u"DbTworzOknoWhisper";
  int left = kFallbackLeft;
  int top = 0;
  RECT rc;
  if (GetWindowRect(field, &rc)) {
    POINT corner{rc.left, rc.top};
    if (ScreenToClient(parent, &corner)) {
      // The window starts three tenths along the field: a field 200 wide at x 10 gives 70. Its top
      // lies one row height above the field, so its bottom edge meets the field's top.
      left = corner.x + (rc.right - rc.left) * 3 / 10;
      top = corner.y - kWhisperRowHeight;
    } else {
      LogError(u"ScreenToClient", kCaller);
    }
  } else {
    LogError(u"GetWindowRect", kCaller);
  }
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER;
  // For a child window the menu argument carries the control's identifier.
  HWND window =
      CreateWindowEx(0, kWhisperClass, u"whisper", kStyle, left, top, kCreateWidth, kWhisperRowHeight, parent,
                     reinterpret_cast<HMENU>(ID_WHISPER), App().instance, nullptr);
  if (!window) {
    LogError(u"CreateWindowEx", kCaller);
    return nullptr;
  }
  // Without this style a report list draws images in column 0 alone, and the tick and cross would
  // not show.
  ListView_SetExtendedListViewStyle(window, LVS_EX_SUBITEMIMAGES);
  if (!ListView_SetBkColor(window, kWhisperBackground)) LogError(u"ListView_SetBkColor", kCaller);
  if (!ListView_SetTextBkColor(window, kWhisperBackground)) LogError(u"ListView_SetTextBkColor", kCaller);
  // A list view draws a row's own image in column 0. Zero width hides that column, so the word
  // goes into a separate one.
  InsertColumn(window, 0, 0);
  InsertColumn(window, kWhisperWordColumn, kCreateWordWidth);
  InsertColumn(window, kWhisperTickColumn, kCreateImageWidth);
  InsertColumn(window, kWhisperCrossColumn, kCreateImageWidth);
  DbTworzYesNoBMP(window);
  // The window overlaps its siblings, so it is raised once here. Later resizing uses SWP_NOZORDER
  // and keeps that place.
  if (!BringWindowToTop(window)) LogError(u"BringWindowToTop", kCaller);
  return window;
}

HIMAGELIST DbTworzYesNoBMP(HWND window) {
  constexpr char16_t kCaller[] = u"DbTworzYesNoBMP";
  HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24, kImageRoom, kImageRoom);
  if (!images) {
    LogError(u"ImageList_Create", kCaller);
    return nullptr;
  }
  // The order matters: the first image added gets index 0 and the second index 1, the numbers
  // DbTworzWhisper uses for tick and cross.
  AddImage(images, IDB_WHISPER_TICK, u"LoadBitmap", u"ImageList_Add");
  AddImage(images, IDB_WHISPER_CROSS, u"LoadBitmap2", u"ImageList_Add2");
  ListView_SetImageList(window, images, LVSIL_SMALL);
  // The set call returns the previous list, which is null for a new window and so says nothing
  // about success. Reading the list back does.
  if (ListView_GetImageList(window, LVSIL_SMALL) != images) LogError(u"ListView_SetImageList", kCaller);
  return images;
}

int DbWhisperRefresh(HWND window, std::u16string_view completion) {
  constexpr char16_t kCaller[] = u"DbWhisperRefresh";
  // The total row count after the addition sets the height below.
  const int rows = DbTworzWhisper(window, completion);
  if (!ListView_SetColumnWidth(window, 0, 0)) LogError(u"ListView_SetColumnWidth", kCaller);
  if (!ListView_SetColumnWidth(window, kWhisperWordColumn, LVSCW_AUTOSIZE)) {
    LogError(u"ListView_SetColumnWidth2", kCaller);
  }
  POINT corner;
  // The bottom-left corner is read before resizing and kept fixed, so each added row moves the top
  // edge up and the window grows away from the field.
  if (!BottomLeft(window, corner)) return 1;
  const int wordWidth = ListView_GetColumnWidth(window, kWhisperWordColumn);
  if (wordWidth == 0) LogError(u"ListView_GetColumnWidth", kCaller);
  const int height = WindowHeight(rows);
  if (!SetWindowPos(window, nullptr, corner.x, corner.y - height, wordWidth + kImageColumnsRoom, height,
                    SWP_NOZORDER)) {
    LogError(u"SetWindowPos", kCaller);
  }
  return 1;
}

int DbTworzWhisper(HWND window, std::u16string_view completion) {
  constexpr char16_t kCaller[] = u"DbTworzWhisper";
  // The count is also the index after the last row, so inserting there keeps the caller's order,
  // nicks first.
  const int before = ListView_GetItemCount(window);
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = before;
  item.lParam = 0;
  const int row = ListView_InsertItem(window, &item);
  if (row < 0) {
    LogError(u"ListView_InsertItem", kCaller);
    // The old count is returned, so a row that was not inserted adds no height.
    return before;
  }
  // pszText needs a writable, terminated string, which a view doesn't promise. The cut matches the
  // buffer RowText reads with.
  std::u16string text(completion.substr(0, kWhisperTextMax));
  LVITEM word;
  word.mask = LVIF_TEXT;
  word.iItem = row;
  word.iSubItem = kWhisperWordColumn;
  word.pszText = text.data();
  if (!ListView_SetItem(window, &word)) LogError(u"ListView_SetItem", kCaller);
  if (!SetRowImage(window, row, kWhisperTickColumn, 0)) LogError(u"ListView_SetItem2", kCaller);
  // The cross belongs to the window as a whole, so just the first row gets it.
  if (before == 0 && !SetRowImage(window, row, kWhisperCrossColumn, 1))
    LogError(u"ListView_SetItem2", kCaller);
  if (!ListView_SetColumnWidth(window, kWhisperTickColumn, kRowImageWidth)) {
    LogError(u"ListView_SetColumnWidth", kCaller);
  }
  if (!ListView_SetColumnWidth(window, kWhisperCrossColumn, kRowImageWidth)) {
    LogError(u"ListView_SetColumnWidth2", kCaller);
  }
  return before + 1;
}

// Row 0's parameter serves the whole window, so at least one row must exist. On an empty list the
// call fails and is logged.
int ListView_SetParam(HWND window, LPARAM value) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = 0;
  item.lParam = value;
  if (!ListView_SetItem(window, &item)) LogError(u"ListView_SetItem", u"ListView_SetParam");
  return 1;
}

LPARAM ListView_GetParam(HWND window) {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = 0;
  if (!ListView_GetItem(window, &item)) {
    LogError(u"ListView_GetItem", u"ListView_GetParam");
    // AcceptRow takes this 0 as no field and leaves without changing anything.
    return 0;
  }
  return item.lParam;
}

int WhisperNickRows(HWND window) {
  return static_cast<int>(GetWindowLong(window, GWL_USERDATA));
}

LRESULT whispproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      // OnTap passes the message to the list view itself, so returning here keeps it from being
      // handled twice.
      return OnTap(hwnd, wParam, lParam);
    case WM_DESTROY:
      // The images are released while the list view can still answer messages, before it handles
      // its own destruction.
      ReleaseImages(hwnd);
      break;
    default:
      break;
  }
  return g_whisperClass.PassOn(hwnd, msg, wParam, lParam);
}

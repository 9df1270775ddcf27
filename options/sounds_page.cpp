// The "Sounds" page: the list of the thirteen events and their files, the
// file combo that edits the selected row, and "Play".
#include <array>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/settings_key.h"
#include "options/options_dialog.h"
#include "options/options_frame.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

constexpr int kListX = 10;
constexpr int kListY = 45;
constexpr int kListWidth = 115;
constexpr int kListHeight = 235;
constexpr int kColumnWidth = 56;
// The rows' labels, in the events' order.
constexpr std::array<const char16_t*, kSoundEvents.size()> kEventLabels = {
    u"Join", u"Part", u"Query", u"Invite", u"Notice", u"Highlight", u"Quit",
    u"Ping", u"Kick", u"Op",    u"Deop",   u"Voice",  u"Devoice",
};
// A row's file and the combo's entries: 249 characters and the terminator.
constexpr int kFileChars = static_cast<int>(kSoundFileMax) + 1;

// LVCOLUMN is filled only in part: the list view reads just the members that mask names, so a new
// member needs its LVCF flag as well. The const_cast is needed because pszText also serves for
// reading text back; an insert only reads it.
void AddColumn(HWND list, int index, const char16_t* title) {
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = kColumnWidth;
  column.pszText = const_cast<LPWSTR>(title);
  column.iSubItem = index;
  if (ListView_InsertColumn(list, index, &column) < 0) LogError(u"ListView_InsertColumn", u"OpTworzSounds");
}

// Rows are added in ascending order to an unsorted list, so a row's index stays the index of its
// event in kEventLabels.
void AddRow(HWND list, int row, const char16_t* label) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<LPWSTR>(label);
  if (ListView_InsertItem(list, &item) < 0) LogError(u"ListView_InsertItem", u"OpTworzSounds");
}

// The text of 1405's selection; empty when nothing or the empty entry is selected.
std::u16string SelectedFile(HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, IDC_OPT_SND_FILE, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected.
  if (selected < 0) return {};
  const LRESULT length = SendDlgItemMessage(dialog, IDC_OPT_SND_FILE, CB_GETLBTEXTLEN, selected, 0);
  if (length <= 0) return {};
  // CB_GETLBTEXT also writes a terminator, which CB_GETLBTEXTLEN does not count: "ding.wav" has
  // length 8, needs 9 characters here and is cut back to 8 below.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendDlgItemMessage(dialog, IDC_OPT_SND_FILE, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  // Keeps the name within what OpSoundPokaz can read back into its kFileChars buffer.
  if (text.size() > kSoundFileMax) text.resize(kSoundFileMax);
  return text;
}

}  // namespace

// Creates the list with its labels and an empty file column. The list is a child window, so it is
// destroyed with the dialog; null means that it could not be created.
HWND OpTworzSounds(HWND dialog) {
  // LVS_SINGLESEL lets OpSoundUstaw take the first selected row as the only one. LVS_SHOWSELALWAYS
  // keeps that row marked while the focus is in the file combo.
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  HWND list = CreateWindowEx(
      WS_EX_CLIENTEDGE, WC_LISTVIEW, u"", kStyle, kListX, kListY, kListWidth, kListHeight, dialog,
      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDC_OPT_SND_LIST)), App().instance, nullptr);
  if (!list) {
    LogError(u"CreateWindowEx", u"OpTworzSounds");
    return nullptr;
  }
  OpPlaceBehind(list, u"OpTworzSounds");
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  AddColumn(list, 0, u"Action");
  AddColumn(list, kSoundFileColumn, u"Sound");
  for (int row = 0; row < static_cast<int>(kEventLabels.size()); ++row) AddRow(list, row, kEventLabels[row]);
  return list;
}

void OpSoundsRefresh(HWND dialog) {
  const BOOL enabled = IsDlgButtonChecked(dialog, IDC_OPT_SND_ENABLE) == BST_CHECKED ? TRUE : FALSE;
  // Treats the ids from 1402 up to the "Play" button as one run; an id without a control is
  // skipped. A control added to the page follows the check box only if its id lies in this run.
  for (int id = 1402; id <= IDC_OPT_SND_PLAY; ++id) {
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enabled);
  }
}

void OpSoundPokaz(HWND dialog, HWND soundList, int row) {
  if (!soundList || row < 0) return;
  std::array<char16_t, kFileChars> file{};
  ListView_GetItemText(soundList, row, kSoundFileColumn, file.data(), kFileChars);
  // The empty entry is the combo's first; otherwise the first entry that
  // begins with the file's name, letter case ignored.
  LRESULT entry = 0;
  if (file[0] != 0) {
    // A start index of -1 searches from the first entry. Without a match the result is CB_ERR, and
    // passing that to CB_SETCURSEL clears the selection.
    entry = SendDlgItemMessage(dialog, IDC_OPT_SND_FILE, CB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(file.data()));
  }
  SendDlgItemMessage(dialog, IDC_OPT_SND_FILE, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void OpSoundUstaw(HWND dialog, HWND soundList) {
  if (!soundList) return;
  // The search begins after the given index, so -1 includes row 0.
  const int row = ListView_GetNextItem(soundList, -1, LVNI_SELECTED);
  if (row < 0) return;
  const std::u16string file = SelectedFile(dialog);
  // With the empty entry selected this clears the cell. Only the list changes here.
  if (!ListView_SetItemText(soundList, row, kSoundFileColumn, file.c_str())) {
    LogError(u"ListView_SetItemText", u"OpSoundUstaw");
  }
}

void TestujDzwiek(HWND dialog) {
  const std::u16string file = SelectedFile(dialog);
  if (file.empty()) return;
  // The two parts are joined as they are, so the directory has to bring its own trailing
  // separator.
  const std::u16string path = RegCzytajInstallDir() + file;
  // SND_ASYNC returns while the sound is still playing, so the dialog stays responsive;
  // SND_NODEFAULT keeps a missing file silent instead of playing the system's default sound.
  if (!PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
    LogError(u"PlaySound", u"TestujDzwiek");
  }
}

// The "Colors" page loaded from the settings ("kolory", "bmp", "bmpfile",
// "bmpblend") and written back on OK, with the background reloaded.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/background.h"
#include "options/colors_page.h"
#include "options/colors_page_internal.h"
#include "options/options_ids.h"
#include "options/pages_settings.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/trackbar.h"

using namespace platform;
using namespace colors_page;

namespace {

// Moves the page's settings between a registry key and the dialog. The colours pass through the
// page's table, while the bitmap flag, file name and blend live in their controls and are read
// from there on saving. Loading puts a fallback in place of a value that can't be read and then
// refreshes what depends on the controls. Saving writes the four values first and then reloads the
// background, releasing a replaced picture. Registry failures are logged and don't stop the
// remaining steps.
constexpr char16_t kLoader[] = u"RegOpCzytajColors";
constexpr char16_t kSaver[] = u"RegOpZapiszColors";
// Room for 250 UTF-16 units, the terminator included.
constexpr DWORD kFileBytes = 500;
// The highest blend position loaded or saved; OpBlendLabel shows it as 100%.
constexpr DWORD kMaxBlend = 10;

// "kolory" over the defaults: a shorter value leaves the later slots at
// theirs, a longer one gives only its first 96 bytes.
void ReadColourTable(HKEY key, ColourTable& table) {
  // The defaults go in first, so a missing value or a failed read still leaves a full table.
  DomyslneKolory(table);
  std::vector<BYTE> data(kColourTableBytes);
  DWORD size = kColourTableBytes;
  LONG code = RegQueryValueEx(key, u"kolory", nullptr, nullptr, data.data(), &size);
  if (code == ERROR_MORE_DATA) {
    // The first call has put the needed length in size, so the second can fetch the whole value.
    data.resize(size);
    code = RegQueryValueEx(key, u"kolory", nullptr, nullptr, data.data(), &size);
  }
  LogRegistryError(code, u"RegQueryValueEx", kLoader);
  if (code != ERROR_SUCCESS) return;
  const DWORD bytes = std::min<DWORD>(size, kColourTableBytes);
  // The division drops an incomplete colour at the end, whose slot keeps its default.
  for (DWORD slot = 0; slot < bytes / kBytesPerColour; ++slot) {
    // Bytes are stored lowest first: 0x10, 0x20, 0x30 give 0x302010, with 0x10 as the red.
    COLORREF c = 0;
    for (DWORD b = 0; b < kBytesPerColour; ++b)
      c |= static_cast<COLORREF>(data[slot * kBytesPerColour + b]) << (8 * b);
    table[slot] = c;
  }
}

// A DWORD value, or nothing when it can't be read.
bool ReadNumber(HKEY key, const char16_t* name, const char16_t* call, DWORD& value) {
  // Goes in as the room available and comes back as the length found.
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG code = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  LogRegistryError(code, call, kLoader);
  // A value of another length counts as unreadable, though some of its bytes may already be in
  // value; callers must not use it after false.
  return code == ERROR_SUCCESS && size == sizeof value;
}

std::u16string ReadText(HKEY key, const char16_t* name, DWORD byteSize, const char16_t* call) {
  // One unit more than the registry may fill, all zeros, so the text ends even if it was stored
  // without a terminator. For 500 bytes that is 251 units. A longer value fails with
  // ERROR_MORE_DATA and gives an empty string.
  std::vector<char16_t> buffer(byteSize / sizeof(char16_t) + 1, u'\0');
  DWORD size = byteSize;
  const LONG code =
      RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
  LogRegistryError(code, call, kLoader);
  if (code != ERROR_SUCCESS) return {};
  return std::u16string(buffer.data());
}

void WriteNumber(HKEY key, const char16_t* name, DWORD value, const char16_t* call) {
  LogRegistryError(
      RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value), call,
      kSaver);
}

// The text, its terminator and zeros up to byteSize bytes; a longer text is cut.
void WriteText(HKEY key, const char16_t* name, std::u16string_view text, DWORD byteSize,
               const char16_t* call) {
  // byteSize must be even and at least 2: the write below reads exactly that many bytes, and one
  // unit is kept back for the terminator. With 500 bytes at most 249 units of text are copied.
  std::vector<char16_t> buffer(byteSize / sizeof(char16_t), u'\0');
  std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
  LogRegistryError(
      RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(buffer.data()), byteSize), call,
      kSaver);
}

// Empty when nothing is selected or the entry's length can't be had.
std::u16string SelectedFile(HWND dialog) {
  const LRESULT index = SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT length =
      SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  // The reported length leaves out the terminator, which CB_GETLBTEXT writes as well.
  std::vector<char16_t> text(static_cast<std::size_t>(length) + 1, u'\0');
  SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
  return std::u16string(text.data());
}

// The new background is in memDC. What WczytajTlo hands back is the bitmap
// memDC held before: the surface's own first bitmap is kept to be put back
// at exit; any other is a replaced picture, released here.
void ReloadBackground() {
  AppState& app = App();
  HBITMAP previous = WczytajTlo();
  if (!previous) return;
  // Taken on the first replacement only; afterwards oldBitmap is set and later pictures go to the
  // other branch. The bitmap named by app.background is spared there too.
  if (!app.oldBitmap) {
    app.oldBitmap = previous;
  } else if (previous != app.oldBitmap && previous != app.background) {
    if (!DeleteObject(previous)) LogError(u"DeleteObject", kSaver);
  }
}

}  // namespace

void RegOpCzytajColors(HWND dialog, HKEY key, ColorsPageState& page) {
  ReadColourTable(key, page.table);
  DWORD bitmap = 0;
  const bool bitmapRead = ReadNumber(key, u"bmp", u"RegQueryValueEx2", bitmap);
  // A missing or unreadable value leaves the box clear; any number but zero checks it.
  CheckDlgButton(dialog, IDC_COLORS_BITMAP, bitmapRead && bitmap != 0 ? BST_CHECKED : BST_UNCHECKED);
  const std::u16string file = ReadText(key, u"bmpfile", kFileBytes, u"RegQueryValueEx3");
  // Has to come before the selection, which searches the combo's entries.
  Pliki2Combo(dialog, IDC_COLORS_BMPFILE, u"*.bmp");
  if (file.empty()) {
    SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_SETCURSEL, 0, 0);
  } else {
    // Searches from the top for an entry that begins with the saved name, ignoring case. Without a
    // match the selection stays as it was.
    SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(file.c_str()));
  }
  DWORD blend = 0;
  // Set back to 0 because a failed read may have left part of a value behind.
  if (!ReadNumber(key, u"bmpblend", u"RegQueryValueEx4", blend)) blend = 0;
  SendDlgItemMessage(dialog, IDC_COLORS_BLEND, TBM_SETPOS, TRUE,
                     static_cast<LPARAM>(std::min(blend, kMaxBlend)));
  // Setting the position from code sends no scroll message, so the label has to be refreshed here.
  OpBlendLabel(dialog);
  SetListBackgrounds(dialog, page.table, kLoader);
  OpBitmapRefresh(dialog);
}

void RegOpZapiszColors(HWND dialog, HKEY key, const ColorsPageState& page) {
  std::array<BYTE, kColourTableBytes> data{};
  // The reverse of ReadColourTable: the lowest byte goes first. The table's slots times
  // kBytesPerColour must fit kColourTableBytes.
  for (std::size_t slot = 0; slot < page.table.size(); ++slot) {
    for (std::size_t b = 0; b < kBytesPerColour; ++b)
      data[slot * kBytesPerColour + b] = static_cast<BYTE>((page.table[slot] >> (8 * b)) & 0xFF);
  }
  LogRegistryError(RegSetValueEx(key, u"kolory", 0, REG_BINARY, data.data(), kColourTableBytes),
                   u"RegSetValueEx", kSaver);
  WriteNumber(key, u"bmp", IsDlgButtonChecked(dialog, IDC_COLORS_BITMAP) == BST_CHECKED ? 1 : 0,
              u"RegSetValueEx2");
  WriteText(key, u"bmpfile", SelectedFile(dialog), kFileBytes, u"RegSetValueEx3");
  const LRESULT blend = SendDlgItemMessage(dialog, IDC_COLORS_BLEND, TBM_GETPOS, 0, 0);
  // Clamped while still signed, so a negative position becomes 0 rather than a huge DWORD.
  WriteNumber(key, u"bmpblend", static_cast<DWORD>(std::clamp<LRESULT>(blend, 0, kMaxBlend)),
              u"RegSetValueEx4");
  ReloadBackground();
}

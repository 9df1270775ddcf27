// Helpers that reach a dialog's controls by id.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/error.h"

namespace platform {

namespace {

// Reads and writes a dialog's controls by id, as text, numbers or check marks. The functions find
// their control through Item, which reports an unknown id as ERROR_CONTROL_ID_NOT_FOUND but sets
// no error of its own when the dialog handle is bad. The integer functions build on the text ones:
// SetDlgItemInt formats and calls SetDlgItemText, while GetDlgItemInt reads the text, parses it in
// 64 bits and then checks the range.
HWND Item(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item && IsWindow(dialog)) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return item;
}

std::u16string TextOf(HWND hwnd) {
  // Room for the terminator is added for the call and dropped again by the resize, so an empty
  // control gives an empty string.
  std::u16string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A whole number with an optional sign and surrounding blanks.
bool ParseNumber(const std::u16string& text, bool isSigned, std::int64_t& out) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    // An unsigned field refuses any minus sign, even in "-0".
    if (text[i] == u'-' && !isSigned) return false;
    negative = text[i] == u'-';
    ++i;
  }
  const std::size_t digitsFrom = i;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Checking after each digit keeps value far from the 64-bit limit however long the text is.
    // 4294967296 itself still passes here and is turned down by the range check in GetDlgItemInt.
    if (value > (std::int64_t{1} << 32)) return false;
  }
  // Blank text or a lone sign has no digits and fails.
  if (i == digitsFrom) return false;
  while (i < text.size() && text[i] == u' ') ++i;
  // Anything after the trailing blanks fails the whole text: " -12 " gives -12, "12a" and "1 2"
  // give nothing. out is left untouched on failure.
  if (i != text.size()) return false;
  out = negative ? -value : value;
  return true;
}

}  // namespace

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  HWND item = Item(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  HWND item = Item(dialog, id);
  if (!item) {
    // A missing control leaves the caller an empty string rather than old buffer contents.
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string digits =
      isSigned ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, std::u16string(digits.begin(), digits.end()).c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that each early return reports failure; the result 0 alone cannot be told
  // from a field that holds 0.
  if (translated) *translated = FALSE;
  HWND item = Item(dialog, id);
  if (!item) return 0;
  std::int64_t value = 0;
  if (!ParseNumber(TextOf(item), isSigned != FALSE, value)) return 0;
  const bool inRange = isSigned ? value >= std::numeric_limits<std::int32_t>::min() &&
                                      value <= std::numeric_limits<std::int32_t>::max()
                                : value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
  if (!inRange) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its 32-bit pattern, -1 as 0xFFFFFFFF, and the caller casts it
  // to a signed type.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = Item(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = Item(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = Item(dialog, id);
  // 0 may be the control's own answer or mean that there is no such control.
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

}  // namespace platform

// The clipboard with Unicode text. Text handed over with SetClipboardData is
// owned by the clipboard from then on (refused text is simply dropped).
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// Clipboard text as the clipboard holds it, up to its terminating zero. Valid
// until the clipboard is emptied or closed.
using HCLIPTEXT = const WCHAR*;

// Fails with ERROR_ACCESS_DENIED while another window has it open.
BOOL OpenClipboard(HWND owner);
// These three fail with ERROR_CLIPBOARD_NOT_OPEN unless the caller opened it.
BOOL EmptyClipboard();
BOOL CloseClipboard();
// Only CF_UNICODETEXT; the text ends at its first zero character, if any.
// Returns null with ERROR_NOT_SUPPORTED for other formats and ERROR_NOT_READY
// when no screen backend is running.
HCLIPTEXT SetClipboardData(UINT format, std::u16string text);
// Null with ERROR_NOT_FOUND when the clipboard holds no text of that format.
HCLIPTEXT GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

}  // namespace platform

// The clipboard calls over the backend's clipboard text.
#include "platform/clipboard.h"

#include "platform/backend.h"
#include "platform/error.h"

namespace platform {

namespace {

struct ClipboardState {
  bool open = false;
  HWND owner = nullptr;
  std::u16string held;  // what the last Set or Get handed out
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

// Sets the error and passes the result through, so a failure fits in one return. Pointer results
// need the type spelled out, since a bare nullptr would make T its own type.
template <typename T>
T Fail(DWORD code, T result) {
  SetLastError(code);
  return result;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& s = State();
  // The same owner may open it again, but openings are not counted: one CloseClipboard ends them
  // all.
  if (s.open && s.owner != owner) return Fail(ERROR_ACCESS_DENIED, FALSE);
  s.open = true;
  s.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = State();
  if (!s.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  // Clears `held` too, so pointers handed out by SetClipboardData and GetClipboardData must not be
  // used after closing.
  s = ClipboardState{};
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& s = State();
  if (!s.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
  if (!HasBackend()) return Fail(ERROR_NOT_READY, FALSE);
  CurrentBackend().SetClipboardText(u"");
  s.held.clear();
  return TRUE;
}

HCLIPTEXT SetClipboardData(UINT format, std::u16string text) {
  ClipboardState& s = State();
  if (!s.open) return Fail<HCLIPTEXT>(ERROR_CLIPBOARD_NOT_OPEN, nullptr);
  if (format != CF_UNICODETEXT) return Fail<HCLIPTEXT>(ERROR_NOT_SUPPORTED, nullptr);
  if (!HasBackend()) return Fail<HCLIPTEXT>(ERROR_NOT_READY, nullptr);
  // The result is handed out as a zero-terminated string, so the text is cut at its first zero to
  // give the backend the same content: three characters, a zero and two more are stored as three.
  if (auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  CurrentBackend().SetClipboardText(text);
  s.held = std::move(text);
  // Points into `held`, so it lasts only until the next set, get, empty or close; copy the text to
  // keep it longer.
  return s.held.c_str();
}

HCLIPTEXT GetClipboardData(UINT format) {
  ClipboardState& s = State();
  if (!s.open) return Fail<HCLIPTEXT>(ERROR_CLIPBOARD_NOT_OPEN, nullptr);
  if (format != CF_UNICODETEXT) return Fail<HCLIPTEXT>(ERROR_NOT_SUPPORTED, nullptr);
  if (!HasBackend()) return Fail<HCLIPTEXT>(ERROR_NOT_READY, nullptr);
  // Read from the backend each time, not from `held`, so text put there by others is seen.
  std::u16string text = CurrentBackend().GetClipboardText();
  // Empty text is no text: there is nothing to paste.
  if (text.empty()) return Fail<HCLIPTEXT>(ERROR_NOT_FOUND, nullptr);
  s.held = std::move(text);
  return s.held.c_str();
}

// Works without opening the clipboard. Empty text counts as unavailable, matching
// GetClipboardData, so a TRUE here is not followed by an empty paste unless the text changes in
// between.
BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_UNICODETEXT || !HasBackend()) return FALSE;
  return CurrentBackend().GetClipboardText().empty() ? FALSE : TRUE;
}

}  // namespace platform

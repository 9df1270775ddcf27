// The one-field, two-field and pick-from-list prompts.
#include "core/prompts.h"

#include <array>
#include <utility>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/prompt_keys.h"
#include "display/inputbox.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "protocol/numerics.h"
#include "storage/favourites.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

// The suggestion window each edit prompt keeps open (none at start).
HWND g_whisper1 = nullptr;
// One handle serves both fields of the two-field prompt, so a notification from either field
// passes on and replaces the same window.
HWND g_whisper2 = nullptr;
constexpr int kPromptWhispers = 1;

// Later messages don't carry the key the dialog was opened with, so the init functions keep it in
// the dialog's own user slot. It is valid once WM_INITDIALOG has been handled.
int KeyOf(HWND dialog) {
  return static_cast<int>(GetWindowLong(dialog, DWL_USER));
}

// The text is copied first because a string_view need not end in a null character, which
// SetDlgItemText relies on.
void SetText(HWND dialog, int id, std::u16string_view text, std::u16string_view tag,
             std::u16string_view caller) {
  const std::u16string value(text);
  if (!SetDlgItemText(dialog, id, value.c_str())) LogError(tag, caller);
}

void Limit(HWND dialog, int id, int chars) {
  SendDlgItemMessage(dialog, id, EM_LIMITTEXT, chars, 0);
}

bool FieldEmpty(HWND dialog, int id) {
  return GetWindowTextLength(GetDlgItem(dialog, id)) == 0;
}

void EnableOk(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDOK), enable ? TRUE : FALSE);
}

// GetDlgItemText returns 0 for an empty field as well as for a failure, so the text length decides
// whether an error is logged. The zeroed buffer makes a failed read come back as an empty string.
// Text beyond kPromptAnswerMax characters is cut, the extra element being the terminator's.
std::u16string ReadField(HWND dialog, int id, std::u16string_view tag, std::u16string_view caller) {
  std::array<char16_t, kPromptAnswerMax + 1> buffer{};
  if (GetDlgItemText(dialog, id, buffer.data(), static_cast<int>(buffer.size())) == 0 &&
      !FieldEmpty(dialog, id)) {
    LogError(tag, caller);
  }
  return std::u16string(buffer.data());
}

void End(HWND dialog, INT_PTR result, std::u16string_view caller) {
  if (!EndDialog(dialog, result)) LogError(u"EndDialog", caller);
}

// The suggestion window asks to be closed: the field gets the focus back.
void CloseWhisper(HWND& kept, HWND field, LPARAM whisper, std::u16string_view caller) {
  // A window named in the message takes the place of the remembered one; with a zero lParam the
  // remembered one is closed.
  if (whisper) kept = reinterpret_cast<HWND>(whisper);
  if (kept && !DestroyWindow(kept)) LogError(u"DestroyWindow", caller);
  // Cleared even when the destruction failed, so that a later request without a window doesn't try
  // the same handle again.
  kept = nullptr;
  Focus2Input(field);
}

// OK follows the text from its first change on; the focus arriving in a
// field at the opening changes nothing.
bool IsTextChange(WPARAM wParam) {
  return HIWORD(wParam) == EN_CHANGE;
}

bool IsField(int id) {
  return id == IDC_PROMPT_EDIT1 || id == IDC_PROMPT_EDIT2;
}

// The key is stored before the table is searched, so KeyOf also works for a key without a row.
// Such a prompt keeps its template's caption and label and the general field limit.
void InitOneField(HWND dialog, int key) {
  g_whisper1 = nullptr;  // an earlier prompt's window went with it
  SetWindowLong(dialog, DWL_USER, key);
  Limit(dialog, IDC_PROMPT_EDIT1, kPromptFieldLimit);
  const OneFieldKey* row = FindOneFieldKey(key);
  if (!row) return;
  const std::u16string caption(row->caption);
  if (!SetWindowText(dialog, caption.c_str())) LogError(row->tag, u"DlgAdd1");
  SetText(dialog, IDC_PROMPT_LABEL1, row->label, row->tag, u"DlgAdd1");
  if (row->limit != kPromptFieldLimit) Limit(dialog, IDC_PROMPT_EDIT1, row->limit);
}

// Follows InitOneField, except that both fields keep the general limit, as the two-field rows
// carry none of their own.
void InitTwoFields(HWND dialog, int key) {
  g_whisper2 = nullptr;  // an earlier prompt's window went with it
  SetWindowLong(dialog, DWL_USER, key);
  Limit(dialog, IDC_PROMPT_EDIT1, kPromptFieldLimit);
  Limit(dialog, IDC_PROMPT_EDIT2, kPromptFieldLimit);
  const TwoFieldKey* row = FindTwoFieldKey(key);
  if (!row) return;
  const std::u16string caption(row->caption);
  if (!SetWindowText(dialog, caption.c_str())) LogError(row->tag1, u"DlgAdd2");
  SetText(dialog, IDC_PROMPT_LABEL1, row->label1, row->tag1, u"DlgAdd2");
  SetText(dialog, IDC_PROMPT_LABEL2, row->label2, row->tag2, u"DlgAdd2");
}

// A field's notification updates "OK" and the field's suggestion window (one
// completion at most in a prompt).
INT_PTR OneFieldCommand(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    // Stored before the dialog ends, so the code that opened the prompt finds the text when it
    // gets IDOK. Cancel leaves the previous answer in place, so the result has to be checked
    // first.
    Prompts().answer = ReadField(dialog, IDC_PROMPT_EDIT1, u"GetDlgItemText", u"DlgAdd1");
    End(dialog, IDOK, u"DlgAdd1");
  } else if (id == IDCANCEL) {
    End(dialog, IDCANCEL, u"DlgAdd1");
  } else if (id == IDC_PROMPT_EDIT1) {
    // Every notification code goes to the suggestion code, and the handle it returns becomes the
    // remembered one; OK reacts to text changes alone.
    g_whisper1 = DbWhisperNotify(g_whisper1, GetDlgItem(dialog, id), HIWORD(wParam), dialog, kPromptWhispers);
    // The quit prompt can be confirmed with an empty message.
    if (IsTextChange(wParam) && KeyOf(dialog) != PROMPT_QUIT) {
      EnableOk(dialog, !FieldEmpty(dialog, IDC_PROMPT_EDIT1));
    }
  } else {
    return FALSE;
  }
  return TRUE;
}

// OK needs text in both fields: a channel typed in the topic prompt leaves it disabled until the
// topic has a character too, and emptying either field disables it again.
INT_PTR TwoFieldsCommand(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    Prompts().first = ReadField(dialog, IDC_PROMPT_EDIT1, u"GetDlgItemText", u"DlgAdd2");
    Prompts().answer = ReadField(dialog, IDC_PROMPT_EDIT2, u"GetDlgItemText2", u"DlgAdd2");
    End(dialog, IDOK, u"DlgAdd2");
  } else if (id == IDCANCEL) {
    End(dialog, IDCANCEL, u"DlgAdd2");
  } else if (IsField(id)) {
    g_whisper2 = DbWhisperNotify(g_whisper2, GetDlgItem(dialog, id), HIWORD(wParam), dialog, kPromptWhispers);
    if (IsTextChange(wParam))
      EnableOk(dialog, !FieldEmpty(dialog, IDC_PROMPT_EDIT1) && !FieldEmpty(dialog, IDC_PROMPT_EDIT2));
  } else {
    return FALSE;
  }
  return TRUE;
}

bool HasSelection(HWND dialog) {
  // LB_GETCURSEL gives -1 when nothing is selected, and 0 is the first entry, so zero has to count
  // as a selection.
  return SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_GETCURSEL, 0, 0) >= 0;
}

// Any notification from the list sets OK again from the present selection, whatever its code.
INT_PTR PickCommand(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  if (id == IDC_PICK_LIST) {
    EnableOk(dialog, HasSelection(dialog));
  } else if (id == IDOK) {
    Prompts().chosen = static_cast<int>(SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_GETCURSEL, 0, 0));
    End(dialog, IDOK, u"DlgDel");
  } else if (id == IDCANCEL) {
    End(dialog, IDCANCEL, u"DlgDel");
  } else {
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// The order must be that of PromptDialogs' members: one field, two fields, pick list.
// ResetApplicationState empties the table, so this has to run again before a prompt is opened
// after a reset.
void ProvidePromptDialogs() {
  PromptProcs() = PromptDialogs{DlgAdd1, DlgAdd2, DlgDel};
}

// The lParam of WM_INITDIALOG is the prompt key, while that of UM_CLOSEWHISPER is a window handle.
// FALSE leaves a message to the dialog manager's default handling.
INT_PTR DlgAdd1(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      InitOneField(dialog, static_cast<int>(lParam));
      return TRUE;
    case WM_COMMAND:
      return OneFieldCommand(dialog, wParam);
    case UM_CLOSEWHISPER:
      CloseWhisper(g_whisper1, GetDlgItem(dialog, IDC_PROMPT_EDIT1), lParam, u"DlgAdd1");
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR DlgAdd2(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      InitTwoFields(dialog, static_cast<int>(lParam));
      return TRUE;
    case WM_COMMAND:
      return TwoFieldsCommand(dialog, wParam);
    case UM_CLOSEWHISPER:
      // The two fields share one suggestion window, so the message's wParam names the field that
      // gets the focus back; without one it goes to the upper field.
      CloseWhisper(g_whisper2, wParam ? reinterpret_cast<HWND>(wParam) : GetDlgItem(dialog, IDC_PROMPT_EDIT1),
                   lParam, u"DlgAdd2");
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR DlgDel(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // Nothing is selected at the opening, so OK stays off until PickCommand sees a selection. A
      // key other than the two below adds no entries.
      EnableOk(dialog, false);
      if (lParam == PROMPT_BAN_LIST) banlist2Listbox(dialog);
      if (lParam == PROMPT_FAV_REMOVE) Fav2Listbox(dialog, App().hMenu, App().favouriteCount);
      return TRUE;
    case WM_COMMAND:
      return PickCommand(dialog, wParam);
    default:
      return FALSE;
  }
}

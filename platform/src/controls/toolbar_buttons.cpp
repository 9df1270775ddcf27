// Adding, removing and changing the toolbar's buttons.
#include "controls/toolbar_buttons.h"

#include <algorithm>
#include <cstdint>

#include "platform/error.h"

namespace platform::toolbar {

namespace {

// iString below this is an index into the added strings, otherwise a pointer.
constexpr LONG_PTR kFirstPointer = 0x10000;

std::u16string TextOf(const State& s, LONG_PTR ref) {
  if (ref < 0) return {};
  if (ref < kFirstPointer) {
    auto i = static_cast<size_t>(ref);
    return i < s.strings.size() ? s.strings[i] : std::u16string();
  }
  return std::u16string(reinterpret_cast<const char16_t*>(ref));
}

Button FromRecord(const State& s, const TBBUTTON& r) {
  Button b;
  b.image = r.iBitmap;
  b.command = r.idCommand;
  b.state = r.fsState;
  b.style = r.fsStyle;
  b.data = r.dwData;
  b.stringRef = r.iString;
  b.text = TextOf(s, r.iString);
  return b;
}

TBBUTTON ToRecord(const Button& b) {
  TBBUTTON r;
  r.iBitmap = b.image;
  r.idCommand = b.command;
  r.fsState = b.state;
  r.fsStyle = b.style;
  r.dwData = b.data;
  r.iString = b.stringRef;
  return r;
}

bool Insert(HWND hwnd, State& s, size_t at, const TBBUTTON* records, size_t count) {
  if (!records) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::vector<Button> added;
  for (size_t i = 0; i < count; ++i) added.push_back(FromRecord(s, records[i]));
  at = std::min(at, s.buttons.size());
  s.buttons.insert(s.buttons.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  if (s.pressed >= static_cast<int>(at)) s.pressed += static_cast<int>(count);
  Changed(hwnd, s);
  return true;
}

bool Delete(HWND hwnd, State& s, size_t index) {
  if (index >= s.buttons.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  s.buttons.erase(s.buttons.begin() + static_cast<std::ptrdiff_t>(index));
  if (s.pressed == static_cast<int>(index)) s.pressed = -1;
  if (s.pressed > static_cast<int>(index)) --s.pressed;
  Changed(hwnd, s);
  return true;
}

// Texts, each ended by 0, the whole list by an empty one.
LRESULT AddStrings(State& s, WPARAM instance, LPARAM lParam) {
  const auto* p = reinterpret_cast<const char16_t*>(lParam);
  if (instance != 0 || !p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto first = static_cast<LRESULT>(s.strings.size());
  while (*p) {
    std::u16string text(p);
    p += text.size() + 1;
    s.strings.push_back(std::move(text));
  }
  return first;
}

// Sets or clears state bits of the button with that command.
LRESULT SetFlag(HWND hwnd, State& s, WPARAM command, BYTE flag, bool on) {
  int i = IndexOfCommand(s, static_cast<int>(command));
  if (i < 0) return FALSE;
  Button& b = s.buttons[static_cast<size_t>(i)];
  BYTE before = b.state;
  b.state = on ? static_cast<BYTE>(b.state | flag) : static_cast<BYTE>(b.state & ~flag);
  if (before != b.state) Changed(hwnd, s);
  return TRUE;
}

LRESULT HasFlag(const State& s, WPARAM command, BYTE flag) {
  int i = IndexOfCommand(s, static_cast<int>(command));
  if (i < 0) return 0;
  return (s.buttons[static_cast<size_t>(i)].state & flag) ? TRUE : FALSE;
}

LRESULT ItemRect(const State& s, size_t index, LPARAM lParam) {
  auto* out = reinterpret_cast<RECT*>(lParam);
  if (!out || index >= s.buttons.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = s.buttons[index].rect;
  return TRUE;
}

LRESULT ButtonText(const State& s, WPARAM command, LPARAM lParam) {
  int i = IndexOfCommand(s, static_cast<int>(command));
  if (i < 0) return -1;
  const std::u16string& text = s.buttons[static_cast<size_t>(i)].text;
  if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
  }
  return static_cast<LRESULT>(text.size());
}

}  // namespace

void Changed(HWND hwnd, State& s) {
  Layout(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Check(HWND hwnd, State& s, int index, bool check) {
  auto& list = s.buttons;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  bool group = (list[static_cast<size_t>(index)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
  if (check && group) {
    // The group is the run of check-group buttons around this one.
    auto inGroup = [&](int i) {
      return (list[static_cast<size_t>(i)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    for (int i = index - 1; i >= 0 && inGroup(i); --i) list[static_cast<size_t>(i)].state &= ~TBSTATE_CHECKED;
    for (int i = index + 1; i < static_cast<int>(list.size()) && inGroup(i); ++i) {
      list[static_cast<size_t>(i)].state &= ~TBSTATE_CHECKED;
    }
  }
  Button& b = list[static_cast<size_t>(index)];
  b.state =
      check ? static_cast<BYTE>(b.state | TBSTATE_CHECKED) : static_cast<BYTE>(b.state & ~TBSTATE_CHECKED);
  Changed(hwnd, s);
}

bool OnButtonRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* records = reinterpret_cast<const TBBUTTON*>(lParam);
  switch (msg) {
    case TB_ADDBUTTONS:
      *result = Insert(hwnd, s, s.buttons.size(), records, wParam);
      return true;
    case TB_INSERTBUTTON:
      *result = Insert(hwnd, s, wParam, records, 1);
      return true;
    case TB_DELETEBUTTON:
      *result = Delete(hwnd, s, wParam);
      return true;
    case TB_BUTTONCOUNT:
      *result = static_cast<LRESULT>(s.buttons.size());
      return true;
    case TB_COMMANDTOINDEX:
      *result = IndexOfCommand(s, static_cast<int>(wParam));
      return true;
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      *result = out && wParam < s.buttons.size();
      if (*result) *out = ToRecord(s.buttons[wParam]);
      return true;
    }
    case TB_ADDSTRING:
      *result = AddStrings(s, wParam, lParam);
      return true;
    case TB_ENABLEBUTTON:
      *result = SetFlag(hwnd, s, wParam, TBSTATE_ENABLED, lParam != 0);
      return true;
    case TB_PRESSBUTTON:
      *result = SetFlag(hwnd, s, wParam, TBSTATE_PRESSED, lParam != 0);
      return true;
    case TB_HIDEBUTTON:
      *result = SetFlag(hwnd, s, wParam, TBSTATE_HIDDEN, lParam != 0);
      return true;
    case TB_CHECKBUTTON: {
      int i = IndexOfCommand(s, static_cast<int>(wParam));
      if (i >= 0) Check(hwnd, s, i, lParam != 0);
      *result = i >= 0;
      return true;
    }
    case TB_ISBUTTONENABLED:
      *result = HasFlag(s, wParam, TBSTATE_ENABLED);
      return true;
    case TB_ISBUTTONCHECKED:
      *result = HasFlag(s, wParam, TBSTATE_CHECKED);
      return true;
    case TB_ISBUTTONPRESSED:
      *result = HasFlag(s, wParam, TBSTATE_PRESSED);
      return true;
    case TB_ISBUTTONHIDDEN:
      *result = HasFlag(s, wParam, TBSTATE_HIDDEN);
      return true;
    case TB_GETSTATE: {
      int i = IndexOfCommand(s, static_cast<int>(wParam));
      *result = i < 0 ? -1 : s.buttons[static_cast<size_t>(i)].state;
      return true;
    }
    case TB_SETSTATE: {
      int i = IndexOfCommand(s, static_cast<int>(wParam));
      if (i >= 0) {
        s.buttons[static_cast<size_t>(i)].state =
            static_cast<BYTE>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        Changed(hwnd, s);
      }
      *result = i >= 0;
      return true;
    }
    case TB_GETITEMRECT:
      *result = ItemRect(s, wParam, lParam);
      return true;
    case TB_GETRECT: {
      int i = IndexOfCommand(s, static_cast<int>(wParam));
      *result = i >= 0 && ItemRect(s, static_cast<size_t>(i), lParam);
      return true;
    }
    case TB_GETBUTTONTEXT:
      *result = ButtonText(s, wParam, lParam);
      return true;
    default:
      return false;
  }
}

}  // namespace platform::toolbar

// The "combobox" class: a drop-down (with an edit part, id 1001) or a
// drop-down list, with a pop-up list of items.
#include <algorithm>
#include <memory>

#include "controls/combobox_internal.h"
#include "controls/edit_state.h"

namespace platform::controls {
namespace {

bool KeyDown(int vk) {
  // GetKeyState reports a held key in its top bit, which makes the returned short negative.
  return GetKeyState(vk) < 0;
}

// The box keeps the height of its field; a taller height given by a program
// is the room for the field and the list together.
void KeepFieldHeight(HWND combo, ComboState& s, int width, int height) {
  // With a field height of 24, a program that sets 200 leaves a box 24 high and a droppedHeight of
  // 200. SetWindowPos sends WM_SIZE back into OnSize before it returns; the resizing flag keeps
  // that nested call from recording its height as the room for the list.
  const int field = FieldHeightFor(combo, s.font);
  if (height == field || s.resizing) return;
  s.droppedHeight = height;
  s.resizing = true;
  SetWindowPos(combo, nullptr, 0, 0, width, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  s.resizing = false;
}

void LayoutEdit(HWND combo, const ComboState& s) {
  if (!s.edit) return;
  const RECT r = ComboEditRect(combo);
  MoveWindow(s.edit, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void OnSize(HWND combo, ComboState& s, LPARAM lParam) {
  KeepFieldHeight(combo, s, LOWORD(static_cast<std::uintptr_t>(lParam)),
                  HIWORD(static_cast<std::uintptr_t>(lParam)));
  // Runs after the height is corrected, so the edit part is placed by the final size of the box.
  LayoutEdit(combo, s);
  InvalidateRect(combo, nullptr, TRUE);
}

// Builds the edit part, unless the box is a drop-down list, and then shrinks the window to its
// field. A false result makes WM_CREATE return -1, which stops the creation of the window.
bool OnCreate(HWND combo, ComboState& s, const CREATESTRUCT* cs) {
  // Recorded here because KeepFieldHeight stores nothing when the height already equals that of
  // the field.
  s.droppedHeight = cs ? cs->cy : 0;
  if (!IsDropDownList(combo)) {
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((StyleOf(combo) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    const RECT r = ComboEditRect(combo);
    s.edit = CreateWindowEx(0, WC_EDIT, cs && cs->lpszName ? cs->lpszName : u"", editStyle, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, combo,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kComboEditId)), nullptr,
                            const_cast<int*>(&kComboEditTag));
    if (!s.edit) return false;
  }
  RECT rc;
  GetClientRect(combo, &rc);
  KeepFieldHeight(combo, s, rc.right - rc.left, rc.bottom - rc.top);
  // Needed even after KeepFieldHeight, which sends no WM_SIZE when the height was right from the
  // start.
  LayoutEdit(combo, s);
  return true;
}

// A step of the selection by keys while the list is closed.
void StepSelection(HWND combo, ComboState& s, int target) {
  // An empty list must leave here: the clamp below would get an upper bound of -1, under its lower
  // bound of 0, which std::clamp does not allow.
  if (s.items.Count() == 0) return;
  target = std::clamp(target, 0, s.items.Count() - 1);
  if (target == s.cursel) return;
  ComboSetSelection(combo, s, target);
  // Sent after the selection is set, so the parent reads the new item, and not sent when the
  // clamped target is already selected.
  NotifyParent(combo, CBN_SELCHANGE);
}

int PageRows(HWND combo, const ComboState& s) {
  const int itemH = ItemHeightFor(combo, s.font);
  // A dropped height of 200 with a field of 24 and rows of 20 gives 176 / 20 = 8 rows. The inner
  // max prevents a division by zero, and the outer one makes a page move by at least one row.
  return std::max(1, (s.droppedHeight - FieldHeightFor(combo, s.font)) / std::max(1, itemH));
}

void OnKeyDown(HWND combo, ComboState& s, WPARAM vk) {
  // F4 and Alt with an arrow open a closed list. On an open one they accept the highlighted row,
  // as Return does, while Escape cancels.
  const bool toggle = vk == kVkF4 || (vk == VK_DOWN && KeyDown(VK_MENU)) || (vk == VK_UP && KeyDown(VK_MENU));
  if (toggle) {
    if (s.dropped) {
      ComboPick(combo, s.hot);
    } else {
      ComboOpen(combo);
    }
    return;
  }
  const int page = PageRows(combo, s);
  if (s.dropped) {
    switch (vk) {
      case VK_RETURN:
        ComboPick(combo, s.hot);
        return;
      case VK_ESCAPE:
        ComboCancel(combo);
        return;
      case VK_HOME:
      case VK_END:
        return;  // the open list only steps and pages
      default:
        // With the list open, keys move just the highlight, and the selection waits for a pick.
        // With it closed, the same key table moves the selection directly through StepSelection.
        if (auto hot = ListKeyTarget(vk, s.hot, page, s.items.Count())) ComboMoveHot(combo, s, *hot);
        return;
    }
  }
  // Home and End belong to the edit field when there is one.
  if (s.edit && (vk == VK_HOME || vk == VK_END)) return;
  if (auto sel = ListKeyTarget(vk, s.cursel, page, s.items.Count())) StepSelection(combo, s, *sel);
}

// Typing in a drop-down list jumps to the next item starting with the letter.
void OnChar(HWND combo, ComboState& s, WPARAM ch) {
  // Typing belongs to the edit part if there is one. Codes below 0x20 are control characters such
  // as Return, Escape and Backspace, which arrive as WM_CHAR too.
  if (s.edit || ch < 0x20) return;
  const char16_t c = static_cast<char16_t>(ch);
  // The search starts from the highlight in an open list and from the selection in a closed one,
  // so typing the same letter again goes on to the next match.
  const int from = s.dropped ? s.hot : s.cursel;
  const int found = s.items.FindPrefix(from, std::u16string_view(&c, 1));
  if (found < 0) return;
  if (s.dropped) {
    ComboMoveHot(combo, s, found);
  } else {
    StepSelection(combo, s, found);
  }
}

void OnStylusDown(HWND combo, ComboState& s, LPARAM lParam) {
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const RECT button = ComboButtonRect(combo);
  // The focus goes to the edit part when it exists. A tap on the text then places the user there,
  // and just the arrow button opens the list; a drop-down list opens from a tap anywhere on the
  // box.
  HWND target = s.edit ? s.edit : combo;
  if (GetFocus() != target) SetFocus(target);
  if (!s.edit || PtInRect(&button, p)) ComboOpen(combo);
}

void SetFocused(HWND combo, ComboState& s, bool focused) {
  if (s.focused == focused) return;
  // Set before the calls below, so a repeated report of the same focus state that arrives during
  // them returns at once.
  s.focused = focused;
  // An open list is cancelled before the parent is told that the focus has gone.
  if (!focused && s.dropped) ComboCancel(combo);
  InvalidateRect(combo, nullptr, TRUE);
  NotifyParent(combo, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void OnSetFocus(HWND combo, ComboState& s) {
  if (s.edit) {
    SetFocus(s.edit);  // the edit part's notification reports the focus
    return;
  }
  SetFocused(combo, s, true);
}

// The edit part's notifications become the box's own.
LRESULT OnEditCommand(HWND combo, ComboState& s, WORD code) {
  switch (code) {
    case EN_SETFOCUS:
      SetFocused(combo, s, true);
      break;
    case EN_KILLFOCUS:
      SetFocused(combo, s, false);
      break;
    case EN_CHANGE:
      // While syncingEdit is set, changes to the edit part's text are not passed to the parent as
      // edits.
      if (!s.syncingEdit) NotifyParent(combo, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!s.syncingEdit) NotifyParent(combo, CBN_EDITUPDATE);
      break;
    default:
      break;
  }
  return 0;
}

// With an edit part the text is simply forwarded. A drop-down list has no free text, so the string
// must match an item exactly, which is then selected; no match returns CB_ERR and leaves the
// selection alone. Null counts as an empty string, and CBN_SELCHANGE is not sent from here.
LRESULT OnSetText(HWND combo, ComboState& s, LPARAM lParam) {
  if (s.edit) return SendMessage(s.edit, WM_SETTEXT, 0, lParam);
  const auto* text = reinterpret_cast<LPCWSTR>(lParam);
  const int found = s.items.FindExact(-1, text ? std::u16string_view(text) : std::u16string_view());
  if (found < 0) return CB_ERR;
  ComboSetSelection(combo, s, found);
  return TRUE;
}

// The one source for both WM_GETTEXT and WM_GETTEXTLENGTH, which keeps the two in agreement. A
// drop-down list without a valid selection reads as empty.
std::u16string FieldText(const ComboState& s) {
  if (s.edit) return WindowTextOf(s.edit);
  return s.items.Valid(s.cursel) ? s.items.At(s.cursel).text : std::u16string();
}

LRESULT EditOnly(const ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!s.edit) return CB_ERR;
  switch (msg) {
    case CB_LIMITTEXT:
      SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return SendMessage(s.edit, EM_GETSEL, wParam, lParam);
    default: {
      // CB_SETEDITSEL packs both ends into one lParam, while EM_SETSEL takes them apart. They are
      // widened as signed values so that -1 survives: 0xFFFF0000 gives start 0 and end -1, which
      // selects the whole text, where an unsigned reading would give 65535.
      const auto start = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      const auto end = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(start)),
                  static_cast<LPARAM>(end));
      return TRUE;
    }
  }
}

void OnSetFont(HWND combo, ComboState& s, WPARAM wParam, LPARAM lParam) {
  s.font = reinterpret_cast<HFONT>(wParam);
  if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, lParam);
  RECT rc;
  GetClientRect(combo, &rc);
  // The window still has the field height of the old font, and KeepFieldHeight would record it as
  // the room for the list. Going from a 24-pixel field to a 30-pixel one with 200 wanted,
  // droppedHeight would become 24; saving and restoring it keeps 200.
  const int wanted = s.droppedHeight;
  KeepFieldHeight(combo, s, rc.right - rc.left, rc.bottom - rc.top);
  s.droppedHeight = wanted;
  if (lParam) InvalidateRect(combo, nullptr, TRUE);
}

void OnPaint(HWND combo, ComboState& s) {
  PaintScope paint(combo);
  if (paint.dc()) PaintComboField(combo, s, paint.dc());
}

LRESULT OnBoxMessage(HWND combo, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_SHOWDROPDOWN:
      if (wParam) {
        ComboOpen(combo);
      } else {
        ComboClose(combo);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ComboDroppedRect(combo, s);
      return TRUE;
    case CB_GETITEMHEIGHT:
      return ItemHeightFor(combo, s.font);
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
      return EditOnly(s, msg, wParam, lParam);
    default: {
      LRESULT result = 0;
      // Item messages are tried last; the ones it does not take go on to the default handling.
      if (ComboItemMessage(combo, s, msg, wParam, lParam, &result)) return result;
      return DefWindowProc(combo, msg, wParam, lParam);
    }
  }
}

LRESULT OnMessage(HWND combo, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(combo, s, reinterpret_cast<const CREATESTRUCT*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
      // The list is a top-level window without an owner, so it does not go away along with the
      // box. Clearing the handle and the dropped flag keeps later messages from using them.
      if (s.list && IsWindow(s.list)) DestroyWindow(s.list);
      s.list = nullptr;
      s.dropped = false;
      return 0;
    case WM_SIZE:
      OnSize(combo, s, lParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      OnPaint(combo, s);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(combo, s, lParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(combo, s, wParam);
      return 0;
    case WM_CHAR:
      OnChar(combo, s, wParam);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(combo, s);
      return 0;
    case WM_KILLFOCUS:
      // With an edit part, the box loses the focus whenever it hands it on to the edit. That is
      // not a real loss, so EN_KILLFOCUS reports it instead.
      if (!s.edit) SetFocused(combo, s, false);
      return 0;
    case WM_COMMAND:
      // Only the box's own edit part is heard; other commands are swallowed.
      if (s.edit && reinterpret_cast<HWND>(lParam) == s.edit) return OnEditCommand(combo, s, HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The edit part's colour requests go on to the box's parent.
      HWND parent = GetParent(combo);
      return parent ? SendMessage(parent, msg, wParam, lParam) : 0;
    }
    case WM_SETTEXT:
      return OnSetText(combo, s, lParam);
    case WM_GETTEXT:
      return CopyTextOut(FieldText(s), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(FieldText(s).size());
    case WM_SHOWWINDOW:
      // A hidden box cannot keep its list open.
      if (!wParam) ComboCancel(combo);
      return DefWindowProc(combo, msg, wParam, lParam);
    case WM_ENABLE:
      // The edit part is a separate window with its own enabled state, so it has to follow the
      // box.
      if (s.edit) EnableWindow(s.edit, wParam ? TRUE : FALSE);
      if (!wParam) ComboCancel(combo);
      InvalidateRect(combo, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      OnSetFont(combo, s, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      // While the list is open, the box claims all keys, so that Return and Escape reach OnKeyDown
      // instead of pressing a dialog's default or cancel button.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    default:
      return OnBoxMessage(combo, s, msg, wParam, lParam);
  }
}

LRESULT ComboBoxProc(HWND combo, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Done before the message is passed on, so the later creation steps, OnCreate's measuring among
  // them, see the box without scroll bars.
  if (msg == WM_NCCREATE) {
    // The scroll bar style is meant for the list, not for the box itself.
    SetWindowLong(combo, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(combo) & ~(WS_VSCROLL | WS_HSCROLL)));
  }
  return StatefulProc<ComboState, &OnMessage>(combo, msg, wParam, lParam);
}

}  // namespace

// Gives null for a null or destroyed handle, which the pop-up list relies on when its combo box is
// gone. Only the existence of the window is tested, so the caller must pass the handle of a combo
// box.
ComboState* ComboStateOf(HWND combo) {
  if (!IsWindow(combo)) return nullptr;
  return StateOf<ComboState>(combo);
}

bool IsDropDownList(HWND combo) {
  // The box type is a number in the low two bits, not a set of flags: CBS_DROPDOWN is 2 and
  // CBS_DROPDOWNLIST is 3. Testing a single bit would mix them up, so the whole field is compared.
  return (StyleOf(combo) & 0x3) == CBS_DROPDOWNLIST;
}

void RegisterComboBoxClass() {
  RegisterControlClass(WC_COMBOBOX, &ComboBoxProc);
}

}  // namespace platform::controls

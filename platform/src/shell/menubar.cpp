// The menu bar window: one drop-down button per sub-menu of its menu, the
// chosen command posted to the parent as WM_COMMAND.
#include <algorithm>
#include <memory>

#include "platform/error.h"
#include "platform/menu.h"
#include "shell/menubar_view.h"
#include "shell/shell_state.h"

namespace platform::shell {

namespace {

// Each bar is a popup window with its state hung on GWL_USERDATA. SHCreateMenuBar gets the menu,
// creates the window, attaches the state and lists the bar in Shell().menuBars; OnDestroy undoes
// all of this. A tap runs from MenuBarProc through OnStylusDown and the hit test to OpenButton,
// which tracks the drop-down and posts the chosen id. Buttons are laid out anew from the menu on
// each tap or paint, so changes the program makes to its menu take effect without a notice to the
// bar.
struct MenuBarState {
  HMENU menu = nullptr;  // owned by the bar
  HWND parent = nullptr;
  // An index into the laid-out buttons, not a menu position; -1 while no drop-down is open.
  int pressed = -1;
  std::vector<MenuBarButton> painted;  // what the screen shows, to notice renames
};

// Null until SHCreateMenuBar attaches the state, and again once OnDestroy has cleared it.
MenuBarState* StateOf(HWND hwnd) { return reinterpret_cast<MenuBarState*>(GetWindowLong(hwnd, GWL_USERDATA)); }

int ClientWidth(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r.right;
}

void OnPaint(HWND hwnd, MenuBarState& s) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  s.painted = LayoutMenuBar(s.menu);
  PaintMenuBar(hdc, ClientWidth(hwnd), s.painted, s.pressed);
  EndPaint(hwnd, &ps);
}

void SetPressed(HWND hwnd, MenuBarState& s, int index) {
  if (s.pressed == index) return;
  s.pressed = index;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints at once, because OpenButton goes on to track the menu and the button has to look
  // pressed before that.
  UpdateWindow(hwnd);
}

// Id 0 means that nothing was chosen. The parent is checked again because it may have gone while
// the menu was open.
void PostCommand(const MenuBarState& s, UINT id) {
  if (id != 0 && IsWindow(s.parent)) PostMessage(s.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// Opens the drop-down of one button above the bar and waits for the choice.
void OpenButton(HWND hwnd, MenuBarState& s, int index) {
  std::vector<MenuBarButton> buttons = LayoutMenuBar(s.menu);
  // A tap beside the buttons arrives as -1 from MenuBarButtonAt and ends here, as does one on a
  // grayed button.
  if (index < 0 || index >= static_cast<int>(buttons.size()) || buttons[index].grayed) return;
  const MenuBarButton& b = buttons[static_cast<size_t>(index)];
  HMENU sub = GetSubMenu(s.menu, b.position);
  if (!sub) {
    // A plain command on the bar itself.
    PostCommand(s, GetMenuItemID(s.menu, b.position));
    return;
  }
  SetPressed(hwnd, s, index);
  // The drop-down opens against the bar's top edge.
  RECT anchor{b.rect.left, 0, b.rect.right, kMenuBarHeight};
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&anchor, origin.x, origin.y);
  UINT id = static_cast<UINT>(TrackDropDownMenu(sub, anchor, s.parent));
  // The bar can be destroyed while the menu is tracked. OnDestroy has then deleted s, so nothing
  // below may touch it.
  if (!IsWindow(hwnd)) return;
  SetPressed(hwnd, s, -1);
  PostCommand(s, id);
}

void OnStylusDown(HWND hwnd, MenuBarState& s, LPARAM lParam) {
  if (IsMenuTracking()) return;
  std::vector<MenuBarButton> buttons = LayoutMenuBar(s.menu);
  OpenButton(hwnd, s, MenuBarButtonAt(buttons, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
}

LRESULT OnGetSubMenu(const MenuBarState& s, LPARAM lParam) {
  std::vector<MenuBarButton> buttons = LayoutMenuBar(s.menu);
  // lParam counts buttons, and separators have none: with File, a separator and Edit, index 1
  // gives the item at position 2.
  if (lParam < 0 || lParam >= static_cast<LPARAM>(buttons.size())) return 0;
  return reinterpret_cast<LRESULT>(GetSubMenu(s.menu, buttons[static_cast<size_t>(lParam)].position));
}

// Shown again by the program, the bar would take the activation: it goes
// back to the window the bar belongs to.
void OnActivate(HWND hwnd, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) return;
  HWND owner = GetWindow(hwnd, GW_OWNER);
  if (owner && IsWindowVisible(owner)) SetActiveWindow(owner);
}

void OnDestroy(HWND hwnd) {
  // Takes ownership back from the window. With the user data cleared, later messages fall through
  // to DefWindowProc.
  std::unique_ptr<MenuBarState> s(StateOf(hwnd));
  SetWindowLong(hwnd, GWL_USERDATA, 0);
  std::erase(Shell().menuBars, hwnd);
  if (s && s->menu) DestroyMenu(s->menu);
}

LRESULT MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MenuBarState* s = StateOf(hwnd);
  // Messages sent while CreateWindowEx still runs come before the state is attached and get the
  // default handling.
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: OnPaint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_LBUTTONDOWN: OnStylusDown(hwnd, *s, lParam); return 0;
    case WM_ACTIVATE: OnActivate(hwnd, wParam); return 0;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    case WM_CLOSE: return 0;
    case SHCMBM_GETMENU: return reinterpret_cast<LRESULT>(s->menu);
    case SHCMBM_GETSUBMENU: return OnGetSubMenu(*s, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HMENU MenuFor(const SHMENUBARINFO& info) {
  if (info.dwFlags & SHCMBF_EMPTYBAR) return CreateMenu();
  return LoadMenu(info.hInstRes, static_cast<int>(info.nToolBarId));
}

}  // namespace

void RegisterMenuBarClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = MenuBarProc;
  wc.lpszClassName = kMenuBarClass;
  RegisterClass(&wc);
}

void RefreshMenuBars() {
  for (HWND bar : Shell().menuBars) {
    MenuBarState* s = StateOf(bar);
    if (!s) continue;
    std::vector<MenuBarButton> now = LayoutMenuBar(s->menu);
    // The sizes are compared first, since std::equal reads as many painted entries as there are
    // new ones.
    bool same = now.size() == s->painted.size() &&
                std::equal(now.begin(), now.end(), s->painted.begin(), [](const auto& a, const auto& b) {
                  return a.text == b.text && a.grayed == b.grayed && a.rect == b.rect;
                });
    if (!same) InvalidateRect(bar, nullptr, FALSE);
  }
}

}  // namespace platform::shell

namespace platform {

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || (info->cbSize != kShMenuBarInfoSize && info->cbSize != sizeof(SHMENUBARINFO))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(info->hwndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // This also registers the shell's window classes, so it has to come before the bar is created.
  shell::EnsureTaskBar();
  HMENU menu = shell::MenuFor(*info);
  if (!menu) return FALSE;  // the loader's error stands
  int width = GetSystemMetrics(SM_CXSCREEN);
  int top = GetSystemMetrics(SM_CYSCREEN) - kMenuBarHeight;
  HWND bar = CreateWindowEx(WS_EX_TOOLWINDOW, shell::kMenuBarClass, u"", WS_POPUP, 0, top, width, kMenuBarHeight,
                            info->hwndParent, nullptr, info->hInstRes, nullptr);
  if (!bar) {
    // No state is attached yet, so OnDestroy could not free the menu.
    DestroyMenu(menu);
    return FALSE;
  }
  auto state = std::make_unique<shell::MenuBarState>();
  state->menu = menu;
  state->parent = info->hwndParent;
  SetWindowLong(bar, GWL_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
  shell::Shell().menuBars.push_back(bar);
  // SW_SHOWNA shows the bar without taking the activation from the program's window.
  if (!(info->dwFlags & SHCMBF_HIDDEN)) ShowWindow(bar, SW_SHOWNA);
  info->hwndMB = bar;
  return TRUE;
}

}  // namespace platform

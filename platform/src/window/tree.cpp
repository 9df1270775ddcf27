// Walking the window tree: parents, siblings, owners, control ids, FindWindow.
#include <algorithm>

#include "platform/error.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Answers questions about how windows are related and moves a window to another parent. Each
// public call first checks its handles, then reads the parent, owner and children links or the
// list that detail::Siblings picks. These lists run bottom to top, and SetParent has to keep them
// in step with the parent links.
HWND SiblingAt(const std::vector<HWND>& list, HWND hwnd, int step) {
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  // Signed, so that a step of -1 from index 0 gives -1 and fails the range test instead of
  // wrapping to a huge index.
  auto index = static_cast<std::ptrdiff_t>(it - list.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

}  // namespace

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return nullptr;
  const auto& siblings = detail::Siblings(w);
  HWND result = nullptr;
  switch (cmd) {
    case GW_HWNDFIRST:
      result = siblings.empty() ? nullptr : siblings.front();
      break;
    case GW_HWNDLAST:
      result = siblings.empty() ? nullptr : siblings.back();
      break;
    case GW_HWNDNEXT:
      result = SiblingAt(siblings, hwnd, +1);
      break;
    case GW_HWNDPREV:
      result = SiblingAt(siblings, hwnd, -1);
      break;
    case GW_OWNER:
      result = w->owner;
      break;
    case GW_CHILD:
      result = w->children.empty() ? nullptr : w->children.front();
      break;
    default:
      SetLastError(ERROR_INVALID_GW_COMMAND);
      return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  // A link to a window no longer alive reads as null. Lookup leaves the last error at success, so
  // the caller can tell "none" from a bad handle.
  return detail::Lookup(result) ? result : nullptr;
}

HWND GetParent(HWND hwnd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return nullptr;
  SetLastError(ERROR_SUCCESS);
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = detail::Checked(child);
  if (!w || (newParent && !detail::Checked(newParent))) return nullptr;
  // A window placed under itself or its own descendant would close a loop, and the walks up the
  // parent links would not end.
  if (newParent && detail::IsAncestorOrSelf(child, newParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent;
  bool visible = w->visibleSelf();
  // Hidden while the old parent link still gives its screen position. The rect is not converted,
  // so the same numbers count from the new parent's client area afterwards.
  if (visible) ShowWindow(child, SW_HIDE);
  // Fetched before w->parent changes, because Siblings picks the list by that link; the later call
  // then returns the new list.
  auto& from = detail::Siblings(w);
  from.erase(std::remove(from.begin(), from.end(), child), from.end());
  w->parent = newParent;
  if (newParent) {
    w->style |= WS_CHILD;
    w->owner = nullptr;
  } else {
    w->style &= ~WS_CHILD;
  }
  detail::Siblings(w).push_back(child);
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!detail::Lookup(parent) || !detail::Lookup(hwnd) || parent == hwnd) return FALSE;
  return detail::IsAncestorOrSelf(parent, hwnd) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = detail::Checked(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children) {
    if (child->id == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  return static_cast<int>(w->id);
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) {
  auto& tops = WS().topLevel;
  // From the end of the list, so the topmost match wins.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    HWND top = *it;
    if (className && !detail::SameClassName(top->cls->name, className)) continue;
    if (windowName && top->text != windowName) continue;
    return top;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!detail::Checked(parent)) return FALSE;
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A copy of the order, since proc may create or destroy windows during the walk. Lookup skips
  // those destroyed meanwhile, before their parent links are followed; new ones are not visited.
  std::vector<HWND> order = detail::PaintOrder();
  for (HWND h : order) {
    if (h == parent || !detail::Lookup(h) || !detail::IsAncestorOrSelf(parent, h)) continue;
    if (!proc(h, lParam)) break;
  }
  return TRUE;
}

}  // namespace platform

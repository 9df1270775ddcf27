// Creating and destroying windows.
#include <algorithm>

#include "platform/error.h"
#include "window/nonclient.h"
#include "window/socket_watch.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Destroyed windows stay allocated for a while so that a procedure still
// running for one, or a stale handle, never touches freed memory.
constexpr size_t kGraveyardSize = 256;

// A default x replaces y as well, and a default width replaces height. With a work area of 0,0 to
// 1280,1000, position 100,50 and a default width, the window becomes 1180 by 950 and usedDefault
// is set. Child windows get zeros instead, and negative sizes become 0.
RECT InitialRect(bool topLevel, int x, int y, int width, int height, bool& usedDefault) {
  usedDefault = false;
  if (topLevel) {
    RECT work = WS().workArea;
    if (x == CW_USEDEFAULT) {
      x = work.left;
      y = work.top;
    }
    if (width == CW_USEDEFAULT) {
      width = work.right - x;
      height = work.bottom - y;
      usedDefault = true;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

void InsertInZOrder(Window* w) {
  detail::Siblings(w).push_back(w);
  if (!w->parent) detail::NormalizeTopLevelOrder();
}

Window* NewWindow(std::shared_ptr<WindowClass> cls, DWORD exStyle, DWORD style, HWND parent, HMENU menu,
                  HINSTANCE instance, LPCWSTR name) {
  auto owned = std::make_unique<Window>();
  Window* w = owned.get();
  w->cls = std::move(cls);
  w->exStyle = exStyle;
  w->style = style & ~WS_VISIBLE;  // shown once created
  w->proc = w->cls->proc;
  w->instance = instance;
  // One slot per 4 bytes, rounded up: 10 bytes give 3 zeroed slots.
  w->extra.assign(w->cls->cbWndExtra <= 0 ? 0 : static_cast<size_t>((w->cls->cbWndExtra + 3) / 4), 0);
  // For a child the menu argument carries its numeric id. For other windows the parent argument
  // only names an owner, which is raised to that window's root.
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    w->owner = parent ? detail::Root(parent) : nullptr;
    w->menu = menu;
  }
  if (name) w->text = name;
  // The map owns the window from here on; the raw pointer is both its key and the handle callers
  // get.
  WS().windows.emplace(w, std::move(owned));
  InsertInZOrder(w);
  return w;
}

void SendGeometry(HWND hwnd) {
  detail::SendSize(hwnd);
  // The size message can make the procedure destroy the window, so it is looked up again before
  // the move message.
  if (detail::Lookup(hwnd)) detail::SendMove(hwnd);
}

void PurgeQueues(HWND hwnd) {
  auto& ws = WS();
  std::erase_if(ws.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void Bury(HWND hwnd) {
  auto& ws = WS();
  auto it = ws.windows.find(hwnd);
  if (it == ws.windows.end()) return;
  if (ws.lastLookup == hwnd) ws.lastLookup = nullptr;
  // Ownership moves out before the erase, which would otherwise free the window at once. Past 256
  // buried windows the oldest is freed.
  ws.graveyard.push_back(std::move(it->second));
  ws.windows.erase(it);
  while (ws.graveyard.size() > kGraveyardSize) ws.graveyard.pop_front();
}

void DestroyTree(HWND hwnd) {
  // Set before any message goes out, so a DestroyWindow call from inside a handler returns at once
  // instead of starting a second teardown.
  hwnd->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // A copy, since handlers may change the child list during the loop; the lookup below skips
  // children that are already gone.
  std::vector<HWND> children = hwnd->children;
  for (HWND child : children) {
    if (detail::Lookup(child) && !child->destroying) DestroyTree(child);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // The window counts as alive until its last message has returned. Timers, socket watches and
  // posted messages are cleared after that, so those added by the handlers go too.
  hwnd->alive = false;
  detail::RemoveTimersOf(hwnd);
  detail::ForgetSocketWatchesOf(hwnd);
  PurgeQueues(hwnd);
}

void Unlink(HWND hwnd) {
  auto& siblings = detail::Siblings(hwnd);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
}

void BuryTree(HWND hwnd) {
  // Works from a copy and buries children before their parent.
  std::vector<HWND> children = hwnd->children;
  for (HWND child : children) BuryTree(child);
  hwnd->children.clear();
  Bury(hwnd);
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  auto cls = detail::FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && !detail::Checked(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  bool topLevel = (style & WS_CHILD) == 0;
  bool usedDefault = false;
  RECT rect = InitialRect(topLevel, x, y, width, height, usedDefault);

  Window* w = NewWindow(cls, exStyle, style, parent, menu, instance, windowName);
  w->rect = rect;
  w->usedDefaultSize = usedDefault;
  // The first top-level window created while no main window exists becomes the main one.
  if (topLevel && !detail::Lookup(WS().mainWindow)) WS().mainWindow = w;

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  // The procedure sees the resolved position and size, not CW_USEDEFAULT. The style below is the
  // caller's, so it can include WS_VISIBLE although the window is not shown yet.
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  auto lp = reinterpret_cast<LPARAM>(&cs);

  // WM_NCCREATE refuses with 0, WM_CREATE with -1. Either handler may also destroy the window, so
  // it is looked up after each message before being used again.
  if (!SendMessage(w, WM_NCCREATE, 0, lp) || !detail::Lookup(w) || SendMessage(w, WM_CREATE, 0, lp) == -1 ||
      !detail::Lookup(w)) {
    if (detail::Lookup(w)) DestroyWindow(w);
    SetLastError(ERROR_WINDOW_CREATION_REFUSED);
    return nullptr;
  }
  SendGeometry(w);
  if ((style & WS_VISIBLE) && detail::Lookup(w)) ShowWindow(w, SW_SHOW);
  // The size, move and show steps run handlers as well, so the window may be gone by now.
  if (!detail::Lookup(w)) {
    SetLastError(ERROR_WINDOW_CREATION_REFUSED);
    return nullptr;
  }
  return w;
}

BOOL IsWindow(HWND hwnd) {
  return detail::Lookup(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  detail::PaintStateChanged();

  // Owned windows (dialogs, pop-ups) go before their owner.
  if (!w->parent) {
    // Collected first because each destroy removes an entry from the top-level list. One owned
    // window may take another with it, hence the lookup before each call.
    std::vector<HWND> owned;
    for (HWND top : WS().topLevel) {
      if (top->owner == hwnd) owned.push_back(top);
    }
    for (HWND o : owned) {
      if (detail::Lookup(o)) DestroyWindow(o);
    }
  }
  if (w->visibleSelf()) detail::Hide(hwnd);
  detail::ForgetFocusIn(hwnd);
  DestroyTree(hwnd);
  // Only the root of the tree leaves its sibling list here; lists further down are cleared by
  // BuryTree.
  Unlink(hwnd);
  if (WS().mainWindow == hwnd) WS().mainWindow = nullptr;
  // Runs after Unlink, so the dying window is no longer among its siblings, and before BuryTree,
  // while its handle is still in the window map.
  if (WS().active == hwnd) {
    WS().active = nullptr;
    detail::ActivateAfterLoss(hwnd);
  }
  BuryTree(hwnd);
  return TRUE;
}

}  // namespace platform

// The one window system state and the lookups every window call starts with.
#include <algorithm>

#include "platform/error.h"
#include "window/nonclient.h"
#include "window/window_state.h"

namespace platform {

// Gives access to the single WindowSystem, built on the first WS() call, and answers questions
// about it. Handles become live windows through a one-entry cache in front of the window map; tree
// questions then follow the parent links up or the child lists down. The stacking functions read
// or reorder topLevel, which runs bottom to top, so its last entry is the topmost window.
WindowSystem& WS() {
  static WindowSystem state;
  return state;
}

namespace detail {

Window* Lookup(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& ws = WS();
  // The handle is dereferenced here only because it equals the cached pointer, so the cache must
  // be cleared when a window leaves the map. Other handles serve just as keys until they are
  // found.
  if (hwnd == ws.lastLookup) return hwnd->alive ? hwnd : nullptr;
  auto it = ws.windows.find(hwnd);
  if (it == ws.windows.end() || !it->second->alive) return nullptr;
  ws.lastLookup = it->second.get();
  return ws.lastLookup;
}

Window* Checked(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

namespace {
char16_t FoldAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
}  // namespace

bool SameClassName(const std::u16string& a, const char16_t* b) {
  if (!b) return false;
  size_t i = 0;
  for (; i < a.size(); ++i) {
    // The terminator test comes first, so a shorter b is not read past its end: "Edit" against
    // "ed" stops at i = 2.
    if (b[i] == 0 || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return b[i] == 0;
}

std::shared_ptr<WindowClass> FindClass(const char16_t* name) {
  for (auto& cls : WS().classes) {
    if (SameClassName(cls->name, name)) return cls;
  }
  return nullptr;
}

std::vector<HWND>& Siblings(Window* w) {
  return w->parent ? w->parent->children : WS().topLevel;
}

HWND Root(HWND hwnd) {
  while (hwnd && hwnd->parent) hwnd = hwnd->parent;
  return hwnd;
}

bool IsAncestorOrSelf(HWND ancestor, HWND hwnd) {
  for (HWND h = hwnd; h; h = h->parent) {
    if (h == ancestor) return true;
  }
  return false;
}

bool VisibleChain(HWND hwnd) {
  for (HWND h = hwnd; h; h = h->parent) {
    if (!h->visibleSelf()) return false;
  }
  return hwnd != nullptr;
}

bool EnabledChain(HWND hwnd) {
  for (HWND h = hwnd; h; h = h->parent) {
    if (!h->enabledSelf()) return false;
  }
  return hwnd != nullptr;
}

// Each rect is in its parent's client coordinates, so every level adds its position and its
// insets: a child at (10, 5) without insets, in a parent whose client area starts at (1, 46),
// gives (11, 51).
POINT ClientOrigin(HWND hwnd) {
  POINT p;
  for (HWND h = hwnd; h; h = h->parent) {
    RECT in = NonClientInsets(h);
    p.x += h->rect.left + in.left;
    p.y += h->rect.top + in.top;
  }
  return p;
}

namespace {
void AppendSubtree(HWND hwnd, std::vector<HWND>& out) {
  out.push_back(hwnd);
  for (HWND child : hwnd->children) AppendSubtree(child, out);
}
}  // namespace

std::vector<HWND> PaintOrder() {
  std::vector<HWND> out;
  out.reserve(WS().windows.size());
  for (HWND top : WS().topLevel) AppendSubtree(top, out);
  return out;
}

namespace {
int Band(HWND h) {
  if (h->exStyle & WS_EX_TOPMOST) return 2;
  return (h->style & WS_POPUP) ? 1 : 0;
}
}  // namespace

void NormalizeTopLevelOrder() {
  auto& tops = WS().topLevel;
  std::stable_sort(tops.begin(), tops.end(), [](HWND a, HWND b) { return Band(a) < Band(b); });
  // Lift owned windows above their owners; each pass moves at least one, so
  // the number of windows bounds the passes.
  for (size_t pass = 0; pass < tops.size(); ++pass) {
    bool moved = false;
    // From the top down, so that owned windows keep their order among themselves.
    for (size_t i = tops.size(); i-- > 0 && !moved;) {
      HWND owner = tops[i]->owner;
      if (!owner) continue;
      auto ownerIt = std::find(tops.begin(), tops.end(), owner);
      if (ownerIt == tops.end() || ownerIt < tops.begin() + static_cast<std::ptrdiff_t>(i)) continue;
      // Lifting a window into another band would undo the sort above.
      if (Band(owner) != Band(tops[i])) continue;
      HWND owned = tops[i];
      // The erase invalidates ownerIt, hence the second search: [dialog, main] becomes [main],
      // then [main, dialog].
      tops.erase(tops.begin() + static_cast<std::ptrdiff_t>(i));
      ownerIt = std::find(tops.begin(), tops.end(), owner);
      tops.insert(ownerIt + 1, owned);
      moved = true;
    }
    if (!moved) break;
  }
}

bool MatchesFilter(const MSG& m, HWND filter, UINT min, UINT max) {
  if (filter && !(m.hwnd && IsAncestorOrSelf(filter, m.hwnd))) return false;
  // A range of 0 to 0 means every message; otherwise both ends are included.
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

}  // namespace detail
}  // namespace platform

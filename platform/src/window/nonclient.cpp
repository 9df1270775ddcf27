// The non-client area and its providers.
#include "window/nonclient.h"

#include <algorithm>
#include <vector>

#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform::detail {

namespace {

struct Entry {
  int id;
  NonClientProvider provider;
};

// A static inside the function is built on first use, so providers can be added even during the
// start-up of other files.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

// The providers in the order they came, rebuilt when the set changes.
std::vector<NonClientProvider>& Cached() {
  static std::vector<NonClientProvider> providers;
  return providers;
}

// This is the shared list itself. Code that calls providers able to change the set takes a copy
// first.
const std::vector<NonClientProvider>& Providers() {
  return Cached();
}

// Must follow every change to Entries(), or the walks below would use the old set.
void Rebuild() {
  Cached().clear();
  for (const Entry& e : Entries()) Cached().push_back(e.provider);
}

}  // namespace

// Ids start at 1 and are not handed out again after a removal.
int AddNonClientProvider(const NonClientProvider& provider) {
  static int nextId = 1;
  Entries().push_back(Entry{nextId, provider});
  Rebuild();
  return nextId++;
}

// An unknown id removes nothing.
void RemoveNonClientProvider(int id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
  Rebuild();
}

RECT NonClientInsets(HWND hwnd) {
  RECT sum{};
  // An insets callback must not add or remove providers, since the shared list is being walked.
  for (const auto& p : Providers()) {
    if (!p.insets) continue;
    RECT in = p.insets(hwnd);
    sum.left += in.left;
    sum.top += in.top;
    sum.right += in.right;
    sum.bottom += in.bottom;
  }
  return sum;
}

// hwnd must be a live window, as its rect is read unchecked. Insets larger than the window give 0,
// not a negative size: width 10 with 8 on each side would be -6.
SIZE ClientSize(HWND hwnd) {
  RECT in = NonClientInsets(hwnd);
  LONG width = hwnd->rect.right - hwnd->rect.left - in.left - in.right;
  LONG height = hwnd->rect.bottom - hwnd->rect.top - in.top - in.bottom;
  return SIZE{std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

// The first provider to claim the point wins, in the order they were added.
int NonClientHitTest(HWND hwnd, POINT screenPt) {
  for (const auto& p : Providers()) {
    if (!p.hitTest) continue;
    if (int code = p.hitTest(hwnd, screenPt); code != HTNOWHERE) return code;
  }
  return HTNOWHERE;
}

void NonClientStylus(HWND hwnd, UINT msg, int hitCode, POINT screenPt) {
  // A copy, because a stylus handler may add or remove providers while this loop runs.
  std::vector<NonClientProvider> providers = Providers();
  for (const auto& p : providers) {
    if (p.stylus) p.stylus(hwnd, msg, hitCode, screenPt);
  }
}

void PaintNonClient(HWND hwnd) {
  PaintStateChanged();
  // Cleared before the providers draw, so a change made during painting can mark the window again.
  hwnd->ncDirty = false;
  std::vector<NonClientProvider> providers = Providers();
  for (const auto& p : providers) {
    // Checked anew for each provider, as the one before may have destroyed or hidden the window.
    if (p.paint && Lookup(hwnd) && VisibleChain(hwnd)) p.paint(hwnd);
  }
}

void SendSize(HWND hwnd) {
  SIZE size = ClientSize(hwnd);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

// A window at (10,20) with left and top insets of 2 and 3 reports (12,23).
void SendMove(HWND hwnd) {
  RECT in = NonClientInsets(hwnd);
  auto x = static_cast<WORD>(hwnd->rect.left + in.left);
  auto y = static_cast<WORD>(hwnd->rect.top + in.top);
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
}

void NonClientChanged(HWND hwnd) {
  if (!Lookup(hwnd)) return;
  SendSize(hwnd);
  // The WM_SIZE handler may have destroyed the window, and the next line writes to it.
  if (!Lookup(hwnd)) return;
  hwnd->ncDirty = true;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void SetNonClientCapture(HWND hwnd, int hitCode) {
  // A dead handle stores no holder. The hit code is kept for the messages that input builds while
  // the capture lasts.
  WS().ncCapture = Lookup(hwnd) ? hwnd : nullptr;
  WS().ncCaptureHit = hitCode;
}

void ReleaseNonClientCapture() {
  WS().ncCapture = nullptr;
}

HWND GetNonClientCapture() {
  return Lookup(WS().ncCapture) ? WS().ncCapture : nullptr;
}

RECT VisibleWindowClip(HWND hwnd) {
  if (!Lookup(hwnd) || !VisibleChain(hwnd)) return RECT{};
  const Surface& screen = WS().screen;
  RECT clip{0, 0, screen.width, screen.height};
  RECT own = WindowScreenRect(hwnd);
  if (!IntersectRect(&clip, &clip, &own)) return RECT{};
  // The window itself counts with its full rectangle, so the walk over client areas starts at its
  // parent; VisibleClientClip starts at the window.
  for (HWND h = hwnd->parent; h; h = h->parent) {
    RECT client = ClientScreenRect(h);
    if (!IntersectRect(&clip, &clip, &client)) return RECT{};
  }
  return clip;
}

}  // namespace platform::detail

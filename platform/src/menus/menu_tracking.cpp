// Tracking a pop-up menu: the nested loop, stylus and keys, the result.
#include <cstdlib>
#include <memory>
#include <vector>

#include "menus/popup_window.h"
#include "platform/error.h"

namespace platform {

namespace {

using menus::PopupView;

// The stylus must move this far from where it was held when the menu opened
// before a release chooses: releasing a tap-and-hold opens, never picks.
constexpr int kHeldMoveThreshold = 4;

// One open menu of the chain. The view sits on the heap because its window keeps a pointer to it:
// the address must not change when `levels_` grows and moves its elements.
struct Level {
  std::unique_ptr<PopupView> view;
  HWND window = nullptr;
};

// One tracking session: Open shows the first menu, Run handles input until Finish is called or the
// menu is lost, and chosen() gives the result. The open menus form a stack, so a sub-menu is
// pushed on top of its parent and closing a level closes all those above it. The destructor closes
// whatever is still open.
class Tracker {
 public:
  Tracker(UINT flags, HWND owner) : flags_(flags), owner_(owner) {}
  ~Tracker() { CloseFrom(0); }
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;

  bool Open(HMENU menu, POINT pt, const RECT* exclude);
  // Runs until chosen or dismissed; false when WM_QUIT ended it.
  bool Run();
  UINT chosen() const { return chosen_; }

 private:
  bool OpenLevel(HMENU menu, POINT topLeft, int indexInParent);
  void OpenSubMenuOf(std::size_t level, bool selectFirst);
  void CloseFrom(std::size_t level);
  bool HandleMessage(const MSG& msg);
  void OnStylus(UINT message, POINT screenPt, bool buttonDown);
  void OnKey(UINT vk);
  void Hover(std::size_t level, int row);
  void Activate(std::size_t level, int row);
  void Step(int direction);
  int LevelAt(POINT screenPt) const;
  const MenuItem* ItemAt(std::size_t level, int row) const;
  void Finish(UINT id) {
    chosen_ = id;
    done_ = true;
  }

  UINT flags_;
  HWND owner_;
  // The first menu at index 0, then each sub-menu after the menu it was opened from.
  std::vector<Level> levels_;
  // 0 stands for nothing chosen, which is also what a dismissal passes to Finish.
  UINT chosen_ = 0;
  bool done_ = false;
  bool pressed_ = false;      // the stylus went down on a menu while tracking
  bool heldAtStart_ = false;  // the stylus was already down when the menu opened
  POINT heldAt_{};
};

Tracker* g_tracker = nullptr;

bool Tracker::Open(HMENU menu, POINT pt, const RECT* exclude) {
  // The high bit of GetKeyState tells that the button is down. State and position are taken before
  // the owner is notified, as its handler may run for a while and the stylus may move meanwhile.
  heldAtStart_ = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  GetCursorPos(&heldAt_);
  Menu* m = detail::LiveMenu(menu);
  if (!m) return false;
  // Sent, not posted, so the owner's handler has finished changing items before the menu is
  // measured.
  if (!(flags_ & TPM_NONOTIFY) && IsWindow(owner_)) {
    SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  const menus::MenuLayout layout = menus::LayoutMenu(*m);
  if (!OpenLevel(menu, menus::PlaceAtPoint(layout.size, pt, flags_, exclude), 0)) return false;
  // The first window keeps the capture for the whole session, so that taps outside the menus
  // arrive here too and can dismiss them.
  SetCapture(levels_[0].window);
  return true;
}

bool Tracker::OpenLevel(HMENU menu, POINT topLeft, int indexInParent) {
  Menu* m = detail::LiveMenu(menu);
  if (!m) return false;
  // Only sub-menus are announced here; Open has already announced the first menu, and `levels_` is
  // still empty then.
  if (!levels_.empty() && !(flags_ & TPM_NONOTIFY) && IsWindow(owner_)) {
    SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(static_cast<WORD>(indexInParent), 0));
  }
  Level level;
  level.view = std::make_unique<PopupView>();
  level.view->menu = menu;
  // Measured after the notification, so the rows fit the items as the owner left them.
  level.view->layout = menus::LayoutMenu(*m);
  level.window = menus::CreatePopupWindow(level.view.get(), topLeft, owner_);
  // Nothing has been pushed yet, so a failure leaves the chain as it was.
  if (!level.window) return false;
  levels_.push_back(std::move(level));
  return true;
}

void Tracker::OpenSubMenuOf(std::size_t level, bool selectFirst) {
  // This reference outlives the push in OpenLevel, since the view is on the heap and only its
  // Level may move.
  const PopupView& view = *levels_[level].view;
  const MenuItem* item = ItemAt(level, view.hot);
  if (!item || !item->subMenu || item->grayed()) return;
  if (levels_.size() > level + 1 && levels_[level + 1].view->menu == item->subMenu) return;  // already open
  // Another row's sub-menu may still be open at this depth; it and everything below it must go
  // before a new level is pushed.
  CloseFrom(level + 1);
  Menu* sub = detail::LiveMenu(item->subMenu);
  // An empty sub-menu opens no window.
  if (!sub || sub->items.empty()) return;
  RECT parent;
  GetWindowRect(levels_[level].window, &parent);
  RECT row = view.layout.rows[static_cast<std::size_t>(view.hot)];
  // Rows are in client coordinates and the window has no border outside its client area, so adding
  // its corner gives screen coordinates. A row starting at (1, 21) in a window at (100, 50) lies
  // at (101, 71).
  OffsetRect(&row, parent.left, parent.top);
  const menus::MenuLayout layout = menus::LayoutMenu(*sub);
  if (!OpenLevel(item->subMenu, menus::PlaceBeside(layout.size, parent, row), view.hot)) return;
  // Step works on the deepest menu, which is now the new one. Its highlight starts at -1, so this
  // lands on the first row that is no separator.
  if (selectFirst) Step(+1);
}

// Closes from the deepest menu upwards until `level` menus are left; 0 closes them all.
void Tracker::CloseFrom(std::size_t level) {
  while (levels_.size() > level) {
    Level& last = levels_.back();
    // The window may be gone already, for example destroyed along with its owner; then only the
    // entry is dropped.
    if (IsWindow(last.window)) {
      if (GetCapture() == last.window) ReleaseCapture();
      // Cuts the window's pointer to the view first, so that a paint during destruction finds null
      // and not a view about to be freed.
      SetWindowLong(last.window, GWL_USERDATA, 0);
      DestroyWindow(last.window);
    }
    levels_.pop_back();
  }
}

// Looks the menu up afresh each time, so a menu destroyed or shortened while open gives null. The
// pointer leads into the menu's item vector: don't keep it across anything that may change the
// items.
const MenuItem* Tracker::ItemAt(std::size_t level, int row) const {
  if (level >= levels_.size() || row < 0) return nullptr;
  Menu* m = detail::LiveMenu(levels_[level].view->menu);
  if (!m || static_cast<std::size_t>(row) >= m->items.size()) return nullptr;
  return &m->items[static_cast<std::size_t>(row)];
}

int Tracker::LevelAt(POINT screenPt) const {
  // Deepest first, because a sub-menu may overlap its parent and lies on top of it. The test comes
  // before the decrement takes effect, so the unsigned index ends cleanly after 0.
  for (std::size_t i = levels_.size(); i-- > 0;) {
    RECT r;
    if (GetWindowRect(levels_[i].window, &r) && PtInRect(&r, screenPt)) return static_cast<int>(i);
  }
  return -1;
}

// The stylus over a row: it lights up and its sub-menu opens; deeper menus
// that belong to other rows close.
void Tracker::Hover(std::size_t level, int row) {
  Level& l = levels_[level];
  const MenuItem* item = ItemAt(level, row);
  // A separator never lights up; the stylus over it clears the highlight.
  if (item && item->separator) row = -1;
  const bool keepChild = levels_.size() > level + 1 && item && item->subMenu == levels_[level + 1].view->menu;
  if (!keepChild) CloseFrom(level + 1);
  // Must come before OpenSubMenuOf, which opens the sub-menu of the highlighted row. It is also
  // the last use of `l`, which a push to `levels_` can leave dangling.
  menus::SetHot(l.window, *l.view, row);
  if (item && item->subMenu) OpenSubMenuOf(level, false);
}

// Opens the row's sub-menu with a row highlighted in it, or ends tracking with the item's id. An
// item that is not choosable does nothing, so the menu stays open.
void Tracker::Activate(std::size_t level, int row) {
  const MenuItem* item = ItemAt(level, row);
  if (!item) return;
  if (item->subMenu) {
    OpenSubMenuOf(level, true);
    return;
  }
  if (item->choosable()) Finish(item->id);
}

void Tracker::OnStylus(UINT message, POINT pt, bool buttonDown) {
  const int level = LevelAt(pt);
  // Each pop-up has its own client coordinates, so the screen point is converted for the window of
  // the level asked about.
  auto rowAt = [&](int lv) {
    POINT client = pt;
    ScreenToClient(levels_[static_cast<std::size_t>(lv)].window, &client);
    return menus::RowAt(levels_[static_cast<std::size_t>(lv)].view->layout, client);
  };
  if (message == WM_LBUTTONDOWN) {
    // A new press means the opening hold is over, whatever became of its release.
    heldAtStart_ = false;
    if (level < 0) {
      Finish(0);  // a tap outside dismisses the menu
      return;
    }
    pressed_ = true;
    Hover(static_cast<std::size_t>(level), rowAt(level));
    return;
  }
  // Either axis is enough, and the distance must exceed the threshold: held at (100, 100), a move
  // to (104, 100) still counts as holding, while (105, 100) turns the hold into a drag that can
  // choose.
  if (heldAtStart_ &&
      (std::abs(pt.x - heldAt_.x) > kHeldMoveThreshold || std::abs(pt.y - heldAt_.y) > kHeldMoveThreshold)) {
    heldAtStart_ = false;
    pressed_ = true;  // dragged from the press that opened the menu
  }
  if (message == WM_MOUSEMOVE) {
    // Off the menus nothing changes, so the last highlight and open sub-menus remain while the
    // stylus is dragged outside.
    if (pressed_ && buttonDown && level >= 0) Hover(static_cast<std::size_t>(level), rowAt(level));
    return;
  }
  // WM_LBUTTONUP
  const bool armed = pressed_;
  pressed_ = false;
  heldAtStart_ = false;
  if (armed && level >= 0) {
    const int row = rowAt(level);
    Hover(static_cast<std::size_t>(level), row);
    const MenuItem* item = ItemAt(static_cast<std::size_t>(level), row);
    // A sub-menu row was already dealt with by Hover, so only rows without one are activated on
    // release.
    if (item && !item->subMenu) Activate(static_cast<std::size_t>(level), row);
  }
}

// Moves the highlight of the deepest menu to the next row that is no separator.
void Tracker::Step(int direction) {
  Level& l = levels_.back();
  const int n = static_cast<int>(l.view->layout.rows.size());
  if (n == 0) return;
  int row = l.view->hot;
  // At most one full round, so a menu made up of separators ends the loop with its highlight
  // unchanged. Grayed rows are not skipped.
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the remainder from going negative. With five rows, down from row 4 gives (4 +
    // 1 + 5) % 5 = 0 and up from row 0 gives (0 - 1 + 5) % 5 = 4. With no highlight, down starts
    // at row 0 and up at row 4.
    row = row < 0 ? (direction > 0 ? 0 : n - 1) : (row + direction + n) % n;
    const MenuItem* item = ItemAt(levels_.size() - 1, row);
    if (item && !item->separator) {
      menus::SetHot(l.window, *l.view, row);
      return;
    }
  }
}

// Keys act on the deepest menu. At least one level must be open, or `deepest` would wrap around;
// Run checks this before fetching each message.
void Tracker::OnKey(UINT vk) {
  const std::size_t deepest = levels_.size() - 1;
  switch (vk) {
    case VK_DOWN:
      Step(+1);
      return;
    case VK_UP:
      Step(-1);
      return;
    case VK_RETURN:
      Activate(deepest, levels_[deepest].view->hot);
      return;
    case VK_RIGHT:
      OpenSubMenuOf(deepest, true);
      return;
    case VK_LEFT:
      // Left goes back one menu but never closes the first one; Escape does both.
      if (deepest > 0) CloseFrom(deepest);
      return;
    case VK_ESCAPE:
      if (deepest > 0) {
        CloseFrom(deepest);
      } else {
        Finish(0);
      }
      return;
    default:
      return;
  }
}

// Stylus and keys belong to the menu while it is open; false lets the
// message through (timers, paints, posted messages).
bool Tracker::HandleMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK: {
      // The second tap of a quick pair arrives as a double click and has to count as an ordinary
      // press.
      const UINT message = msg.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg.message;
      // `msg.pt` is in screen coordinates, so it does not matter which window the message was
      // addressed to.
      OnStylus(message, msg.pt, (msg.wParam & MK_LBUTTON) != 0);
      return true;
    }
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(msg.wParam));
      return true;
    case WM_KEYUP:
    case WM_CHAR:
      // Swallowed so that the focused window does not get the rest of a key press whose start went
      // to the menu.
      return true;
    default:
      return false;
  }
}

bool Tracker::Run() {
  MSG msg;
  while (!done_) {
    // A handler run by DispatchMessage may have destroyed the menu's window or its owner. Tracking
    // then ends with nothing chosen.
    if (levels_.empty() || !IsWindow(levels_[0].window)) return true;  // closed under us
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // This loop has consumed the WM_QUIT, so it is posted again for the loop outside, which
      // would otherwise keep running.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (HandleMessage(msg)) continue;
    DispatchMessage(&msg);
  }
  return true;
}

// Clears the tracker on every way out, exceptions included.
struct TrackingScope {
  explicit TrackingScope(Tracker* t) { g_tracker = t; }
  ~TrackingScope() { g_tracker = nullptr; }
  TrackingScope(const TrackingScope&) = delete;
  TrackingScope& operator=(const TrackingScope&) = delete;
};

}  // namespace

bool IsMenuTracking() {
  return g_tracker != nullptr;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  // The nested loop dispatches messages, so a handler can get here while a menu is still open; the
  // second one is refused.
  if (g_tracker) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  if (!detail::LiveMenu(menu)) return FALSE;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (params && params->cbSize != sizeof(TPMPARAMS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Tracker tracker(flags, owner);
  // Declared after the tracker and so destroyed before it: IsMenuTracking is already false when
  // the tracker's destructor closes the windows.
  TrackingScope scope(&tracker);
  if (!tracker.Open(menu, POINT{x, y}, params ? &params->rcExclude : nullptr)) return FALSE;
  // The result is not needed: on WM_QUIT the message has been posted again and chosen() is still
  // 0.
  tracker.Run();
  const UINT id = tracker.chosen();
  // 0 comes back for a dismissal as well as for the failures above.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  // Posted, so the command is handled by a later message loop, once the menu is closed and
  // tracking is over. Only the low 16 bits of the id fit.
  if (id != 0 && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

// The unnamed int and rectangle are ignored; to keep a menu off an area, use the Ex form.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Returns the chosen command's id, or 0 when nothing was chosen or the menu could not open. The
// owner gets no WM_COMMAND, because TPM_RETURNCMD is set.
int TrackDropDownMenu(HMENU menu, RECT anchor, HWND owner) {
  TPMPARAMS params;
  params.rcExclude = anchor;
  // Above the anchor first (a menu bar sits at the bottom of the screen).
  return TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, anchor.left, anchor.top,
                          owner, &params);
}

}  // namespace platform

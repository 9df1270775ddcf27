// A main window with the program's menu bar, and taps scheduled on the open
// drop-down once it is on the screen.
#pragma once

#include <functional>
#include <optional>

#include "menus/popup_window.h"
#include "platform/menu.h"
#include "shell_fixture.h"

namespace shelltest {

inline constexpr int kMenuBarResource = 102;

inline MenuTemplateItem Item(const char16_t* text, UINT id) { return MenuTemplateItem{text, id, MF_STRING, {}}; }
// A drop-down has id 0 because it is reached by its position in the bar and sends no command of
// its own.
inline MenuTemplateItem Drop(const char16_t* text, std::vector<MenuTemplateItem> items) {
  return MenuTemplateItem{text, 0, MF_STRING, std::move(items)};
}

// Four drop-downs in bar order. Favorites ends with a separator, so an item appended to it comes
// after that as its last row; the rename test relies on this.
inline void RegisterProgramMenu() {
  MenuTemplate t;
  t.items = {Drop(u"File", {Item(u"Connect", 40008), Item(u"Options", 40009), Item(u"Exit", 40010)}),
             Drop(u"Commands", {Item(u"Join", 40101), Item(u"Part", 40102), Item(u"List", 40103)}),
             Drop(u"Favorites",
                  {Item(u"Add", 40298), Item(u"Remove", 40299), MenuTemplateItem{u"", 0, MF_SEPARATOR, {}}}),
             Drop(u"Help", {Item(u"Contents", 40005), Item(u"About", 40007)})};
  RegisterMenuResource(kMenuBarResource, std::move(t));
}

// The main window covers y 26 to 294 of the 320-pixel screen and leaves the strip below to the
// bar. SetUp ends with a pump and a Clear, so Commands starts empty in each test.
class MenuBarTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Must come before SHCreateMenuBar, which looks the menu up by this id and fails when it is
    // not registered.
    RegisterProgramMenu();
    main_ = Solid(u"Zorby", 0, 26, 240, 268);
    ASSERT_NE(main_, nullptr);
    SHMENUBARINFO mbi;
    mbi.cbSize = kShMenuBarInfoSize;
    mbi.hwndParent = main_;
    mbi.nToolBarId = kMenuBarResource;
    ASSERT_TRUE(SHCreateMenuBar(&mbi));
    bar_ = mbi.hwndMB;
    ASSERT_NE(bar_, nullptr);
    menu_ = reinterpret_cast<HMENU>(SendMessage(bar_, SHCMBM_GETMENU, 0, 0));
    ASSERT_NE(menu_, nullptr);
    PumpMessages();
    Clear();
  }

  static HWND OpenPopup() { return FindWindow(menus::kPopupMenuClass, nullptr); }
  static RECT RowOnScreen(HWND popup, int row) {
    // The view hangs on the popup window, so this may be called only while the drop-down is open,
    // in practice from an onOpen callback. Rows are in client coordinates and are shifted by the
    // client origin; a row that does not exist makes at() throw.
    auto* view = reinterpret_cast<menus::PopupView*>(GetWindowLong(popup, GWL_USERDATA));
    RECT r = view->layout.rows.at(static_cast<size_t>(row));
    POINT o{0, 0};
    ClientToScreen(popup, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
  }

  // Taps the bar at x, then lets `onOpen` look at the open drop-down and
  // return the screen point to tap next (nothing: Escape).
  void TapBarThen(int x, std::function<std::optional<POINT>(HWND popup)> onOpen) {
    using Kind = InputEvent::Kind;
    // y 307 lies inside the bar at the bottom of the 320-pixel screen.
    backend_->Push(Stylus(Kind::StylusDown, x, 307));
    backend_->Push(Stylus(Kind::StylusUp, x, 307));
    bool asked = false;
    // Supplies input while the menu loop runs nested in the pump below. onOpen is asked once per
    // call; an Escape is handed back directly through out, while a tap is pushed to the backend's
    // queue and false is returned.
    backend_->SetEventSource([this, onOpen, asked](InputEvent& out, int timeoutMs) mutable {
      HWND popup = OpenPopup();
      // Polls (timeout 0) come before the drop-down has painted; decide when
      // the menu loop really waits.
      if (!popup || asked || timeoutMs == 0) {
        // A negative timeout is a wait without end. Throwing turns what would be a hung test into
        // a failure.
        if (timeoutMs < 0) throw std::logic_error("the drop-down waits for input that cannot come");
        // The wait passes on the backend's clock, so timers fall due without any real delay.
        backend_->AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
        return false;
      }
      asked = true;
      std::optional<POINT> next = onOpen(popup);
      if (!next) {
        InputEvent esc;
        esc.kind = Kind::KeyDown;
        esc.vk = VK_ESCAPE;
        out = esc;
        return true;
      }
      backend_->Push(Stylus(Kind::StylusDown, next->x, next->y));
      backend_->Push(Stylus(Kind::StylusUp, next->x, next->y));
      return false;
    });
    PumpMessages();
    // The source holds onOpen, which usually refers to locals of the calling test, so it must not
    // outlive this call.
    backend_->SetEventSource(nullptr);
  }

  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  // Ids sent to the main window since the last Clear, in order; a test that makes several choices
  // sees them together.
  std::vector<WORD> Commands() const {
    std::vector<WORD> out;
    for (const auto& s : Only({WM_COMMAND})) {
      if (s.hwnd == main_) out.push_back(LOWORD(s.wParam));
    }
    return out;
  }

  HWND main_ = nullptr;
  HWND bar_ = nullptr;
  HMENU menu_ = nullptr;
};

}  // namespace shelltest

// A headless screen with a parent window that keeps a copy of every
// notification and owner-draw record its common controls send.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless_input.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "platform/window.h"
#include "window/window_internal.h"

namespace cctest {

using namespace platform;

// One notification, copied because the sender's record need not outlive the WM_NOTIFY call. The
// two larger records are filled just for list view senders, lv for LVN_INSERTITEM as well;
// otherwise they keep their defaults.
struct Note {
  UINT code = 0;
  int id = 0;
  HWND from = nullptr;
  NMLISTVIEW lv;       // LVN_ITEMCHANGING / LVN_ITEMCHANGED / LVN_DELETEITEM / LVN_COLUMNCLICK
  NMITEMACTIVATE act;  // NM_CLICK / NM_DBLCLK from a list view
};

struct ParentLog {
  std::vector<Note> notes;
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<POINT> contextMenus;  // screen points
  // Answers a notification; unset: 0.
  std::function<LRESULT(NMHDR*)> onNotify;
  // Paints an owner-drawn item; unset: nothing is painted.
  std::function<void(const DRAWITEMSTRUCT&)> onDraw;
  int measuredHeight = 0;  // WM_MEASUREITEM answer when not 0
};

// A window procedure is a plain function and cannot reach the test object, so both meet in this
// single static log. Nothing empties it by itself; the fixture does so around each test.
inline ParentLog& Log() {
  static ParentLog log;
  return log;
}

// The codes for which ParentProc reads lParam as an NMLISTVIEW. A code added here must really
// carry that record.
inline bool IsListViewItemCode(UINT code) {
  return code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED || code == LVN_DELETEITEM ||
         code == LVN_COLUMNCLICK || code == LVN_INSERTITEM;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      Note note;
      note.code = hdr->code;
      note.id = static_cast<int>(hdr->idFrom);
      note.from = hdr->hwndFrom;
      // The code alone does not tell which record lParam points to: NM_CLICK also comes from
      // controls that send a smaller one. Checking the sender's class first keeps the casts below
      // from reading past its end.
      const bool fromListView = [&] {
        char16_t name[32] = {};
        GetClassName(hdr->hwndFrom, name, 32);
        return std::u16string(name) == WC_LISTVIEW;
      }();
      if (fromListView && IsListViewItemCode(hdr->code)) note.lv = *reinterpret_cast<NMLISTVIEW*>(lParam);
      if (fromListView && (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK)) {
        note.act = *reinterpret_cast<NMITEMACTIVATE*>(lParam);
      }
      // Custom draw notices come with painting, so logging them would make the list depend on
      // repaints. onNotify still gets them and its answer still counts.
      if (hdr->code != NM_CUSTOMDRAW) Log().notes.push_back(note);
      return Log().onNotify ? Log().onNotify(hdr) : 0;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Log().draws.push_back(*dis);
      // Called during the message because the DC in the record is meant for drawing now; the
      // logged copy is for looking at the fields later.
      if (Log().onDraw) Log().onDraw(*dis);
      return TRUE;
    }
    case WM_MEASUREITEM:
      // With 0 the height already in the record is left as the control sent it.
      if (Log().measuredHeight > 0)
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Log().measuredHeight;
      return TRUE;
    case WM_CONTEXTMENU:
      Log().contextMenus.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

inline constexpr const char16_t* kParentClass = u"CcParent";

class CommonControlTest : public inputtest::ParentWindowTest {
 protected:
  void SetUp() override {
    // Emptied before the parent exists, so that messages sent while it is created land in the new
    // log.
    Log() = ParentLog{};
    InstallScreen();
    CreateParent(kParentClass, ParentProc,
                 reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1)),
                 WS_POPUP | WS_VISIBLE);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    // The window system goes first; anything logged on the way down is wiped by the next line,
    // together with the test's callbacks.
    ResetWindowSystem();
    Log() = ParentLog{};
  }

  HWND Make(const char16_t* cls, DWORD style, int x, int y, int w, int h, int id = 7, DWORD exStyle = 0) {
    // For a child window the menu argument carries the control id, which comes back as Note::id.
    return CreateWindowEx(exStyle, cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }

  std::vector<Note> NotesWith(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : Log().notes) {
      if (n.code == code) out.push_back(n);
    }
    return out;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const Note& n : Log().notes) out.push_back(n.code);
    return out;
  }

  // The screen after everything pending has been painted.
  const Surface& Screen() {
    PumpMessages();
    return detail::ScreenSurface();
  }
  COLORREF ScreenAt(int x, int y) { return ColorrefFromPixel(Screen().at(x, y)); }
  // How many pixels of one colour lie inside r (screen coordinates).
  int CountColour(const RECT& r, COLORREF c) {
    const Surface& s = Screen();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (s.contains(x, y) && s.at(x, y) == PixelFromColorref(c)) ++n;
    return n;
  }
};

// Fills a list view with rows of text cells; returns the row count.
inline int AddRows(HWND lv, const std::vector<std::vector<std::u16string>>& rows) {
  // Rows go in from index 0 and each needs at least one cell, as row[0] is read unchecked. A list
  // view that sorts its items could return another index and fail the check below.
  int n = 0;
  for (const auto& row : rows) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = n;
    item.pszText = const_cast<LPWSTR>(row[0].c_str());
    // Row 2 carries 102, so a row can still be recognised after its index has changed.
    item.lParam = 100 + n;
    const int at = ListView_InsertItem(lv, &item);
    EXPECT_EQ(at, n);
    for (std::size_t c = 1; c < row.size(); ++c)
      ListView_SetItemText(lv, at, static_cast<int>(c), row[c].c_str());
    ++n;
  }
  return n;
}

inline void AddColumns(HWND lv, const std::vector<std::pair<std::u16string, int>>& columns) {
  int i = 0;
  for (const auto& [text, width] : columns) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPWSTR>(text.c_str());
    col.cx = width;
    EXPECT_EQ(ListView_InsertColumn(lv, i, &col), i);
    ++i;
  }
}

inline std::u16string ItemText(HWND lv, int item, int sub = 0) {
  // Room for 255 characters and the ending zero.
  char16_t buf[256] = {};
  ListView_GetItemText(lv, item, sub, buf, 256);
  return buf;
}

}  // namespace cctest

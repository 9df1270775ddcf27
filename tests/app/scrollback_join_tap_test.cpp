// A tap on a "#channel" word in a real view, with the procedures the client
// puts in: the client sends the join to the (loopback) server, as it sends
// a typed "/join #channel".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/menu_commands.h"
#include "handlers_fixture.h"
#include "platform/window.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/line_store.h"
#include "scrollback/view_font.h"
#include "scrollback/view_links.h"

namespace handlertest {
namespace {

using namespace platform;

WNDPROC g_mainProc = nullptr;

// The main window tells the views' procedures the connection's socket.
LRESULT SocketMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == UM_GETSOCKET) return App().socket;
  return CallWindowProc(g_mainProc, hwnd, msg, wParam, lParam);
}

class JoinTapTest : public HandlerTest {
 protected:
  bool RealViews() const override { return true; }
  void SetUp() override {
    HandlerTest::SetUp();
    ProvideMenuCommands();
    g_mainProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SocketMainProc)));
    App().hwndTab = tab;
    Channel(u"#here", {u"@op", u"carol"});
  }
  void TearDown() override {
    ViewLinkProcs() = ViewLinks{};
    HandlerTest::TearDown();
  }

  HWND Show(std::u16string_view name) {
    const int i = Index(name);
    EXPECT_GE(i, 0);
    Select(i);
    return pobierz_hwndtxtbiez(tab, i);
  }

  // The middle of the characters [start, start + count) of the view's
  // newest line, where the view draws them, and the row of the line they
  // start on.
  static POINT MiddleOf(HWND view, std::size_t start, std::size_t count, int* row) {
    ColorEditState& st = *ColorEdit_State(view, u"test");
    ColorEdit_FlushPending(view, st);
    const RECT text = ColorEdit_TextRect(view, st, u"test");
    ScopedViewFont font(st.backDC, u"test");
    const BottomLine bottom =
        ColorEdit_FindBottomLine(st.backDC, text, st.lines, st.pos + st.Height() - 1, st.total, st.layout);
    const LineNode* newest = st.lines.Newest();
    EXPECT_EQ(bottom.node, newest);
    if (!newest) return {};
    const int top =
        text.bottom + bottom.overhang - ColorEdit_LineHeight(st.layout, st.backDC, text, st.lines, *newest);
    const std::vector<LineCell> cells =
        LineRangeCells(st.backDC, newest->text, start, count, text.left, top, WrapWidth(text));
    EXPECT_FALSE(cells.empty());
    if (cells.empty()) return {};
    const RECT& c = cells.front().cell;
    *row = (c.top - top) / (c.bottom - c.top);
    return {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
  }

  static void Tap(HWND view, POINT at) {
    const LPARAM p = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    SendMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, p);
    SendMessage(view, WM_LBUTTONUP, 0, p);
    PumpMessages();
  }
};

TEST_F(JoinTapTest, ATapOnAChannelWordSendsItsJoin) {
  struct Case {
    const char* name;
    std::u16string tab;
    std::u16string line;  // as it comes, formatting codes and all
    std::u16string word;  // the tapped word as shown
    bool wrapped;         // on a row below the line's first
    std::string sent;
  };
  const Case cases[] = {
      {"in the status view", u"", u"*** try #zorby for help", u"#zorby", false, "join #zorby\n"},
      {"in bold in a channel", u"#here", u"<carol> come to \x02##c++\x02 later", u"##c++", false,
       "join ##c++\n"},
      {"half coloured, on the wrapped row", u"#here",
       u"<op> a long line that wraps onto a second row before it names \x03"
       u"04#ab\x03"
       u"cd",
       u"#abcd", true, "join #abcd\n"},
      {"a plain word joins nothing", u"#here", u"<op> nothing to join here", u"nothing", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND view = Show(c.tab);
    ASSERT_NE(view, nullptr);
    SendMessage(view, UM_ADDLINE, 0, reinterpret_cast<LPARAM>(c.line.c_str()));
    PumpMessages();
    const std::u16string shown = ColorEdit_State(view, u"test")->lines.Newest()->text.str();
    const std::size_t at = shown.find(c.word);
    ASSERT_NE(at, std::u16string::npos);
    int row = -1;
    const POINT middle = MiddleOf(view, at, c.word.size(), &row);
    EXPECT_EQ(row > 0, c.wrapped) << row;
    Tap(view, middle);
    EXPECT_EQ(Sent(), c.sent);
  }
}

}  // namespace
}  // namespace handlertest

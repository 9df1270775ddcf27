// The documentation's picture of a search in a channel: the real main
// window, connected to ngircd, where peers talk about a build, one posting
// an address; the word searched for is marked in every line, in bold and
// monospace too, and the current match stands apart.
#include <string>
#include <vector>

#include "e2e/screenshot_fixture.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "scrollback/find.h"
#include "scrollback/view_font.h"

using namespace platform;

namespace {

constexpr char16_t kChannel[] = u"#dev";

class FindLinkShot : public ScreenshotTest {
 protected:
  FindLinkShot() : ScreenshotTest(kChannel) {}

  void SetUp() override {
    ScreenshotTest::SetUp();
    RegZapiszLONG(u"mirc_colors", 1);
  }
};

// Where the view draws characters [start, start + count) of its line with
// this text: the cells in screen coordinates, and the font's ascent.
struct OnScreen {
  std::vector<RECT> cells;
  int ascent = 0;
  COLORREF colour = 0;
};
OnScreen Locate(HWND view, const std::u16string& lineText, std::size_t start, std::size_t count) {
  OnScreen out;
  ColorEditState& st = *ColorEdit_State(view, u"test");
  const RECT text = ColorEdit_TextRect(view, st, u"test");
  ScopedViewFont font(st.backDC, u"test");
  TEXTMETRIC tm{};
  GetTextMetrics(st.backDC, &tm);
  out.ascent = tm.tmAscent;
  const BottomLine bottom =
      ColorEdit_FindBottomLine(st.backDC, text, st.lines, st.pos + st.Height() - 1, st.total, st.layout);
  int e = text.bottom + bottom.overhang;
  for (const LineNode* n = bottom.node; n; n = n->prev) {
    const int t = e - ColorEdit_LineHeight(st.layout, st.backDC, text, st.lines, *n);
    if (n->text.str() == lineText) {
      out.colour = n->colour;
      for (const LineCell& c :
           LineRangeCells(st.backDC, n->text, start, count, text.left, t, WrapWidth(text))) {
        POINT a{c.cell.left, c.cell.top};
        POINT b{c.cell.right, c.cell.bottom};
        ClientToScreen(view, &a);
        ClientToScreen(view, &b);
        out.cells.push_back(RECT{a.x, a.y, b.x, b.y});
      }
      break;
    }
    e = t;
  }
  return out;
}

TEST_F(FindLinkShot, AMarkedSearchAndAnUnderlinedLink) {
  scripted::Peer& alice = PeerInChannel("alice");
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Join());
  scripted::Peer& bob = PeerInChannel("bob");
  ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"*** bob has joined #dev"); }));

  const std::u16string address = u"https://example.org/nightly";
  Says(alice, "alice", u"nightly builds: " + address);
  Says(bob, "bob",
       u"the \x02"
       u"build\x02 fails on arm");
  Says(alice, "alice",
       u"its \x11"
       u"build.log\x11 says \x03"
       u"04out of memory\x03");
  Says(bob, "bob", u"a rebuild fixed it");
  const HWND view = ChannelView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(ColorEdit_Find(view, u"BUILD"), 4u);
  // The current one on the monospace word.
  ASSERT_TRUE(ColorEdit_FindStep(view, FindDirection::Older));

  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), ChannelIndex());
  const Surface& screen = SettledScreen();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  const RECT shown = ScreenRect(view);
  EXPECT_GT(CountColour(screen, shown, kFindMarkColour), 3 * 40) << "three marked";
  const std::u16string current = u"<alice> its build.log says out of memory";
  const OnScreen c = Locate(view, current, current.find(u"build"), 5);
  ASSERT_EQ(c.cells.size(), 1u);
  const RECT& cell = c.cells[0];
  EXPECT_GT(CountColour(screen, cell, GetSysColor(COLOR_HIGHLIGHT)),
            (cell.right - cell.left) * (cell.bottom - cell.top) / 2)
      << "the current one";
  // The address's underline: the row below its letters in the line's colour.
  const std::u16string linkLine = u"<alice> nightly builds: " + address;
  const OnScreen link = Locate(view, linkLine, linkLine.find(address), address.size());
  ASSERT_FALSE(link.cells.empty());
  for (const RECT& r : link.cells) {
    const RECT underline{r.left, r.top + link.ascent + 1, r.right, r.top + link.ascent + 2};
    EXPECT_EQ(CountColour(screen, underline, link.colour), r.right - r.left) << "row at " << r.top;
  }
  ASSERT_TRUE(WroteDocShot(screen, "find-and-link.png"));
}

}  // namespace

// Selecting with the stylus: highlighting while dragging, copying on lifting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrollback/line_store.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

const std::u16string kL1 = u"alpha beta gamma";
const std::u16string kL2 = u"delta epsilon";
const std::u16string kL3 = u"zeta eta theta";

class SelectTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    App().colours[COL_TEXT_BK] = RGB(255, 255, 255);
    dc_ = CreateCompatibleDC(nullptr);
    font_ = zmien_font(dc_, kScrollbackFontHeight);
    SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, GetStockFont(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
    ScrollbackTest::TearDown();
  }
  // x of the boundary before character n as the view draws it (rows start
  // kTextInset in): a point there hits character n.
  int X(const std::u16string& s, int n) {
    SIZE size;
    GetTextExtentPoint32(dc_, s.c_str(), n, &size);
    return kTextInset + size.cx;
  }
  // Three one-row lines at the bottom of a tall view; rowY(i) is the middle
  // of line i's row (0 the oldest).
  HWND ThreeLines() {
    HWND v = View(240, 200);
    Add(v, kL1, kRed);
    Add(v, kL2, kGreen);
    Add(v, kL3, kBlue);
    PumpMessages();
    height_ = State(v).Height();
    return v;
  }
  int RowY(int line) const { return height_ - 13 * (3 - line) + 6; }
  static int HighlightIn(const Pixels& p, int left, int top, int right, int bottom) {
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += p.at(x, y) == hl;
    return n;
  }
  // Sent straight to the view, as the stylus messages would be.
  static void Down(HWND v, int x, int y) { SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, Pt(x, y)); }
  static void Move(HWND v, int x, int y) { SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, Pt(x, y)); }
  static void Up(HWND v, int x, int y) { SendMessage(v, WM_LBUTTONUP, 0, Pt(x, y)); }
  static LPARAM Pt(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  int height_ = 0;
};

TEST_F(SelectTest, ThreeLinesAreHighlightedAndCopiedWithLineBreaksBetween) {
  HWND v = ThreeLines();
  const int ax = X(kL1, 6), bx = X(kL3, 4);
  Stylus(v, InputEvent::Kind::StylusDown, ax, RowY(0));
  Stylus(v, InputEvent::Kind::StylusMove, bx, RowY(2));
  PumpMessages();
  const Pixels p = Back(v);
  const int t = height_ - 39;
  EXPECT_EQ(HighlightIn(p, 0, t, ax, t + 13), 0);               // the first line's beginning
  EXPECT_GT(HighlightIn(p, ax, t, X(kL1, 16), t + 13), 0);      // its end
  EXPECT_GT(HighlightIn(p, 0, t + 13, X(kL2, 13), t + 26), 0);  // the whole middle line
  EXPECT_GT(HighlightIn(p, 0, t + 26, bx, t + 39), 0);          // the last line's beginning
  EXPECT_EQ(HighlightIn(p, bx, t + 26, 240 - 20, t + 39), 0);   // not its end
  Stylus(v, InputEvent::Kind::StylusUp, bx, RowY(2));
  PumpMessages();
  EXPECT_EQ(Clipboard(), kL1.substr(6) + u"\n" + kL2 + u"\n" + kL3.substr(0, 4));
  // Lifting repaints without highlight.
  EXPECT_EQ(HighlightIn(Back(v), 0, 0, State(v).rcClient.right, height_), 0);
}

TEST_F(SelectTest, EitherDirectionSelectsTheSameCharacters) {
  HWND v = ThreeLines();
  struct Case {
    POINT from, to;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {{X(kL1, 3), RowY(0)}, {X(kL1, 9), RowY(0)}, kL1.substr(3, 6)},
      {{X(kL1, 9), RowY(0)}, {X(kL1, 3), RowY(0)}, kL1.substr(3, 6)},
      {{X(kL3, 4), RowY(2)}, {X(kL1, 6), RowY(0)}, kL1.substr(6) + u"\n" + kL2 + u"\n" + kL3.substr(0, 4)},
      {{X(kL2, 2), RowY(1)}, {X(kL3, 14), RowY(2)}, kL2.substr(2) + u"\n" + kL3},
  };
  for (const Case& c : cases) {
    SetClipboard(u"before");
    Drag(v, c.from, c.to);
    EXPECT_EQ(Clipboard(), c.expected);
  }
}

// Breaks go only between two lines that both give text: none where the
// selection begins or ends at a line's end or begins a line.
TEST_F(SelectTest, NoBreakLeadsOrTrailsTheCopiedText) {
  HWND v = ThreeLines();
  struct Case {
    const char* name;
    POINT from, to;
    std::u16string expected;
  };
  const int pastEnd = 240 - 30;  // right of every line's text, left of the bar
  const std::vector<Case> cases = {
      {"within one line", {X(kL2, 1), RowY(1)}, {X(kL2, 7), RowY(1)}, kL2.substr(1, 6)},
      {"a whole line", {0, RowY(1)}, {pastEnd, RowY(1)}, kL2},
      {"ending at a line's end", {X(kL1, 6), RowY(0)}, {pastEnd, RowY(1)}, kL1.substr(6) + u"\n" + kL2},
      {"ending at the next line's start", {X(kL1, 6), RowY(0)}, {0, RowY(2)}, kL1.substr(6) + u"\n" + kL2},
      {"starting at a line's end", {pastEnd, RowY(0)}, {X(kL2, 5), RowY(1)}, kL2.substr(0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboard(u"before");
    Drag(v, c.from, c.to);
    EXPECT_EQ(Clipboard(), c.expected);
  }
}

// The count is of selected characters: the breaks come on top of it, and an
// empty line inside the selection keeps its own break.
TEST_F(SelectTest, TheCountLeavesTheBreaksOut) {
  LineList list;
  for (const char16_t* text : {u"first", u"", u"third", u"fourth"}) ColorEdit_AddLine(list, text, 0);
  struct Case {
    std::size_t line;
    int start, count;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {0, 2, 3, u"rst"}, {0, 2, 4, u"rst\n\nt"}, {0, 0, 10, u"first\n\nthird"}, {1, 0, 3, u"thi"},
      {2, 3, 2, u"rd"},  {2, 3, 3, u"rd\nf"},    {3, 0, 20, u"fourth"},  // more than there is: nothing after
                                                                         // the newest line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " start " << c.start << " count " << c.count);
    SetClipboard(u"before");
    EXPECT_EQ(KopiujDoSchowka(list.At(c.line), c.start, c.count), 1);
    EXPECT_EQ(Clipboard(), c.expected);
  }
}

TEST_F(SelectTest, ATapCopiesNothing) {
  HWND v = ThreeLines();
  SetClipboard(u"kept");
  Stylus(v, InputEvent::Kind::StylusDown, X(kL2, 4), RowY(1));
  Stylus(v, InputEvent::Kind::StylusUp, X(kL2, 4), RowY(1));
  PumpMessages();
  EXPECT_EQ(Clipboard(), u"kept");
  // A drag that ends on the character it began at selects nothing either.
  Down(v, X(kL2, 4), RowY(1));
  Move(v, X(kL2, 4) + 1, RowY(1));
  Up(v, X(kL2, 4) + 1, RowY(1));
  EXPECT_EQ(Clipboard(), u"kept");
}

TEST_F(SelectTest, TapAndHoldOpensTheMenuAndStartsNoSelection) {
  HWND v = ThreeLines();
  SetClipboard(u"kept");
  std::vector<UINT> seen;
  static std::vector<UINT>* record = nullptr;
  record = &seen;
  SetWindowLong(v, GWL_WNDPROC,
                reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                  record->push_back(m);
                  return ColorEditProc(h, m, w, l);
                }));
  Stylus(v, InputEvent::Kind::StylusDown, X(kL1, 2), RowY(0));
  PumpMessages();  // held still: the menu opens, and Escape closes it
  Stylus(v, InputEvent::Kind::StylusMove, X(kL3, 8), RowY(2));
  Stylus(v, InputEvent::Kind::StylusUp, X(kL3, 8), RowY(2));
  PumpMessages();
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_CONTEXTMENU), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_INITMENUPOPUP), seen.end());
  EXPECT_EQ(Clipboard(), u"kept");
  EXPECT_EQ(ColorEditGlobals().anchorX, -1);
  EXPECT_EQ(HighlightIn(Back(v), 0, 0, State(v).rcClient.right, height_), 0);
  SetWindowLong(v, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ColorEditProc));
}

// A drag whose other end lies on no painted row highlights up to the top of
// the view; the copy starts where the highlight does, never at a start left
// by an earlier drag.
TEST_F(SelectTest, ADragEndingOnNoRowCopiesWhatIsHighlighted) {
  HWND v = ThreeLines();
  Drag(v, {X(kL2, 2), RowY(1)}, {X(kL2, 7), RowY(1)});  // records a start in line 2
  ASSERT_EQ(Clipboard(), kL2.substr(2, 5));
  // From the middle line up into the empty space above the oldest line.
  Drag(v, {X(kL2, 5), RowY(1)}, {30, 10});
  EXPECT_EQ(Clipboard(), kL1 + u"\n" + kL2.substr(0, 5));
  // From the newest line up and out of the view (y above 0).
  Down(v, X(kL3, 4), RowY(2));
  Move(v, 20, -5);
  Up(v, 20, -5);
  EXPECT_EQ(Clipboard(), kL1 + u"\n" + kL2 + u"\n" + kL3.substr(0, 4));
}

TEST_F(SelectTest, InAFullViewTheCopyStartsAtTheTopmostVisibleLine) {
  HWND v = View(240, 100);
  std::vector<std::u16string> lines;
  for (int i = 0; i < 30; ++i) {
    lines.push_back(u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u" of the view");
    Add(v, lines.back());
  }
  PumpMessages();
  const int h = State(v).Height();
  const int visible = (h + 12) / 13;  // rows with any pixel inside the view
  Down(v, X(lines[29], 6), h - 7);
  Move(v, 10, -20);
  Up(v, 10, -20);
  std::u16string expected;
  for (int i = 30 - visible; i < 29; ++i) expected += lines[static_cast<size_t>(i)] + u"\n";
  expected += lines[29].substr(0, 6);
  EXPECT_EQ(Clipboard(), expected);
}

}  // namespace
}  // namespace sbtest

namespace sbtest {
namespace {

// The line a selection starts in is held by pointer; thousands of lines
// arriving before the stylus lifts leave it valid.
TEST_F(SelectTest, TheSelectionSurvivesLinesArrivingBeforeTheLift) {
  HWND v = ThreeLines();
  Down(v, X(kL1, 6), RowY(0));
  Move(v, X(kL2, 5), RowY(1));
  for (int i = 0; i < 5000; ++i) Add(v, u"flood line");
  Up(v, 0, 0);
  EXPECT_EQ(Clipboard(), kL1.substr(6) + u"\n" + kL2.substr(0, 5));
}

}  // namespace
}  // namespace sbtest

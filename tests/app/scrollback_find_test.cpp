// Searching a view's lines: the matches found, stepping through them, lines
// leaving the store, the highlights painted, and the view's menu items that
// start a search through the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/irc_format.h"
#include "commands/menu_commands.h"
#include "core/main_window.h"
#include "display/context_menus.h"
#include "numerics_fixture.h"
#include "platform/menu.h"
#include "platform/registry.h"
#include "scrollback/find.h"
#include "scrollback/view_font.h"
#include "scrollback/view_menus.h"
#include "scrollback_fixture.h"

// Checks the search at three depths. The first tests call the Find functions on a bare list of
// lines with no window, and compare the whole search state after each step. The next ones search a
// headless view and compare copies of its back buffer taken before and after, so the plain copy
// has to be read before the search starts. The last ones script keys through the real context menu
// and prompt, then read the view's search state. Matches name a line by its index, which does not
// shift when older lines are dropped, and the expected values throughout rest on that.
void RegisterBuiltInMenus();

namespace {

using namespace platform;

// A store of the given lines, as a view keeps them.
struct Store {
  LineList lines;
  explicit Store(const std::vector<std::u16string>& texts) {
    // Lines get the indexes 0, 1, 2 and so on in the order given, so an expected match can name a
    // line by its place in the list of texts.
    for (const std::u16string& t : texts) ColorEdit_AddLine(lines, t, 0);
  }
};

struct SearchCase {
  const char* name;
  std::vector<std::u16string> lines;
  // Starts and lengths count UTF-16 units. The emoji case searches for three units, two surrogates
  // and a letter, and finds them at 1, just after the one-unit "x".
  std::u16string text;
  std::vector<FindMatch> matches;  // line number, start
};

TEST(FindSearch, MatchesIgnoreCaseInNarrowAndWideLines) {
  // After a match the scan resumes behind it: in "aaaa aa" the text "aa" is found at 0, 2 and 5,
  // and not at 1. The cases with U+039C and U+0178 search one-byte lines for characters above
  // U+00FF whose case partners lie below it, so a narrow line cannot be skipped just because the
  // search text is wide.
  const SearchCase cases[] = {
      {"letter case ignored", {u"Hello world", u"HELLO", u"say hello"}, u"hElLo", {{0, 0}, {1, 0}, {2, 4}}},
      {"several in a line, none overlapping", {u"aaaa aa"}, u"aa", {{0, 0}, {0, 2}, {0, 5}}},
      {"Latin-1 capitals in a one-byte line", {u"CAF\u00C9 au lait"}, u"caf\u00E9", {{0, 0}}},
      {"wide lines",
       {u"\u041F\u0440\u0438\u0432\u0435\u0442 \u041C\u0418\u0420",
        u"\u043C\u0438\u0440 x \u043C\u0438\u0440"},
       u"\u043C\u0438\u0440",
       {{0, 7}, {1, 0}, {1, 6}}},
      {"an ASCII word in a wide line", {u"\u65E5\u672C Zorby!"}, u"ZORBY", {{0, 3}}},
      {"micro sign in a one-byte line found by Greek mu", {u"5 \u00B5s"}, u"\u039C", {{0, 2}}},
      {"y with diaeresis found by its capital", {u"na\u00EFve caf\u00FF"}, u"CAF\u0178", {{0, 6}}},
      {"a pair of surrogates matched exactly", {u"x\U0001F600y"}, u"\U0001F600Y", {{0, 1}}},
      {"nothing matches", {u"alpha", u"beta"}, u"gamma", {}},
      {"never across two lines", {u"abc", u"def"}, u"cd", {}},
      {"longer than every line", {u"ab", u""}, u"abc", {}},
      {"a blank is a character", {u"a b", u"ab"}, u"a b", {{0, 0}}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store s(c.lines);
    FindState find;
    EXPECT_EQ(Find_Start(find, s.lines, c.text), c.matches.size());
    EXPECT_EQ(find.matches, c.matches);
    // The empty case is split off because size() - 1 would wrap round for a size of zero.
    EXPECT_EQ(find.current, c.matches.empty() ? kNoMatch : c.matches.size() - 1) << "the newest is current";
    // One length serves all matches of a search, so folding the case must keep the number of
    // units.
    EXPECT_EQ(find.Length(), c.text.size());
  }
}

TEST(FindSearch, EmptyTextChangesNothingAndANewSearchReplacesTheOld) {
  Store s({u"one two", u"two three", u"three"});
  FindState find;
  ASSERT_EQ(Find_Start(find, s.lines, u"two"), 2u);
  // Stepping first makes the check below tell more: the current match is now 0, while a repeated
  // search for "two" would have put it back to 1.
  ASSERT_TRUE(Find_Step(find, FindDirection::Older));
  EXPECT_EQ(Find_Start(find, s.lines, u""), 0u);
  EXPECT_EQ(find.folded, u"two");
  EXPECT_EQ(find.matches, (std::vector<FindMatch>{{0, 4}, {1, 0}}));
  EXPECT_EQ(find.current, 0u);
  EXPECT_EQ(Find_Start(find, s.lines, u"THREE"), 2u);
  EXPECT_EQ(find.matches, (std::vector<FindMatch>{{1, 4}, {2, 0}}));
  EXPECT_EQ(find.current, 1u);
  EXPECT_EQ(Find_Start(find, s.lines, u"none"), 0u);
  EXPECT_TRUE(find.matches.empty());
  EXPECT_EQ(find.Current(), nullptr);
  // Active is not the same as having matches. It tells a search that found nothing, which goes on
  // examining added lines, from no search at all.
  EXPECT_TRUE(find.Active()) << "a search that found nothing still takes new lines";
}

TEST(FindSearch, SteppingGoesOlderAndNewerAndStopsAtTheEnds) {
  Store s({u"x", u"x", u"x"});
  FindState find;
  EXPECT_FALSE(Find_CanStep(find, FindDirection::Older));
  EXPECT_FALSE(Find_Step(find, FindDirection::Newer)) << "no search";
  ASSERT_EQ(Find_Start(find, s.lines, u"X"), 3u);
  struct Step {
    FindDirection direction;
    bool moved;
    std::size_t current;
  };
  // With three matches the newest is number 2. The walk pushes against that end, goes down to 0,
  // pushes against the other end and comes back, so both refusals are seen to leave the current
  // match alone.
  const Step steps[] = {
      {FindDirection::Newer, false, 2}, {FindDirection::Older, true, 1}, {FindDirection::Older, true, 0},
      {FindDirection::Older, false, 0}, {FindDirection::Newer, true, 1}, {FindDirection::Newer, true, 2},
      {FindDirection::Newer, false, 2},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Asked before the step, since the step changes the state that the answer depends on. Both
    // have to agree with the table.
    EXPECT_EQ(Find_CanStep(find, steps[i].direction), steps[i].moved) << i;
    EXPECT_EQ(Find_Step(find, steps[i].direction), steps[i].moved) << i;
    EXPECT_EQ(find.current, steps[i].current) << i;
  }
  Find_Clear(find);
  EXPECT_FALSE(find.Active());
  EXPECT_FALSE(Find_CanStep(find, FindDirection::Older));
}

TEST(FindSearch, LinesAddedLaterAreSearchedAndTheCurrentStays) {
  Store s({u"cat", u"dog"});
  FindState find;
  ASSERT_EQ(Find_Start(find, s.lines, u"bird"), 0u);
  ColorEdit_AddLine(s.lines, u"a Bird and a bird", 0);
  // Takes the node just stored, so it has to follow ColorEdit_AddLine. The node carries its index
  // 2, which both matches get, at 2 and 13 in "a Bird and a bird".
  Find_AddLine(find, *s.lines.Newest());
  EXPECT_EQ(find.matches, (std::vector<FindMatch>{{2, 2}, {2, 13}}));
  // Going from no match to two picks the first of them, not the newest as Find_Start does. From
  // then on further matches are appended and the current one stays.
  EXPECT_EQ(find.current, 0u) << "the first match of a search that had none";
  ColorEdit_AddLine(s.lines, u"BIRD", 0);
  Find_AddLine(find, *s.lines.Newest());
  EXPECT_EQ(find.current, 0u);
  EXPECT_EQ(find.matches.back(), (FindMatch{3, 0}));
  FindState off;
  Find_AddLine(off, *s.lines.Newest());
  EXPECT_TRUE(off.matches.empty()) << "no search, nothing found";
}

TEST(FindSearch, DroppedLinesTakeTheirMatchesAndTheCurrentStaysOnAHeldOne) {
  struct Case {
    const char* name;
    std::size_t current;  // before
    std::size_t firstKept;
    std::vector<FindMatch> left;
    std::size_t after;
  };
  // Matches on lines 0, 1, 1, 3 and 4.
  const Case cases[] = {
      {"nothing dropped", 2, 0, {{0, 0}, {1, 0}, {1, 2}, {3, 0}, {4, 0}}, 2},
      {"current after the dropped", 3, 2, {{3, 0}, {4, 0}}, 0},
      {"current among the dropped moves to the oldest left", 1, 2, {{3, 0}, {4, 0}}, 0},
      {"newest current", 4, 4, {{4, 0}}, 0},
      {"all dropped", 4, 5, {}, kNoMatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store s({u"k", u"k k", u"-", u"k", u"k"});
    FindState find;
    ASSERT_EQ(Find_Start(find, s.lines, u"k"), 5u);
    // Set directly instead of by stepping, so that each row of the table can begin at whichever
    // match it needs.
    find.current = c.current;
    ColorEdit_DropOldest(s.lines, c.firstKept);
    Find_DropLines(find, s.lines.head->index);
    EXPECT_EQ(find.matches, c.left);
    EXPECT_EQ(find.current, c.after);
  }
}

}  // namespace

// The view: trimming, painting.

namespace sbtest {
namespace {

class FindViewTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    // Creates the settings key with its defaults before a test makes its view or writes a setting
    // of its own, such as "maxlines".
    Install();
  }

  // Calls paint(state, text rect, node, top) for the held line with this
  // text where the view paints it now, with the view's font selected.
  template <typename Paint>
  void AtPaintedLine(HWND view, const std::u16string& lineText, Paint paint) {
    ColorEditState& st = State(view);
    const RECT text = ColorEdit_TextRect(view, st, u"test");
    ScopedViewFont font(st.backDC, u"test");
    // Finds the line at the last position shown, pos + Height() - 1: with pos 30 and a height of
    // 10 that is 39. The font is selected before this because the layout is measured on the same
    // device context.
    const BottomLine bottom =
        ColorEdit_FindBottomLine(st.backDC, text, st.lines, st.pos + st.Height() - 1, st.total, st.layout);
    int e = text.bottom + bottom.overhang;
    for (const LineNode* n = bottom.node; n; n = n->prev) {
      const int t = e - ColorEdit_LineHeight(st.layout, st.backDC, text, st.lines, *n);
      if (n->text.str() == lineText) {
        paint(st, text, *n, t);
        return;
      }
      e = t;
    }
    // Not fatal here, and the callback has not run, so the caller's result stays as it was
    // initialised. The tests therefore check for an empty result or a null node before going on.
    ADD_FAILURE() << "line not found";
  }

  // The cells of a stretch of a held line where the view paints it now:
  // the line found by its text.
  std::vector<LineCell> CellsOf(HWND view, const std::u16string& lineText, std::size_t start,
                                std::size_t count) {
    std::vector<LineCell> cells;
    AtPaintedLine(view, lineText, [&](ColorEditState& st, const RECT& text, const LineNode& n, int top) {
      const WideText chars(n.text);
      // Given the line's top as painted, the cells come out in back buffer coordinates and can be
      // compared directly with pixels from Back.
      cells = TextRangeCells(st.backDC, chars.view(), start, count, text.left, top, WrapWidth(text));
    });
    return cells;
  }

  static int Differing(const Pixels& a, const Pixels& b, const RECT& r) {
    int n = 0;
    // Clipped to the bitmap, because a line at the edge of the view can be partly outside it and
    // at() does not check its arguments.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, a.height); ++y)
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, a.width); ++x)
        n += a.at(x, y) != b.at(x, y);
    return n;
  }
  static int Coloured(const Pixels& p, const RECT& r, COLORREF colour) {
    // No clipping here: the rectangle has to lie within the bitmap, or at() would read a pixel of
    // another row or past the data.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += p.at(x, y) == colour;
    return n;
  }
  static bool Inside(int x, int y, const std::vector<LineCell>& cells) {
    for (const LineCell& c : cells) {
      // Right and bottom are exclusive, as in any RECT, so two cells that touch do not both claim
      // the pixels along the shared edge.
      if (x >= c.cell.left && x < c.cell.right && y >= c.cell.top && y < c.cell.bottom) return true;
    }
    return false;
  }
};

TEST_F(FindViewTest, TheCellsAreWhereDrawText2PutsTheCharacters) {
  HWND view = View();
  const std::u16string line =
      u"a long line that wraps: find me here, and find me again further on in the next rows of it";
  Add(view, line);
  ColorEditState& st = State(view);
  // Brings the view up to date first, since the test then reads its state and uses its device
  // context directly.
  ColorEdit_FlushPending(view, st);
  const RECT text = ColorEdit_TextRect(view, st, u"test");
  ScopedViewFont font(st.backDC, u"test");
  const WideText chars(State(view).lines.head->text);
  std::size_t rows = 0;
  int rowHeight = 0;
  for (std::size_t start : {std::size_t{0}, line.find(u"find me again"), line.find(u"rows")}) {
    // Start 0 stands for the whole line, to count its rows. The other two ranges are six
    // characters long, "find m" and "rows o".
    const std::size_t count = start == 0 ? line.size() : 6;
    const std::vector<LineCell> cells =
        TextRangeCells(st.backDC, chars.view(), start, count, text.left, 0, WrapWidth(text));
    ASSERT_FALSE(cells.empty());
    std::size_t covered = 0;
    for (const LineCell& c : cells) {
      covered += c.count;
      ASSERT_LT(c.cell.left, c.cell.right);
      // Hit-tested where the rows are drawn, each edge lies between the
      // characters it should: the range's first and last on the inside,
      // their neighbours (or the row's start) outside.
      const std::size_t before = c.cell.left > text.left ? c.first - 1 : c.first;
      // For a cell with first 10 and count 5 in the middle of a row, the four points must hit 9,
      // 10, 14 and 15. If the cell begins at the left edge of the text there is no character
      // before it, and the point just outside still hits the row's first one.
      for (auto [x, want] :
           {std::pair{c.cell.left - 1, before}, std::pair{c.cell.left, c.first},
            std::pair{c.cell.right - 1, c.first + c.count - 1}, std::pair{c.cell.right, c.first + c.count}}) {
        int pair[2] = {static_cast<int>(x), static_cast<int>((c.cell.top + c.cell.bottom) / 2)};
        EXPECT_EQ(DrawText2(st.backDC, chars.view(), chars.size(), text.left, 0, WrapWidth(text), 0, pair,
                            DT2_HITTEST),
                  static_cast<int>(want))
            << start << " row at " << c.cell.top;
      }
    }
    // The counts of the cells add up to the range, cut off at the end of the line, so no character
    // is left out or counted twice where the text wraps.
    EXPECT_EQ(covered, std::min(count, line.size() - start));
    if (start == 0) {
      rows = cells.size();
      rowHeight = cells[0].cell.bottom - cells[0].cell.top;
    }
  }
  int pair[2] = {0, 0};
  EXPECT_GT(rows, 2u);
  EXPECT_EQ(static_cast<int>(rows) * rowHeight,
            DrawText2(st.backDC, chars.view(), chars.size(), text.left, 0, WrapWidth(text), 0, pair, 0))
      << "one cell per row of the whole line";
}

TEST_F(FindViewTest, OnlyTheMatchedCellsChangeAndTheCurrentOneLooksApart) {
  HWND view = View();
  Add(view, u"alpha beta gamma");
  Add(view, u"delta BETA epsilon");
  Add(view, u"zeta eta theta");
  // The baseline for all comparisons below, read before the search.
  const Pixels plain = Back(view);
  ASSERT_EQ(ColorEdit_Find(view, u"beta"), 2u);
  const Pixels found = Back(view);
  // "beta" begins at 6 in both lines, after five letters and a blank. The later line holds the
  // current match, because a new search starts at the newest.
  const std::vector<LineCell> older = CellsOf(view, u"alpha beta gamma", 6, 4);
  const std::vector<LineCell> current = CellsOf(view, u"delta BETA epsilon", 6, 4);
  ASSERT_EQ(older.size(), 1u);
  ASSERT_EQ(current.size(), 1u);
  const RECT& o = older[0].cell;
  const RECT& c = current[0].cell;
  const int area = (o.right - o.left) * (o.bottom - o.top);
  // Half the area is the threshold because the characters' own pixels keep the fill from covering
  // the whole cell.
  EXPECT_GT(Differing(plain, found, o), area / 2);
  EXPECT_GT(Coloured(found, o, kFindMarkColour), area / 2) << "marked";
  EXPECT_EQ(Coloured(found, c, kFindMarkColour), 0);
  EXPECT_GT(Differing(plain, found, c), area / 2);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(Coloured(found, c, highlight), (c.right - c.left) * (c.bottom - c.top) / 2);
  // Compared with the plain view instead of zero, so the check holds even if the text as drawn
  // already has pixels of that colour.
  EXPECT_EQ(Coloured(found, o, highlight), Coloured(plain, o, highlight));
  // Every other pixel, the unmatched words' cells among them, is as before.
  std::vector<LineCell> all = older;
  // The cells of both matches together are the only area where the two pictures may differ.
  all.insert(all.end(), current.begin(), current.end());
  int outside = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x)
      if (!Inside(x, y, all)) outside += plain.at(x, y) != found.at(x, y);
  EXPECT_EQ(outside, 0);
  // This line shares "eta" with the search text without containing "beta". All 14 of its
  // characters have to look as before.
  for (const LineCell& unmatched : CellsOf(view, u"zeta eta theta", 0, 14))
    EXPECT_EQ(Differing(plain, found, unmatched.cell), 0);
  // Escape ends the search: the view is as it was.
  SendMessage(view, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(State(view).find.Active());
  EXPECT_EQ(Back(view), plain);
}

TEST_F(FindViewTest, SteppingMovesTheCurrentLookAndScrollsToIt) {
  HWND view = View(240, 120);
  for (int i = 0; i < 60; ++i) Add(view, i == 5 || i == 40 ? u"here is the needle" : u"nothing to see");
  // Lets the view deal with the 60 lines before its position at the bottom is read.
  PumpMessages();
  const int bottomPos = State(view).pos;
  ASSERT_EQ(ColorEdit_Find(view, u"NEEDLE"), 2u);
  ColorEditState& st = State(view);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Looks for the highlight colour in the whole picture, as only the current match is filled with
  // it. This shows whether that match is in sight without working out its cells.
  auto currentShown = [&] {
    const Pixels p = Back(view);
    return Coloured(p, RECT{0, 0, p.width, p.height}, highlight) > 0;
  };
  EXPECT_EQ(st.find.Current()->line, 40u);
  EXPECT_LT(st.pos, bottomPos) << "scrolled up to line 40";
  EXPECT_TRUE(currentShown());
  const int at40 = st.pos;
  EXPECT_TRUE(ColorEdit_FindStep(view, FindDirection::Older));
  EXPECT_EQ(st.find.Current()->line, 5u);
  EXPECT_LT(st.pos, at40);
  EXPECT_EQ(Bar(view).nPos, st.pos);
  EXPECT_TRUE(currentShown());
  EXPECT_FALSE(ColorEdit_FindStep(view, FindDirection::Older)) << "stops at the oldest";
  EXPECT_TRUE(ColorEdit_FindStep(view, FindDirection::Newer));
  EXPECT_EQ(st.pos, at40);
  // Scrolled away, the current match is out of sight and not painted.
  SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_FALSE(currentShown());
}

TEST_F(FindViewTest, TrimmedLinesTakeTheirMatchesWithThem) {
  RegZapiszLONG(u"maxlines", 16);
  HWND view = View();
  // The letters a to j keep the ten lines distinct, each with one match.
  for (int i = 0; i < 10; ++i) Add(view, u"old match " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  ASSERT_EQ(ColorEdit_Find(view, u"match"), 10u);
  ASSERT_TRUE(ColorEdit_FindStep(view, FindDirection::Older));
  ColorEditState& st = State(view);
  for (int i = 0; i < 8; ++i) Add(view, u"new line");
  // 18 held: above 16 + 1, so the two oldest went.
  ASSERT_EQ(st.lines.head->index, 2u);
  ASSERT_EQ(st.find.matches.size(), 8u);
  EXPECT_EQ(st.find.matches.front().line, 2u);
  EXPECT_EQ(st.find.Current()->line, 8u) << "the same match stays current";
  Add(view, u"one more match");
  EXPECT_EQ(st.find.matches.back().line, 18u);
  for (int i = 0; i < 40; ++i) Add(view, u"new line");
  EXPECT_TRUE(st.find.matches.empty());
  EXPECT_EQ(st.find.Current(), nullptr);
  EXPECT_FALSE(ColorEdit_FindStep(view, FindDirection::Newer));
  Back(view);  // paints with no match left
}

// A styled line: the marks lie where the line's own layout puts the
// characters, whatever faces they are in, and the current one's characters
// are drawn in their own faces.
class FindStyledTest : public FindViewTest {
 protected:
  void SetUp() override {
    FindViewTest::SetUp();
    // No bitmap is loaded, so this colour fills the view and any pixel that is not white belongs
    // to a character. The ink comparison further down depends on that.
    App().colours[COL_TEXT_BK] = kWhite;
  }
  static constexpr COLORREF kWhite = RGB(255, 255, 255);

  // The top of the held line with this text where the view paints it.
  int TopOf(HWND view, const std::u16string& lineText, const LineNode** found) {
    int top = 0;
    AtPaintedLine(view, lineText, [&](ColorEditState&, const RECT&, const LineNode& n, int t) {
      *found = &n;
      // If the line is not found, neither this nor the node is set, which is why the caller starts
      // with a null node and asserts on it.
      top = t;
    });
    return top;
  }
};

TEST_F(FindStyledTest, MarksOnBoldAndMonospaceSpansCoverTheHitTestedCharacters) {
  HWND view = View();
  // \x02 switches bold and \x11 monospace on and off. The codes are not part of the text searched:
  // the first match starts at 13 in the stripped line, though at 14 here. The third match has its
  // bold switched on in the middle of the word and still counts as one.
  const std::u16string coded =
      u"see \x02THE BOLD MATCH\x02 then \x11mono match\x11, a ma\x02tch\x02 split by bold, and "
      u"\x11\x02MATCH\x02\x11 in both, wrapping onto the rows below";
  const std::u16string shown = StripIrcFormatting(coded);
  Add(view, coded);
  const Pixels plain = Back(view);
  ASSERT_EQ(ColorEdit_Find(view, u"match"), 4u);
  ColorEditState& st = State(view);
  const LineNode* node = nullptr;
  const int top = TopOf(view, shown, &node);
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->text.Styled());
  const RECT text = ColorEdit_TextRect(view, st, u"test");
  ScopedViewFont font(st.backDC, u"test");
  const int height = DrawLineText(st.backDC, node->text, static_cast<int>(shown.size()), text.left, top,
                                  WrapWidth(text), 0, nullptr, 0);
  ASSERT_GT(height, 2 * kScrollbackFontHeight) << "the line wraps";
  std::vector<std::vector<LineCell>> cells;
  for (const FindMatch& m : st.find.matches)
    cells.push_back(
        LineRangeCells(st.backDC, node->text, m.start, st.find.Length(), text.left, top, WrapWidth(text)));
  // Each pixel of the line's rows is in a match's cells exactly when the
  // hit-test finds one of its characters there.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(cells[i].empty());
    const std::size_t start = st.find.matches[i].start;
    int wrong = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = 0; x < text.right + 2; ++x) {
        const int at = LineCharAt(st.backDC, node->text, text.left, top, WrapWidth(text), x, y);
        // A match starting at 13 with length 5 covers characters 13 to 17. Comparing for equality
        // catches both pixels the cells miss and pixels they take from a neighbour.
        const bool hit = at >= static_cast<int>(start) && at < static_cast<int>(start + st.find.Length());
        wrong += hit != Inside(x, y, cells[i]);
      }
    EXPECT_EQ(wrong, 0);
  }
  // Painted: only the matches' cells change; each current one in turn is
  // filled with the highlight, its characters' ink where the plain view's
  // is (the same faces, the same places), the others marked.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Counts down because the search starts at the newest match and steps to older ones. With four
  // matches this visits 3, 2, 1 and 0, and testing before the decrement ends the loop before the
  // unsigned counter can wrap.
  for (std::size_t current = cells.size(); current-- > 0;) {
    SCOPED_TRACE(current);
    // The first round uses the match that ColorEdit_Find made current, so only the later ones
    // step.
    if (current + 1 < cells.size()) {
      ASSERT_TRUE(ColorEdit_FindStep(view, FindDirection::Older));
    }
    ASSERT_EQ(st.find.current, current);
    const Pixels found = Back(view);
    int outside = 0;
    for (int y = 0; y < plain.height; ++y)
      for (int x = 0; x < plain.width; ++x) {
        bool in = false;
        for (const std::vector<LineCell>& c : cells) in = in || Inside(x, y, c);
        if (!in) outside += plain.at(x, y) != found.at(x, y);
      }
    EXPECT_EQ(outside, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      for (const LineCell& c : cells[i]) {
        const RECT& r = c.cell;
        const int area = (r.right - r.left) * (r.bottom - r.top);
        if (i != current) {
          EXPECT_GT(Coloured(found, r, kFindMarkColour), area / 2) << i;
          continue;
        }
        EXPECT_GT(Coloured(found, r, highlight), area / 2);
        int ink = 0;
        int misplaced = 0;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            const bool was = plain.at(x, y) != kWhite;
            ink += was;
            // A pixel that was ink must now differ from the highlight, and one that was background
            // must now be the highlight. Drawing the match in a plain face would move ink and fail
            // in one way or the other.
            misplaced += was != (found.at(x, y) != highlight);
          }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(misplaced, 0) << "row at " << r.top;
      }
    }
  }
}

}  // namespace
}  // namespace sbtest

// The menus' items, through the real menu and the prompt.

namespace handlertest {
namespace {

// A window procedure gets no pointer to the fixture, so the replaced procedures and the states
// seen are kept in globals.
WNDPROC g_mainProc = nullptr;
WNDPROC g_viewProc = nullptr;
UINT g_nextState = 0;
UINT g_previousState = 0;

LRESULT SocketMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answers requests for the socket from the application state, and leaves all other messages to
  // the procedure it replaced.
  if (msg == UM_GETSOCKET) return App().socket;
  return CallWindowProc(g_mainProc, hwnd, msg, wParam, lParam);
}

// The stepping items' states as the menu opens.
LRESULT WatchedViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITMENUPOPUP) {
    HMENU menu = reinterpret_cast<HMENU>(wParam);
    // Read before the message is passed on, so these are the states the items were given before
    // the menu opened, not ones set while handling this message.
    g_nextState = GetMenuState(menu, IDM_FIND_NEXT, MF_BYCOMMAND);
    g_previousState = GetMenuState(menu, IDM_FIND_PREVIOUS, MF_BYCOMMAND);
  }
  return CallWindowProc(g_viewProc, hwnd, msg, wParam, lParam);
}

class FindMenuTest : public PromptingTest {
 protected:
  bool RealViews() const override { return true; }
  void SetUp() override {
    PromptingTest::SetUp();
    RegisterBuiltInMenus();
    ProvideMenuCommands();
    g_mainProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SocketMainProc)));
    App().hwndTab = tab;
    Channel(u"#c", {u"@op", u"carol"});
    ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);
  }
  void TearDown() override {
    // These tables are reached through references and outlive the fixture, so they are emptied to
    // keep one test's menus out of the next.
    DisplayMenuProcs() = DisplayMenus{};
    ViewMenuProcs() = ViewMenus{};
    PromptingTest::TearDown();
  }

  HWND Show(std::u16string_view name) {
    const int i = Index(name);
    EXPECT_GE(i, 0);
    // Selecting the tab does not by itself notify the program in Win32, so the change of view is
    // made by the explicit call that follows.
    TabCtrl_SetCurSel(tab, i);
    ZmienZakladke(tab);
    return pobierz_hwndtxtbiez(tab, i);
  }
  static void Fill(HWND view) {
    // Two of the 80 lines match, the 11th and the 51st, and enough others follow for the newer one
    // to scroll out of sight.
    for (int i = 0; i < 80; ++i) {
      const std::u16string line = i == 10 || i == 50 ? u"<carol> where is the Zorby build?" : u"<op> hi";
      SendMessage(view, UM_ADDLINE, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    PumpMessages();
  }
  // Holds the view and picks the item `top` rows down (separators skipped);
  // with an answer, types it into the prompt the item opens and checks its
  // caption and label.
  void Choose(HWND view, int top, const std::u16string* answer) {
    // The whole script is queued before the menu opens, because the menu and the prompt run inside
    // the PumpMessages call below and the test gets no turn until they close.
    modaltest::ModalScript& s = Script();
    s.Until([] { return IsMenuTracking(); });
    // One press more than top, since the first Down lands on row 0: row 11 takes twelve presses.
    for (int k = 0; k <= top; ++k) s.Key(VK_DOWN);
    s.KeyDown(VK_RETURN);
    if (answer) {
      s.Until([] { return GetActiveWindow() != nullptr && GetDlgItem(GetActiveWindow(), IDC_PROMPT_EDIT1); });
      s.Do([this, answer] {
        HWND dialog = GetActiveWindow();
        char16_t buf[64] = {};
        GetWindowText(dialog, buf, 64);
        caption = buf;
        GetDlgItemText(dialog, IDC_PROMPT_LABEL1, buf, 64);
        label = buf;
        SetDlgItemText(dialog, IDC_PROMPT_EDIT1, answer->c_str());
      });
      s.KeyDown(VK_RETURN);
    }
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(view, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedViewProc)));
    SetFocus(view);
    PostMessage(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(60, 120));
    PumpMessages();
    // The view's own procedure has to be put back. Otherwise the next Choose would save
    // WatchedViewProc as the one to call, and it would call itself without end.
    SetWindowLong(view, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    // A step still waiting means that the menu or the prompt did not open as expected.
    EXPECT_TRUE(script->Finished());
  }

  std::u16string caption;
  std::u16string label;
};

TEST_F(FindMenuTest, FindInEveryViewsMenuPromptsAndShowsTheNewestMatch) {
  struct Case {
    std::u16string tabName;
    int find;  // rows down to "Find…"
  };
  const std::u16string answer = u"zorby";
  for (const Case& c : {Case{u"#c", 11}, Case{u"bob", 7}, Case{u"", 2}}) {
    SCOPED_TRACE(std::string(c.tabName.begin(), c.tabName.end()));
    HWND view = Show(c.tabName);
    ASSERT_NE(view, nullptr);
    ColorEditState& st = *ColorEdit_State(view, u"test");
    // The view may already hold lines before Fill, so the expected indexes are offset by their
    // count: the matches are on first + 10 and first + 50.
    const std::size_t first = st.lines.LineCount();
    Fill(view);
    const int bottom = st.pos;
    // Cleared on each round, so a prompt that does not open cannot pass with the caption of the
    // round before.
    caption.clear();
    Choose(view, c.find, &answer);
    EXPECT_EQ(caption, u"Find");
    EXPECT_EQ(label, u"Text to find:");
    ASSERT_EQ(st.find.matches.size(), 2u);
    const std::size_t newest = first + 50;
    EXPECT_EQ(st.find.Current()->line, newest);
    EXPECT_LT(st.pos, bottom) << "scrolled up to the newest match";
    // The states were noted when the menu opened, before the prompt was answered, so they show the
    // view without a search although matches exist by now.
    EXPECT_EQ(g_nextState & MF_GRAYED, MF_GRAYED) << "no search yet when the menu opened";
    EXPECT_EQ(g_previousState & MF_GRAYED, MF_GRAYED);
    // "Find next" goes to the older one, "Find previous" back.
    Choose(view, c.find + 1, nullptr);
    EXPECT_EQ(g_nextState & MF_GRAYED, 0u);
    EXPECT_EQ(g_previousState & MF_GRAYED, MF_GRAYED) << "at the newest";
    EXPECT_EQ(st.find.Current()->line, newest - 40);
    Choose(view, c.find + 2, nullptr);
    EXPECT_EQ(g_nextState & MF_GRAYED, MF_GRAYED) << "at the oldest";
    EXPECT_EQ(g_previousState & MF_GRAYED, 0u);
    EXPECT_EQ(st.find.Current()->line, newest);
    // Escape in the input line ends it, as the main window hands it on.
    OnInputLine(main, VK_ESCAPE, reinterpret_cast<LPARAM>(App().hwndEdit));
    EXPECT_FALSE(st.find.Active());
  }
  // Searching stays within the program: after all the rounds nothing has gone out to the server.
  EXPECT_EQ(Sent(), "");
}

TEST_F(FindMenuTest, ACancelledPromptKeepsTheSearchThereWas) {
  HWND view = Show(u"#c");
  Fill(view);
  ASSERT_EQ(ColorEdit_Find(view, u"build"), 2u);
  modaltest::ModalScript& s = Script();
  s.Until([] { return IsMenuTracking(); });
  // Twelve presses reach "Find…", row 11 in the channel's menu. The steps are those of Choose,
  // except that the prompt is left with Escape.
  for (int k = 0; k <= 11; ++k) s.Key(VK_DOWN);
  s.KeyDown(VK_RETURN);
  s.Until([] { return GetActiveWindow() != nullptr && GetDlgItem(GetActiveWindow(), IDC_PROMPT_EDIT1); });
  s.KeyDown(VK_ESCAPE);
  SetFocus(view);
  PostMessage(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(60, 120));
  PumpMessages();
  EXPECT_TRUE(script->Finished());
  const ColorEditState& st = *ColorEdit_State(view, u"test");
  // Text and matches are both checked, as a cancelled prompt must neither end the search nor start
  // one for an empty text.
  EXPECT_EQ(st.find.folded, u"build");
  EXPECT_EQ(st.find.matches.size(), 2u);
}

}  // namespace
}  // namespace handlertest

// The view's painting: stacking from the bottom, the cached layout against
// the full computation, repaints coalesced until the next paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scrollback_fixture.h"

namespace sbtest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ViewTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    App().colours[COL_TEXT_BK] = kWhite;
  }
};

enum class Ink { None, Red, Green, Blue, Other };

Ink InkOf(COLORREF c) {
  if (c == kWhite) return Ink::None;
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (r > g && r > b) return Ink::Red;
  if (g > r && g > b) return Ink::Green;
  if (b > r && b > g) return Ink::Blue;
  return Ink::Other;
}

// First and last row holding ink of a kind; {-1, -1} when there is none.
std::pair<int, int> InkRows(const Pixels& p, Ink ink) {
  int first = -1, last = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (InkOf(p.at(x, y)) == ink) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST_F(ViewTest, AnEmptyViewShowsOnlyItsBackground) {
  HWND v = View();
  const Pixels p = Back(v);
  ASSERT_GT(p.width, 0);
  for (COLORREF c : p.data) ASSERT_EQ(c, kWhite);
  EXPECT_EQ(State(v).total, 0);
}

TEST_F(ViewTest, FewLinesStackFromTheBottomEdge) {
  HWND v = View(240, 200);
  Add(v, u"oldest line", kRed);
  Add(v, u"middle line", kGreen);
  Add(v, u"newest line", kBlue);
  const Pixels p = Back(v);
  const int h = p.height;
  EXPECT_EQ(State(v).total, 39);
  const auto [blueTop, blueBottom] = InkRows(p, Ink::Blue);
  const auto [greenTop, greenBottom] = InkRows(p, Ink::Green);
  const auto [redTop, redBottom] = InkRows(p, Ink::Red);
  EXPECT_GE(blueTop, h - 13);
  EXPECT_LT(blueBottom, h);
  EXPECT_GE(blueBottom, h - 4);  // the descender row of the newest line is near the edge
  EXPECT_GE(greenTop, h - 26);
  EXPECT_LT(greenBottom, h - 13);
  EXPECT_GE(redTop, h - 39);
  EXPECT_LT(redBottom, h - 26);
  for (int y = 0; y < h - 39; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_EQ(p.at(x, y), kWhite) << x << "," << y;
}

// A line starting with a glyph that reaches left of its origin ("j", "T" and
// "J" do in the default face) shows that glyph whole at the left edge: the
// view's bottom row is the same picture as the line drawn well inside a
// white surface, with nothing cut off.
TEST_F(ViewTest, AGlyphReachingLeftOfItsOriginIsNotCut) {
  constexpr int kPen = 10;
  HDC ref = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(ref, 240, 13);
  SelectObject(ref, bmp);
  HFONT font = zmien_font(ref, kScrollbackFontHeight);
  SelectObject(ref, font);
  SetBkMode(ref, TRANSPARENT);
  SetTextColor(ref, 0);
  for (const std::u16string text : {u"jump", u"Tea", u"Joy"}) {
    const RECT all{0, 0, 240, 13};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(ref, &all, white);
    DeleteObject(white);
    ExtTextOut(ref, kPen, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    const Pixels drawn = ReadPixels(ref, 240, 13);
    int refLeft = 240;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 240; ++x)
        if (drawn.at(x, y) != kWhite) refLeft = std::min(refLeft, x);
    ASSERT_LT(refLeft, kPen) << "the first glyph of the sample reaches left of its origin";

    HWND v = View(240, 100);
    Add(v, text, 0);
    const Pixels p = Back(v);
    const int top = p.height - 13;
    int viewLeft = p.width;
    for (int y = top; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) != kWhite) viewLeft = std::min(viewLeft, x);
    ASSERT_LT(viewLeft, p.width);
    // The same pixels, shifted so that the leftmost ink meets.
    const int shift = viewLeft - refLeft;
    int inkRef = 0, inkView = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = refLeft; x < 240 && x + shift < p.width; ++x) {
        inkRef += drawn.at(x, y) != kWhite;
        inkView += p.at(x + shift, top + y) != kWhite;
        ASSERT_EQ(p.at(x + shift, top + y), drawn.at(x, y))
            << std::string(text.begin(), text.end()) << " at " << x << "," << y;
      }
    EXPECT_EQ(inkView, inkRef);
    DestroyWindow(v);
  }
  SelectObject(ref, GetStockFont(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(ref);
  DeleteObject(bmp);
}

// The rows are drawn kTextInset in, and the stylus hits the character drawn
// under it: one pixel short of a boundary is still the character before.
TEST_F(ViewTest, DrawingAndTheStylusShareTheInset) {
  const std::u16string text = u"alpha beta gamma";
  HDC ref = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(ref, 240, 13);
  SelectObject(ref, bmp);
  HFONT font = zmien_font(ref, kScrollbackFontHeight);
  SelectObject(ref, font);
  const RECT all{0, 0, 240, 13};
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(ref, &all, white);
  DeleteObject(white);
  SetBkMode(ref, TRANSPARENT);
  SetTextColor(ref, 0);
  ExtTextOut(ref, kTextInset, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  const Pixels expected = ReadPixels(ref, 240, 13);
  auto x = [&](int n) {
    SIZE size;
    GetTextExtentPoint32(ref, text.c_str(), n, &size);
    return kTextInset + size.cx;
  };

  HWND v = View(240, 100);
  Add(v, text, 0);
  const Pixels p = Back(v);
  const int top = p.height - 13;
  for (int y = 0; y < 13; ++y)
    for (int px = 0; px < p.width; ++px) ASSERT_EQ(p.at(px, top + y), expected.at(px, y)) << px << "," << y;
  struct Case {
    int from, to;
    std::u16string copied;
  };
  const std::vector<Case> cases = {
      {x(2), x(7), text.substr(2, 5)},
      {x(2) - 1, x(7) - 1, text.substr(1, 5)},
      {0, x(5), text.substr(0, 5)},  // left of the inset: the line's start
  };
  for (const Case& c : cases) {
    SetClipboard(u"before");
    Drag(v, {c.from, top + 6}, {c.to, top + 6});
    EXPECT_EQ(Clipboard(), c.copied) << c.from << " to " << c.to;
  }
  SelectObject(ref, GetStockFont(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(ref);
  DeleteObject(bmp);
}

TEST_F(ViewTest, FewLinesDoNotMoveWhenScrolled) {
  HWND v = View(240, 200);
  Add(v, u"one", kRed);
  Add(v, u"two", kBlue);
  const Pixels before = Back(v);
  for (WORD request : {SB_LINEUP, SB_TOP, SB_PAGEDOWN, SB_BOTTOM}) {
    SendMessage(v, WM_VSCROLL, request, 0);
    EXPECT_EQ(Back(v), before) << request;
  }
}

// Lines of every kind: short, wrapping at blanks, one long word, empty.
std::u16string SampleLine(int i) {
  static const std::u16string words[] = {
      u"hello", u"a",  u"wonderful", u"x",  u"scrollback",
      u"view",  u"of", u"Zorby",     u"ok", u"supercalifragilisticexpialidocious"};
  if (i % 17 == 5) return u"";
  std::u16string line = u"[12:" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"0] <nick> ";
  for (int w = 0; w < (i * 7) % 23; ++w) {
    line += words[(i + w * 3) % 10];
    line += (w % 5 == 4) ? u"  " : u" ";
  }
  return line;
}

struct ScenarioRun {
  std::vector<Pixels> shots;
  std::vector<int> numbers;  // total, pos and the bar after each step
  std::vector<std::u16string> copied;
};

ScenarioRun Scenario(ScrollbackTest& t, HWND host, bool cache) {
  ColorEdit_SetLayoutCache(cache);
  ScenarioRun run;
  HWND v = CreateWindowEx(WS_EX_CLIENTEDGE, kColorEditClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 17,
                          200, 150, host, nullptr, nullptr, nullptr);
  const COLORREF colours[] = {kRed, kGreen, kBlue, 0};
  auto shot = [&] {
    ColorEditState& st = ScrollbackTest::State(v);
    run.shots.push_back(ScrollbackTest::Back(v));
    const SCROLLINFO si = ScrollbackTest::Bar(v);
    run.numbers.insert(run.numbers.end(), {st.total, st.pos, si.nMax, static_cast<int>(si.nPage), si.nPos});
  };
  for (int i = 0; i < 70; ++i) {
    ScrollbackTest::Add(v, SampleLine(i), colours[i % 4]);
    if (i % 10 == 0) shot();
  }
  for (int width : {200, 131, 37, 9, 1, 240}) {
    MoveWindow(v, 0, 17, width, 150, FALSE);
    shot();
    for (WORD request : {SB_PAGEUP, SB_PAGEUP, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP}) {
      SendMessage(v, WM_VSCROLL, request, 0);
      shot();
    }
    SendMessage(v, WM_LBUTTONDOWN, 0, MAKELPARAM(7, 20));
    SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(width / 2), 120));
    shot();
    SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 25));
    shot();
    SendMessage(v, WM_LBUTTONUP, 0, MAKELPARAM(3, 25));
    run.copied.push_back(ScrollbackTest::Clipboard());
    SendMessage(v, WM_VSCROLL, SB_TOP, 0);
    shot();
  }
  // A sweep of widths: lines a little wider or narrower than each.
  for (int width = 20; width <= 240; width += 3) {
    MoveWindow(v, 0, 17, width, 150, FALSE);
    SendMessage(v, WM_VSCROLL, SB_PAGEUP, 0);
    shot();
  }
  // Toggling between two widths with lines arriving at each: the heights
  // kept for the other width must take in the lines added meanwhile.
  for (int round = 0; round < 3; ++round) {
    for (int width : {131, 239}) {
      MoveWindow(v, 0, 17, width, 150, FALSE);
      shot();
      for (int i = 0; i < 4 + round; ++i) ScrollbackTest::Add(v, SampleLine(70 + round * 10 + i), kBlue);
      SendMessage(v, WM_VSCROLL, SB_PAGEUP, 0);
      shot();
    }
  }
  // A control over the window's right edge: the rows wrap clear of it where
  // it lies over the client area, and not where the scroll bar is under it.
  for (int cover : {25, 10, 40, 0}) {
    for (int width : {131, 239}) {
      MoveWindow(v, 0, 17, width, 150, FALSE);
      SendMessage(v, UM_RIGHTCOVER, static_cast<WPARAM>(cover), 0);
      shot();
      ScrollbackTest::Add(v, SampleLine(cover + width), kRed);
      SendMessage(v, WM_VSCROLL, SB_PAGEUP, 0);
      shot();
    }
  }
  DestroyWindow(v);
  (void)t;
  return run;
}

TEST_F(ViewTest, CachedLayoutPaintsTheSamePixelsAsMeasuringEverything) {
  const ScenarioRun cached = Scenario(*this, host_, true);
  const ScenarioRun measured = Scenario(*this, host_, false);
  ASSERT_EQ(cached.shots.size(), measured.shots.size());
  for (size_t i = 0; i < cached.shots.size(); ++i)
    EXPECT_TRUE(cached.shots[i] == measured.shots[i]) << "shot " << i;
  EXPECT_EQ(cached.numbers, measured.numbers);
  EXPECT_EQ(cached.copied, measured.copied);
  // The scenario selected something at every width.
  for (const std::u16string& text : cached.copied) EXPECT_FALSE(text.empty() || text == u"<none>");
}

TEST_F(ViewTest, LinesArrivingBetweenPaintsRepaintOnceAtTheNextPaint) {
  HWND v = View(240, 200);
  Add(v, u"first", kRed);
  PumpMessages();
  ColorEditState& st = State(v);
  const Pixels painted = ReadPixels(st.backDC, st.rcClient.right, st.rcClient.bottom);
  for (int i = 0; i < 300; ++i)
    Add(v, u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), kBlue);
  // Nothing repainted yet: the back buffer still shows the first line alone.
  EXPECT_EQ(ReadPixels(st.backDC, st.rcClient.right, st.rcClient.bottom), painted);
  PumpMessages();
  const Pixels now = ReadPixels(st.backDC, st.rcClient.right, st.rcClient.bottom);
  EXPECT_NE(now, painted);
  EXPECT_EQ(InkRows(now, Ink::Red).first, -1);  // the first line has scrolled away
  // The screen shows the back buffer, and the bar agrees with the view.
  RECT wr;
  GetWindowRect(v, &wr);
  const Surface& screen = backend_->LastPresented();
  for (int y = 0; y < now.height; ++y)
    for (int x = 0; x < now.width; ++x)
      ASSERT_EQ(ColorrefFromPixel(screen.at(wr.left + x, wr.top + y)), now.at(x, y)) << x << "," << y;
  const SCROLLINFO si = Bar(v);
  EXPECT_EQ(si.nMax, st.total);
  EXPECT_EQ(si.nPos, st.pos);
  EXPECT_EQ(st.total, 301 * 13);
  EXPECT_EQ(st.pos, st.total - st.rcClient.bottom + 1);
}

}  // namespace
}  // namespace sbtest

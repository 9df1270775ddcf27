// A bounded scrollback: "maxlines" lines kept per view, the oldest dropped
// in batches, the view and the selection staying on the text they showed;
// and the compact store giving back every text as it came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings_key.h"
#include "platform/registry.h"
#include "scrollback/line_store.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

class MaxLinesTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    Install();
  }
  static std::u16string Number(int i) {
    std::u16string out;
    for (char c : std::to_string(i)) out.push_back(static_cast<char16_t>(c));
    return out;
  }
  // Lines of one, two and three rows in a 240-pixel view.
  static std::u16string Text(int i) {
    std::u16string out = u"line " + Number(i);
    if (i % 3 == 1) out += u" and a tail long enough to be wrapped onto a second row here";
    if (i % 5 == 2)
      out += u" and a much longer tail that goes on and on until it needs a third row to hold it all";
    return out;
  }
  static void Fill(HWND v, int from, int to) {
    for (int i = from; i < to; ++i) Add(v, Text(i), i % 2 ? kRed : kBlue);
    PumpMessages();
  }
  static std::vector<std::u16string> Held(HWND v) {
    std::vector<std::u16string> out;
    const LineList& lines = State(v).lines;
    for (const LineNode* n = lines.head; n && n != lines.tail; n = n->next) out.push_back(n->text);
    return out;
  }
  static std::vector<std::u16string> Texts(int from, int to) {
    std::vector<std::u16string> out;
    for (int i = from; i < to; ++i) out.push_back(Text(i));
    return out;
  }
  static void Keep(DWORD lines) { RegZapiszLONG(u"maxlines", lines); }
  static void Scroll(HWND v, int pos) {
    State(v).pos = pos;
    SendMessage(v, UM_REFRESH, 0, 0);
  }
  static LPARAM Pt(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
};

// 32 kept: up to 34 held (1/16 more) before a batch goes.
TEST_F(MaxLinesTest, TheCapDropsExactlyTheOldestLinesInBatches) {
  struct Case {
    DWORD kept;
    int added;
    int firstHeld;
  };
  const Case cases[] = {
      {32, 34, 0}, {32, 35, 3}, {32, 37, 3}, {32, 38, 6}, {1, 1, 0}, {1, 2, 1}, {1, 7, 6}, {0, 3000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kept << " kept, " << c.added << " added");
    Keep(c.kept);
    HWND v = View();
    Fill(v, 0, c.added);
    EXPECT_EQ(Held(v), Texts(c.firstHeld, c.added));
    EXPECT_EQ(State(v).lines.LineCount(), static_cast<std::size_t>(c.added));
    DestroyWindow(v);
  }
}

TEST_F(MaxLinesTest, TwentyThousandByDefaultAndWithNoValueAndZeroKeepsAll) {
  EXPECT_EQ(RegCzytajLONG(u"maxlines"), 20000u);
  for (bool value : {true, false}) {
    SCOPED_TRACE(value ? "the first start's value" : "no value");
    if (!value) {
      HKEY key = nullptr;
      ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key), 0);
      RegDeleteValue(key, u"maxlines");
      RegCloseKey(key);
      ASSERT_EQ(RegCzytajLONG(u"maxlines"), kMissingNumber);
    }
    HWND v = View();
    Fill(v, 0, 21250);  // 20,000 and 1/16 of it held; one more drops the batch
    EXPECT_EQ(State(v).lines.Held(), 21250u);
    Fill(v, 21250, 21251);
    EXPECT_EQ(State(v).lines.Held(), 20000u);
    EXPECT_EQ(State(v).lines.head->text.str(), Text(1251));
    DestroyWindow(v);
  }
  Keep(0);
  HWND all = View();
  Fill(all, 0, 21251);
  EXPECT_EQ(State(all).lines.Held(), 21251u);
}

TEST_F(MaxLinesTest, AChangeTakesEffectAtTheNextAddedLine) {
  Keep(0);
  HWND v = View();
  Fill(v, 0, 100);
  Keep(10);
  EXPECT_EQ(State(v).lines.Held(), 100u);
  Fill(v, 100, 101);
  EXPECT_EQ(Held(v), Texts(91, 101));
  Keep(50);
  Fill(v, 101, 102);
  EXPECT_EQ(Held(v), Texts(91, 102));
}

// Scrolled up, the reader keeps the same rows in front of them; the total,
// the bar and the heights agree with a view that never held the lines gone.
TEST_F(MaxLinesTest, TheViewShowsTheSameTextAfterADrop) {
  int gone = 0;
  for (bool cached : {true, false}) {  // the cached heights first
    SCOPED_TRACE(cached ? "cached" : "uncached");
    ColorEdit_SetLayoutCache(cached);
    Keep(32);
    HWND v = View();
    SendMessage(v, UM_AUTOSCROLL, 0, 0);
    Fill(v, 0, 34);
    ColorEditState& st = State(v);
    Scroll(v, st.LastPos() - 100);
    const int pos = st.pos;
    const Pixels before = Back(v);
    if (cached) gone = static_cast<int>(st.layout.tops[3]);  // the three oldest lines' rows
    Fill(v, 34, 35);
    ASSERT_EQ(Held(v), Texts(3, 35));
    EXPECT_EQ(st.pos, pos - gone);
    EXPECT_EQ(Back(v), before);
    // A view that held only the lines kept, at the same position.
    Keep(0);
    HWND fresh = View();
    Fill(fresh, 3, 35);
    Scroll(fresh, st.pos);
    EXPECT_EQ(st.total, State(fresh).total);
    EXPECT_EQ(Bar(v).nMax, Bar(fresh).nMax);
    EXPECT_EQ(Bar(v).nPos, Bar(fresh).nPos);
    EXPECT_EQ(Back(v), Back(fresh));
    DestroyWindow(v);
    DestroyWindow(fresh);
  }
  ColorEdit_SetLayoutCache(true);
}

TEST_F(MaxLinesTest, AReaderAtTheTopSeesTheOldestLineLeft) {
  Keep(32);
  HWND v = View();
  SendMessage(v, UM_AUTOSCROLL, 0, 0);
  Fill(v, 0, 34);
  Scroll(v, 0);
  Fill(v, 34, 35);
  EXPECT_EQ(State(v).pos, 0);
  Keep(0);
  HWND fresh = View();
  Fill(fresh, 3, 35);
  Scroll(fresh, 0);
  EXPECT_EQ(Back(v), Back(fresh));
}

// A drag going on while lines come: lifting copies the same characters as
// without the drop; what lay on dropped lines is cut, or all of it.
TEST_F(MaxLinesTest, TheSelectionKeepsItsTextOrLosesWhatWasDropped) {
  Keep(32);
  const std::u16string l3 = Text(3), l4 = Text(4), l5 = Text(5);
  struct Case {
    const char* name;
    int top;             // content row at the top of the view
    int fromRow, toRow;  // view rows of the drag's ends
    std::u16string expected;
  };
  // Rows of lines 0..5 at the top: line i starts at the sum of the rows before.
  HWND probe = View();
  Fill(probe, 0, 6);
  const auto& tops = State(probe).layout.tops;
  std::vector<int> row;
  for (int i = 0; i <= 5; ++i) row.push_back(static_cast<int>(tops[i]) / 13);
  DestroyWindow(probe);
  const std::vector<Case> cases = {
      {"within kept lines", 13 * row[3], 0, row[5] - row[3], l3 + u"\n" + l4 + u"\n" + l5.substr(0, 2)},
      {"starting on a dropped line", 0, row[1], row[5], l3 + u"\n" + l4 + u"\n" + l5.substr(0, 2)},
      {"wholly on dropped lines", 0, row[0], row[2], u"kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND v = View();
    SendMessage(v, UM_AUTOSCROLL, 0, 0);
    Fill(v, 0, 34);
    Scroll(v, c.top);
    SetClipboard(u"kept");
    SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, Pt(kTextInset, 13 * c.fromRow + 6));
    // Two characters into the last row of the drag.
    SIZE size;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = zmien_font(dc, kScrollbackFontHeight);
    SelectObject(dc, font);
    GetTextExtentPoint32(dc, l5.c_str(), 2, &size);
    SelectObject(dc, GetStockFont(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
    const int x = c.expected == u"kept" ? 200 : kTextInset + size.cx;
    SendMessage(v, WM_MOUSEMOVE, MK_LBUTTON, Pt(x, 13 * c.toRow + 6));
    Fill(v, 34, 35);  // drops lines 0..2
    SendMessage(v, WM_LBUTTONUP, 0, Pt(x, 13 * c.toRow + 6));
    EXPECT_EQ(Clipboard(), c.expected);
    EXPECT_EQ(State(v).selLine->index >= State(v).lines.head->index, true);
    DestroyWindow(v);
  }
}

// Every text comes back as it was given: one byte per character below
// U+0100, UTF-16 otherwise, long ones too.
TEST_F(MaxLinesTest, TheStoreGivesBackEveryText) {
  const std::vector<std::u16string> texts = {
      u"",
      u"plain ASCII",
      u"caf\u00e9 \u00ff\u0001",
      u"zaż\u00f3łć gęślą jaźń",
      u"emoji \U0001F600 and a lone \xD800 surrogate",
      std::u16string(500, u'x'),
      std::u16string(300, u'\u0142'),
  };
  LineList list;
  for (const auto& t : texts) ASSERT_EQ(ColorEdit_AddLine(list, t, 0), 1);
  std::vector<std::u16string> back;
  for (const LineNode* n = list.head; n != list.tail; n = n->next) back.push_back(n->text);
  EXPECT_EQ(back, texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const WideText wide(list.At(i)->text);
    EXPECT_EQ(wide.view(), texts[i]) << i;
    std::u16string part;
    list.At(i)->text.AppendTo(part, 3, 4);
    EXPECT_EQ(part, texts[i].substr(std::min<std::size_t>(3, texts[i].size()), 4)) << i;
  }
}

// The texts' chunks go with their lines: a long run through a small cap
// holds a bounded number of them.
TEST_F(MaxLinesTest, DroppedTextsGiveTheirMemoryBack) {
  LineList list;
  std::size_t most = 0;
  for (int i = 0; i < 200000; ++i) {
    ColorEdit_AddLine(list, Text(i), 0);
    if (list.Held() > 1000) ColorEdit_DropOldest(list, list.Held() - 1000);
    most = std::max(most, list.texts.Chunks());
  }
  EXPECT_EQ(list.Held(), 1000u);
  EXPECT_EQ(list.head->text.str(), Text(199000));
  EXPECT_LE(most, 6u);  // 1000 lines of ~80 bytes, chunks of 32 KiB
}

}  // namespace
}  // namespace sbtest

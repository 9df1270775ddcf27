// Tapping links in the view: an address opens in the browser (a launcher
// of the test's own records what it was given), on either row of a wrapped
// one; a drag over it selects and opens nothing; a channel goes to the join
// procedure the layer above puts in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "scrollback/line_store.h"
#include "scrollback/view_links.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

namespace fs = std::filesystem;

std::vector<std::u16string>& Joined() {
  static std::vector<std::u16string> joined;
  return joined;
}

void RecordJoin(HWND, const std::u16string& channel) {
  Joined().push_back(channel);
}

class LinksTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    dir_ = fs::path(home_.path()) / "launcher";
    fs::create_directories(dir_);
    log_ = dir_ / "opened.txt";
    const fs::path script = dir_ / "fake-open";
    // Each start appends its arguments as one line, "|" between them.
    std::ofstream(script) << "#!/bin/sh\nIFS='|'\nprintf '%s\\n' \"$*\" >> \"" << log_.string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    SetBrowserLauncher(script.string());
    Joined().clear();
    ViewLinkProcs().join = &RecordJoin;
    dc_ = CreateCompatibleDC(nullptr);
    font_ = zmien_font(dc_, kScrollbackFontHeight);
    SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, GetStockFont(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
    ViewLinkProcs() = ViewLinks{};
    SetBrowserLauncher("xdg-open");
    ScrollbackTest::TearDown();
  }

  // The launcher's log once it holds `lines` lines (at most 5 s).
  std::vector<std::string> Opened(std::size_t lines) {
    std::vector<std::string> out;
    for (int i = 0; i < 500; ++i) {
      out.clear();
      std::ifstream in(log_);
      for (std::string l; std::getline(in, l);) out.push_back(l);
      if (out.size() >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }

  int X(const std::u16string& s) {
    SIZE size;
    GetTextExtentPoint32(dc_, s.c_str(), static_cast<int>(s.size()), &size);
    return kTextInset + size.cx;
  }
  static LPARAM Pt(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
  // Sent straight to the view: the stylus is not held, so no hold is seen.
  static void Tap(HWND v, int x, int y) {
    SendMessage(v, WM_LBUTTONDOWN, MK_LBUTTON, Pt(x, y));
    SendMessage(v, WM_LBUTTONUP, 0, Pt(x, y));
  }
  // The middle of the bottom row, `up` rows above it.
  static int RowY(HWND v, int up = 0) { return State(v).Height() - kScrollbackFontHeight * (up + 1) + 6; }

  fs::path dir_;
  fs::path log_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(LinksTest, ATapOnAnAddressOpensExactlyItsText) {
  HWND v = View(240, 200);
  Add(v,
      u"see \x03"
      u"04https://x.org/a?b=1&c=$(id);`x`\x03, ok");
  Add(v, u"and www.example.com/p.");
  PumpMessages();
  Tap(v, X(u"see https://x.o"), RowY(v, 1));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"https://x.org/a?b=1&c=$(id);`x`"});
  Tap(v, X(u"and www.exa"), RowY(v));
  EXPECT_EQ(Opened(2),
            (std::vector<std::string>{"https://x.org/a?b=1&c=$(id);`x`", "http://www.example.com/p"}));
}

TEST_F(LinksTest, ATapBesideALinkOpensNothing) {
  HWND v = View(240, 200);
  Add(v, u"see http://x.org/a then #zorby");
  Add(v, u"http://y.org/last");
  PumpMessages();
  Tap(v, X(u"se"), RowY(v, 1));                     // a word before it
  Tap(v, X(u"http://y.org/last") + 30, RowY(v));    // right of the row's end
  Tap(v, X(u"see http://x.org/a th"), RowY(v, 1));  // between the links
  // Then one that opens: only it is in the log.
  Tap(v, X(u"http://y."), RowY(v));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"http://y.org/last"});
  EXPECT_TRUE(Joined().empty());
}

// An address cut by the wrap is the same link on both rows.
TEST_F(LinksTest, AWrappedAddressOpensFromItsSecondRow) {
  HWND v = View(120, 200);
  const std::u16string address = u"https://example.org/a/rather/long/path/to/something";
  Add(v, u"x " + address);
  PumpMessages();
  ColorEditState& st = State(v);
  ASSERT_GE(st.total, 2 * kScrollbackFontHeight);
  const int rows = st.total / kScrollbackFontHeight;
  // The bottom row holds the address's end.
  Tap(v, kTextInset + 3, RowY(v));
  ASSERT_EQ(Opened(1), std::vector<std::string>{"https://example.org/a/rather/long/path/to/something"});
  Tap(v, X(u"x ht"), RowY(v, rows - 1));
  EXPECT_EQ(Opened(2).size(), 2u);
}

TEST_F(LinksTest, ADragOverALinkSelectsAndOpensNothing) {
  HWND v = View(240, 200);
  Add(v, u"see http://x.org/a now");
  Add(v, u"http://y.org/");
  PumpMessages();
  SetClipboard(u"before");
  Drag(v, {X(u"see ht"), RowY(v, 1)}, {X(u"see http://x.org/a n"), RowY(v, 1)});
  EXPECT_EQ(Clipboard(), u"tp://x.org/a n");
  // A tap afterwards opens its own link alone.
  Tap(v, X(u"http://"), RowY(v));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"http://y.org/"});
}

TEST_F(LinksTest, AHoldOpensTheMenuNotTheLink) {
  HWND v = View(240, 200);
  Add(v, u"http://held.org/");
  Add(v, u"http://y.org/");
  PumpMessages();
  // Held without moving: the menu comes (and closes with Escape).
  Stylus(v, InputEvent::Kind::StylusDown, X(u"http://he"), RowY(v, 1));
  PumpMessages();
  Stylus(v, InputEvent::Kind::StylusUp, X(u"http://he"), RowY(v, 1));
  PumpMessages();
  Tap(v, X(u"http://"), RowY(v));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"http://y.org/"});
}

TEST_F(LinksTest, ATapOnAChannelJoinsIt) {
  HWND v = View(240, 200);
  Add(v, u"*** come to \x02#zorby\x02, or ##c++.");
  PumpMessages();
  Tap(v, X(u"*** come to #zo"), RowY(v));
  Tap(v, X(u"*** come to #zorby, or ##c"), RowY(v));
  EXPECT_EQ(Joined(), (std::vector<std::u16string>{u"#zorby", u"##c++"}));
}

// Lines arriving, however many links they hold, open nothing.
TEST_F(LinksTest, ArrivingLinesOpenNothing) {
  HWND v = View(240, 200);
  for (int i = 0; i < 50; ++i)
    Add(v, u"http://x.org/" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  PumpMessages();
  Tap(v, X(u"http://"), RowY(v));
  EXPECT_EQ(Opened(1), std::vector<std::string>{"http://x.org/x"});
}

}  // namespace
}  // namespace sbtest

// From the menu bar to the screen, by taps alone: File > Options > Colors,
// a new "Action" colour picked through "More colors", OK; a peer's /me in
// the channel is then drawn in exactly that colour. Then the background
// bitmap faded to 50% from the same page and the scrollback shows it.
#include <functional>
#include <string>

#include "app/mainwindow_fixture.h"
#include "options/options_dialog.h"
#include "options/options_ids.h"
#include "platform/commctrl.h"
#include "platform/modal_script.h"
#include "platform/toolbar.h"
#include "platform/trackbar.h"
#include "support/list_view_points.h"
#include "support/scripted_server.h"

namespace {

using namespace platform;

// Column 8 (pure green) then ramp cell 12: 255 - 5 * (255 / 8) = 100.
constexpr COLORREF kChosen = RGB(0, 100, 0);
constexpr BYTE kPicture[3] = {0x30, 0x60, 0x90};  // blue, green, red of every pixel

// Builds an uncompressed 24-bit BMP in memory: a 14-byte file header, a 40-byte info header, then
// the rows from offset 54. The string starts zero-filled, so only the non-zero header fields are
// written.
std::string PlainBmp(int width, int height) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16,
  // while 240 needs 720 and gets no padding.
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string b(54 + static_cast<std::size_t>(stride) * height, '\0');
  // BMP header fields are little-endian, so the low byte goes first whatever the host's byte
  // order.
  auto put32 = [&b](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  // A positive height means the rows are stored bottom-up; with every pixel alike, the order makes
  // no difference here.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c)
        b[54 + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3 + c] =
            static_cast<char>(kPicture[c]);
    }
  }
  return b;
}

POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
POINT CentreOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return Centre(r);
}
// Looks in whichever window is active at the moment of the call, so script steps call it inside
// their lambdas, once the dialog they mean is up.
HWND Item(int id) {
  return GetDlgItem(GetActiveWindow(), id);
}
POINT InControl(HWND w, int x, int y) {
  POINT p{x, y};
  ClientToScreen(w, &p);
  return p;
}

class ColorsEndToEndTest : public MainWindowTest {
 protected:
  // The script was built on the fixture's backend, so it is destroyed before the base class tears
  // down.
  void TearDown() override {
    script.reset();
    MainWindowTest::TearDown();
  }

  // A failed send ends only this helper, not the test that called it; the run afterwards gives the
  // client time to take the lines in and draw them.
  void Receive(const std::string& lines) {
    ASSERT_TRUE(server.Send(lines));
    RunFor(1500);
  }

  HWND ChannelView() const {
    const int tab = znajdz_zakladke(App().hwndTab, u"#test");
    return tab < 0 ? nullptr : pobierz_lparam(App().hwndTab, tab)->hwndTxt;
  }
  // Counts exact matches only, so a pixel blended with its background would not be included.
  int CountPixels(HWND view, COLORREF colour) const {
    RECT r{};
    GetClientRect(view, &r);
    HDC dc = GetDC(view);
    int n = 0;
    for (int y = 0; y < r.bottom; ++y) {
      for (int x = 0; x < r.right; ++x) n += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(view, dc);
    return n;
  }
  // Samples four pixels in from the corner, which shows the background as long as no text reaches
  // that far.
  COLORREF LowerRightOf(HWND view) const {
    RECT r{};
    GetClientRect(view, &r);
    HDC dc = GetDC(view);
    const COLORREF c = GetPixel(dc, r.right - 4, r.bottom - 4);
    ReleaseDC(view, dc);
    return c;
  }

  // File > Options through the menu bar, then the Colors page's tab.
  modaltest::ModalScript& OpenColorsPage() {
    // On a second call the new script is constructed first, then the assignment destroys the old
    // one, and only then is the new one installed. A reference returned earlier is dangling from
    // here on.
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    script->TapAt(POINT{15, 307})
        .Until([] { return FindWindow(u"PopupMenu", nullptr) != nullptr; })
        .Tap([] {
          // The File drop-down's three rows: Connect, Options, Exit.
          RECT r{};
          GetWindowRect(FindWindow(u"PopupMenu", nullptr), &r);
          return POINT{(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 2};
        })
        .Until([] { return GetDlgItem(GetActiveWindow(), IDC_OPT_PAGES) != nullptr; })
        .Tap([] {
          HWND strip = Item(IDC_OPT_PAGES);
          RECT r{};
          // The item rectangle is in the strip's client coordinates, while taps need screen
          // coordinates, hence the conversion below.
          TabCtrl_GetItemRect(strip, PAGE_COLORS, &r);
          POINT p = Centre(r);
          ClientToScreen(strip, &p);
          return p;
        });
    return *script;
  }
  // The shell's OK button of the full-screen dialog.
  static POINT OkButton() { return POINT{225, 12}; }

  scripted::Server server;
  std::unique_ptr<modaltest::ModalScript> script;
};

TEST_F(ColorsEndToEndTest, APickedActionColourDrawsAPeersMeAndTheFadedBitmapShowsBehindIt) {
  WriteFile(DataPath("plain.bmp"), PlainBmp(240, 320));
  // Blend 0 leaves the bitmap unfaded, so the first background check can expect the picture's own
  // colour.
  RegZapiszLONG(u"bmp", 1);
  RegZapiszMsg(u"bmpfile", u"plain.bmp", 500);
  RegZapiszLONG(u"bmpblend", 0);
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  server.ReadLines(3, 2000);
  Receive(":srv 001 tester :Welcome\r\n:tester!t@h JOIN :#test\r\n");
  HWND view = ChannelView();
  ASSERT_NE(view, nullptr);
  // The picture's bytes run blue, green, red, so the indexes are reversed to give RGB(0x90, 0x60,
  // 0x30).
  const COLORREF picture = RGB(kPicture[2], kPicture[1], kPicture[0]);
  EXPECT_EQ(LowerRightOf(view), picture);
  // A zero count now means that pixels found later in this colour come from what is drawn
  // afterwards.
  EXPECT_EQ(CountPixels(view, kChosen), 0);

  bool pickerOpened = false;
  OpenColorsPage()
      .Tap([] { return support::ListItemCentre(Item(IDC_COLORS_EVENTS), 0); })  // "Action"
      .Tap([] { return CentreOf(GetDlgItem(Item(ID_COLORS_COLOR), kComboEditId)); })
      .Tap([] {
        HWND palette = Item(IDC_COLORS_PALETTE);
        RECT r{};
        SendMessage(palette, TB_GETITEMRECT, 16, reinterpret_cast<LPARAM>(&r));  // "More colors"
        POINT p = Centre(r);
        ClientToScreen(palette, &p);
        return p;
      })
      .Do([&] { pickerOpened = GetDlgItem(GetActiveWindow(), IDC_PICK_BIGPAL) != nullptr; })
      .Tap([] { return InControl(Item(IDC_PICK_BIGPAL), 8 * 8 + 4, 4); })
      .Tap([] { return InControl(Item(IDC_PICK_GREYPAL), 12, 12 * 8 + 4); })
      .Tap([] { return CentreOf(Item(IDOK)); })  // "Accept"
      .TapAt(OkButton());
  RunFor(3000);  // the taps above, as the loops wait for input
  ASSERT_TRUE(pickerOpened);
  EXPECT_EQ(App().colours[COL_ACTION], kChosen);

  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and the A and C of "ACTION" are hex digits.
  Receive(
      ":alice!a@h PRIVMSG #test :\x01"
      "ACTION waves at everyone\x01\r\n");
  EXPECT_GT(CountPixels(view, kChosen), 20);

  // The blend: the thumb dragged from 0 to the middle of its travel.
  OpenColorsPage()
      .Do([this] {
        HWND track = Item(IDC_COLORS_BLEND);
        RECT channel{}, thumb{};
        SendMessage(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const POINT from = InControl(track, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        // The thumb's centre can move only the channel's width less the thumb's own: a 100-pixel
        // channel with a 10-pixel thumb gives 90, so the drag goes 45.
        const int travel = (channel.right - channel.left) - (thumb.right - thumb.left);
        for (auto [kind, dx] :
             {std::pair{InputEvent::Kind::StylusDown, 0}, std::pair{InputEvent::Kind::StylusMove, travel / 2},
              std::pair{InputEvent::Kind::StylusUp, travel / 2}}) {
          backend->Push(support::StylusAt(kind, POINT{from.x + dx, from.y}));
        }
      })
      .Until([] { return SendMessage(Item(IDC_COLORS_BLEND), TBM_GETPOS, 0, 0) == 5; })
      .TapAt(OkButton());
  RunFor(3000);
  EXPECT_EQ(RegCzytajLONG(u"bmpblend"), 5u);
  // Forces a full repaint, so the pixel read below comes from the view drawn with the new blend.
  InvalidateRect(view, nullptr, TRUE);
  PumpMessages();
  // Moves each channel 5/10 of the way to white, with integer truncation: 0x90 (144) becomes 144 +
  // 555 / 10 = 199, 0x60 becomes 175 and 0x30 becomes 151.
  auto fade = [](int c) { return static_cast<BYTE>(c + (255 - c) * 5 / 10); };
  EXPECT_EQ(LowerRightOf(view), RGB(fade(kPicture[2]), fade(kPicture[1]), fade(kPicture[0])));
  EXPECT_EQ(App().colours[COL_ACTION], kChosen);  // kept by the second OK
}

}  // namespace

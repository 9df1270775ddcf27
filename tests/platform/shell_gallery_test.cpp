// A screenshot of the shell around a main window: the task bar with the
// title and the time, the menu bar, and the File drop-down open.
#include <string>

#include "platform/controls.h"
#include "services/png_writer.h"
#include "shell_menubar_fixture.h"

namespace shelltest {
namespace {

struct Line {
  const char16_t* text;
  COLORREF color;
};

const Line kBanner[] = {{u"===================", 0x4000FF},
                        {u"Welcome to Zorby, version 1.0", 0x8000C0},
                        {u"Internet Relay Chat client for Pocket PC", 0xA000A0},
                        {u"-------------------", 0xC00080},
                        {u"*** Connecting to 127.0.0.1 (6667)", 0x008000},
                        {u"*** Connected", 0x008000}};

void PaintScrollback(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  FillRect(hdc, &client, white);
  DeleteObject(white);
  LOGFONT lf;
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirect(&lf);
  HFONT old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  int y = 4;
  for (const Line& line : kBanner) {
    SetTextColor(hdc, line.color);
    RECT r{4, y, client.right - 4, y + 16};
    DrawText(hdc, line.text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    y += 16;
  }
  SelectObject(hdc, old);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

TEST_F(MenuBarTest, GalleryScreenshot) {
  ClockAt(9, 41);
  wintest::Rec().handlers[main_] = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return std::nullopt;
    PaintScrollback(hwnd);
    return 0;
  };
  HWND input = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                              0, 248, 220, 120, main_, reinterpret_cast<HMENU>(106), nullptr, nullptr);
  ASSERT_NE(input, nullptr);
  SetWindowText(input, u"hello all");
  HMENU file = GetSubMenu(menu_, 0);
  ModifyMenu(file, 40008, MF_BYCOMMAND | MF_STRING, 40008, u"Disconnect");
  InvalidateRect(main_, nullptr, TRUE);
  RunFor(1000);  // the task bar's clock catches up

  Surface shot;
  TapBarThen(15, [&](HWND) -> std::optional<POINT> {
    shot = detail::ScreenSurface();
    return std::nullopt;
  });
  ASSERT_EQ(shot.width, 240);
  ASSERT_EQ(shot.height, 320);
  // The task bar at the top, the menu bar at the bottom, the drop-down above it.
  EXPECT_NE(ColorrefFromPixel(shot.at(120, 10)), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_NE(ColorrefFromPixel(shot.at(200, 310)), RGB(0xFF, 0xFF, 0xFF));
  const std::string path = std::string(ZORBY_SOURCE_DIR) + "/docs/gallery-shell.png";
  ASSERT_TRUE(WritePng(shot, path));
}

}  // namespace
}  // namespace shelltest

// Menu bar layout and painting: a light strip with a thin edge at the top,
// one button per drop-down, the pressed one in the accent colour.
#include "shell/menubar_view.h"

#include <algorithm>

#include "platform/menu.h"
#include "platform/shell.h"

namespace platform::shell {

namespace {

// Turns a menu into a row of button rectangles, finds the one under a point and paints them,
// keeping nothing between calls. LayoutMenuBar measures with the same font that PaintMenuBar draws
// with, so the widths fit the texts. Hit test and painting both work on the vector it returns, and
// the pressed button is named by its index there.
constexpr COLORREF kFace = RGB(0xEC, 0xEE, 0xF2);
constexpr COLORREF kEdge = RGB(0x9A, 0xA2, 0xB0);
constexpr COLORREF kText = RGB(0x10, 0x14, 0x1C);
constexpr COLORREF kGrayText = RGB(0x90, 0x94, 0x9C);
constexpr COLORREF kPressedFace = RGB(0x3C, 0x6E, 0xB4);
constexpr COLORREF kPressedText = RGB(0xFF, 0xFF, 0xFF);
constexpr int kTextHeight = 12;
constexpr int kButtonPad = 6;
constexpr int kMinButtonWidth = 28;
constexpr int kMaxTextChars = 64;

HFONT BarFont() {
  LOGFONT lf;
  lf.lfHeight = -kTextHeight;
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirect(&lf);
}

void Fill(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

std::u16string ItemText(HMENU menu, int position) {
  WCHAR buffer[kMaxTextChars + 1] = {};
  // The size passed includes the terminator, so longer texts are cut to 64 characters. A failed
  // call gives an empty text.
  int n = GetMenuString(menu, static_cast<UINT>(position), buffer, kMaxTextChars + 1, MF_BYPOSITION);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

std::vector<MenuBarButton> LayoutMenuBar(HMENU menu) {
  std::vector<MenuBarButton> out;
  int count = GetMenuItemCount(menu);
  // An invalid menu counts as -1 and gives no buttons, like an empty one.
  if (count <= 0) return out;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = BarFont();
  HFONT old = SelectObject(dc, font);
  int x = 0;
  for (int i = 0; i < count; ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // A pop-up's state carries its item count in the high byte: not a separator bit.
    if (state != kMenuItemNotFound && !(state & MF_POPUP) && (state & MF_SEPARATOR)) continue;
    MenuBarButton b;
    b.text = ItemText(menu, i);
    b.position = i;
    b.grayed = state != kMenuItemNotFound && (state & MF_GRAYED);
    SIZE extent;
    if (!GetTextExtentPoint32(dc, b.text.c_str(), static_cast<int>(b.text.size()), &extent)) extent = SIZE{};
    // A text 40 pixels wide gives 40 + 12 = 52; one of 10 gives 22 and is raised to 28.
    int width = std::max<int>(kMinButtonWidth, extent.cx + 2 * kButtonPad);
    // Row 0 stays free for the edge line. The right side is exclusive, so neighbours touch without
    // sharing a pixel.
    b.rect = RECT{x, 1, x + width, kMenuBarHeight};
    x += width;
    out.push_back(std::move(b));
  }
  // The old font goes back first, as a font must not be deleted while selected into a DC.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return out;
}

int MenuBarButtonAt(const std::vector<MenuBarButton>& buttons, POINT pt) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (PtInRect(&buttons[i].rect, pt)) return static_cast<int>(i);
  }
  return -1;
}

void PaintMenuBar(HDC hdc, int width, const std::vector<MenuBarButton>& buttons, int pressed) {
  // The window skips background erasing, so this fill has to cover the full width.
  Fill(hdc, RECT{0, 0, width, kMenuBarHeight}, kFace);
  Fill(hdc, RECT{0, 0, width, 1}, kEdge);
  HFONT font = BarFont();
  HFONT old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const MenuBarButton& b = buttons[i];
    // A pressed value of -1 matches no button.
    bool down = static_cast<int>(i) == pressed;
    if (down) Fill(hdc, b.rect, kPressedFace);
    SetTextColor(hdc, down ? kPressedText : (b.grayed ? kGrayText : kText));
    RECT r = b.rect;
    DrawText(hdc, b.text.c_str(), static_cast<int>(b.text.size()), &r,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(hdc, old);
  DeleteObject(font);
}

}  // namespace platform::shell

// Drawing the hold ring on the screen and handing the area back to the
// windows underneath when it goes.
#include "shell/gesture_feedback.h"

#include <cmath>
#include <numbers>

#include "platform/gdi.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform::shell {

namespace {

constexpr int kDots = 8;
constexpr int kRadius = 14;
constexpr int kDotRadius = 3;
constexpr COLORREF kDotColor = RGB(0x20, 0x60, 0xD0);
constexpr COLORREF kDotEdge = RGB(0xFF, 0xFF, 0xFF);

// Screen y grows downwards, so starting at minus a quarter turn puts dot 0 at the top, 14 pixels
// above c; dot 2 lies 14 pixels to the right.
POINT DotCenter(POINT c, int i) {
  // Clockwise from the top, as a clock hand would sweep.
  double angle = 2.0 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
  return POINT{c.x + static_cast<LONG>(std::lround(kRadius * std::cos(angle))),
               c.y + static_cast<LONG>(std::lround(kRadius * std::sin(angle)))};
}

void DrawDot(HDC hdc, POINT p) {
  HBRUSH brush = CreateSolidBrush(kDotColor);
  HPEN pen = CreatePen(PS_SOLID, 1, kDotEdge);
  HBRUSH oldBrush = SelectObject(hdc, brush);
  HPEN oldPen = SelectObject(hdc, pen);
  // Ellipse leaves out the right and bottom edges; the extra 1 makes the dot 7 pixels wide and
  // centred on p.
  Ellipse(hdc, p.x - kDotRadius, p.y - kDotRadius, p.x + kDotRadius + 1, p.y + kDotRadius + 1);
  // The old objects go back first, because a brush or pen must not be deleted while selected.
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

// Reaches 14 + 3 + 2 = 19 pixels each way, enough to cover the outermost dots with a small margin.
RECT HoldFeedback::Bounds() const {
  int r = kRadius + kDotRadius + 2;
  return RECT{center_.x - r, center_.y - r, center_.x + r + 1, center_.y + r + 1};
}

void HoldFeedback::Show(double progress) {
  if (!enabled_) return;
  // Progress 0.5 makes 4 dots due. Only those beyond drawn_ are painted, so after Redraw resets it
  // the whole ring is painted again.
  int due = static_cast<int>(std::floor(progress * kDots));
  if (due > kDots) due = kDots;
  if (due <= drawn_) return;
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  for (int i = drawn_; i < due; ++i) DrawDot(screen, DotCenter(center_, i));
  ReleaseDC(nullptr, screen);
  drawn_ = due;
  touched_ = true;
  detail::MarkScreenDirty();
  detail::PresentIfDirty();
}

HoldFeedback::~HoldFeedback() {
  if (touched_) detail::InvalidateScreenArea(Bounds());
}

}  // namespace platform::shell

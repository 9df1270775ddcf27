/*
 * Measures how far a point lies from the outline of one shape. The functions keep no state; most
 * rounded forms come from measuring to a thinner core, such as a point, segment or inner box, and
 * then subtracting a radius or half width.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork {

namespace {

float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

}  // namespace

float SdRoundRect(Pt p, float left, float top, float right, float bottom, float radius) {
  float cx = (left + right) / 2, cy = (top + bottom) / 2;
  // hx and hy are half the box left after taking the radius off each side. For a 20 x 20 box with
  // radius 4.5 both are 5.5; the corner (0, 0) then has qx = qy = 4.5 and a result of 6.36 - 4.5 =
  // 1.86, outside the rounding.
  float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  float qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
  float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // Within the inner box the first term is 0, and the second supplies the negative distance to its
  // nearest side.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdCircle(Pt p, Pt centre, float radius) {
  return Length(p.x - centre.x, p.y - centre.y) - radius;
}

float SdCapsule(Pt p, Pt a, Pt b, float halfWidth) {
  float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
  float len2 = bx * bx + by * by;
  // Clamping makes points beyond an end measure to that end, which rounds it. When a equals b, h
  // stays 0 and the shape is a circle.
  float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(px - bx * h, py - by * h) - halfWidth;
}

float SdArc(Pt p, Pt centre, float radius, float a0, float a1, float halfWidth) {
  float dx = p.x - centre.x, dy = p.y - centre.y;
  // atan2 answers within -pi to pi and the loop below only raises the angle, so a0 should not be
  // under -pi.
  float angle = std::atan2(dy, dx);
  const float turn = 2 * std::numbers::pi_v<float>;
  while (angle < a0) angle += turn;
  if (angle <= a1) return std::abs(Length(dx, dy) - radius) - halfWidth;
  // Outside the angular range the nearest part is one of the two end points, which gives the arc
  // round ends.
  Pt e0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
  Pt e1{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
  float d0 = Length(p.x - e0.x, p.y - e0.y), d1 = Length(p.x - e1.x, p.y - e1.y);
  return std::min(d0, d1) - halfWidth;
}

float SdEllipse(Pt p, Pt centre, float rx, float ry) {
  float x = (p.x - centre.x) / rx, y = (p.y - centre.y) / ry;
  float k = Length(x, y);
  // At the exact centre the division by k below would be 0 / 0.
  if (k == 0) return -std::min(rx, ry);
  // Distance along the normalised radius, rescaled by the local radius.
  float r = Length(x * rx, y * ry) / k;
  return (k - 1) * r;
}

float SdPolygon(Pt p, const std::vector<Pt>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i by one, starting at the last point, so the polygon closes itself. An empty list
  // skips the loop and returns 1e9, far outside.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = p.x - v[i].x, wy = p.y - v[i].y;
    float len2 = ex * ex + ey * ey;
    float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    d = std::min(d, Length(wx - ex * h, wy - ey * h));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = ex * wy> ey * wx;
    // Each edge crossed on one side of p flips the state, so an odd count means inside, whichever
    // way the points wind. Using >= at one end and < at the other counts a shared corner once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace artwork

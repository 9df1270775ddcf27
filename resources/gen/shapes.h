// Signed distances to simple shapes: negative inside, positive outside, in pixels.
#pragma once

#include <vector>

namespace artwork {

struct Pt {
  float x = 0, y = 0;
};

float SdRoundRect(Pt p, float left, float top, float right, float bottom, float radius);
float SdCircle(Pt p, Pt centre, float radius);
// A line segment thickened by halfWidth on each side, with round ends.
float SdCapsule(Pt p, Pt a, Pt b, float halfWidth);
// A circle's outline from angle a0 to a1 (radians, y down, a0 < a1), thickened.
float SdArc(Pt p, Pt centre, float radius, float a0, float a1, float halfWidth);
float SdEllipse(Pt p, Pt centre, float rx, float ry);  // approximate, good near the edge
float SdPolygon(Pt p, const std::vector<Pt>& points);

inline float Union(float a, float b) {
  return a < b ? a : b;
}
inline float Subtract(float a, float b) {
  return a > -b ? a : -b;
}

}  // namespace artwork

/*
 * Fills a star as ten triangles fanned from its centre to a ring of alternating outer and inner
 * corners.
 */
#include "platform/render/gl/draw_shapes.h"

#include <cmath>

namespace bl {

void draw_star(ImDrawList& l, ImVec2 c, float r, ImU32 col) {
  constexpr float kPi = 3.14159265f;
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is up because ImGui's y grows downwards.
    const float a = -kPi / 2.f + float(i) * kPi / 5.f;
    const float rr = i % 2 ? r * 0.45f : r;
    pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
  }
  for (int i = 0; i < 10; ++i) l.AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
}

}  // namespace bl

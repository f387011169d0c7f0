// How a camera of a given vertical field of view, turned a given way, projects onto a screen of
// a given size: for views that place a camera so that what it must show lands in a part of the
// screen (the level's view from above, the garage's framed viewpoints).
#pragma once
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/ui/hit_test.h"

namespace bl {

struct ScreenLens {
  Quat turn;
  float pixels_per_unit;  // on the plane at depth 1
  glm::vec2 middle;

  // A camera of vertical field `fov` degrees on a `width` x `height` screen.
  static ScreenLens of(const Quat& turn, float fov, int width, int height) {
    return {turn, float(height) * 0.5f / std::tan(glm::radians(fov) * 0.5f), glm::vec2(float(width), float(height)) * 0.5f};
  }
  // Screen pixels (origin bottom left) of a point `q` relative to the camera, or false behind it.
  bool project(const Vec3& q, glm::vec2& at) const {
    const Vec3 c = glm::conjugate(turn) * q;  // right, up, forward
    if (c.z < 0.1f) return false;
    at = middle + glm::vec2(c.x, c.y) / c.z * pixels_per_unit;
    return true;
  }
  // The direction through a screen point.
  Vec3 ray(glm::vec2 at) const {
    const glm::vec2 d = (at - middle) / pixels_per_unit;
    return glm::normalize(turn * Vec3(d.x, d.y, 1.f));
  }
  // How far back from `aim` along the unit vector `back` the camera stands, between `nearest` and
  // `farthest`, so that every point lands inside `inside`: the nearest such distance, found by
  // halving (`farthest` when none fits).
  float nearest_fit(const Vec3& aim, const Vec3& back, const std::vector<Vec3>& points, const ScreenRect& inside,
                    float nearest, float farthest) const {
    const auto fits = [&](float d) {
      const Vec3 eye = aim + back * d;
      glm::vec2 at;
      for (const Vec3& p : points)
        if (!project(p - eye, at) || !inside.contains(at)) return false;
      return true;
    };
    if (fits(nearest)) return nearest;
    float lo = nearest, hi = farthest;
    for (int k = 0; k < 24; ++k) {
      const float mid = (lo + hi) * 0.5f;
      (fits(mid) ? hi : lo) = mid;
    }
    return hi;
  }
};

}  // namespace bl

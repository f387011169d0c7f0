/*
 * Turns the world's yaw into a heading and back, places points in a pose's frame, and tests
 * rectangles for overlap. Each overlap overload tries a cheap distance test first and projects the
 * rectangles on their axes only when that cannot rule contact out. Overloads given a plain Rect2
 * work out its axes after that first test. Nothing is kept between calls.
 */
#include "autodrive/drive_geometry.h"

#include <cmath>

namespace bl::autodrive {

float heading_from_yaw(float yaw_degrees) { return angle_difference(kPi * 0.5f - yaw_degrees * kPi / 180.f, 0.f); }

float yaw_from_heading(float heading) {
  float yaw = (kPi * 0.5f - heading) * 180.f / kPi;
  // fmod keeps the sign, so a heading of pi gives -90 here and 270 after the wrap.
  yaw = std::fmod(yaw, 360.f);
  return yaw < 0.f ? yaw + 360.f : yaw;
}

float angle_difference(float a, float b) {
  // The remainder lies within one turn either side of zero, so a single correction is enough: 3 -
  // (-3) = 6 becomes about -0.283. Exactly -pi becomes pi.
  float d = std::fmod(a - b, 2.f * kPi);
  if (d <= -kPi) d += 2.f * kPi;
  if (d > kPi) d -= 2.f * kPi;
  return d;
}

glm::vec2 Pose2::direction() const { return {std::cos(heading), std::sin(heading)}; }

glm::vec2 Pose2::point(float along, float left) const {
  const glm::vec2 f = direction();
  const glm::vec2 l{-f.y, f.x};
  return p + f * along + l * left;
}

std::array<glm::vec2, 4> Rect2::corners() const {
  const Pose2 pose{centre, heading};
  return {pose.point(half_length, half_width), pose.point(half_length, -half_width),
          pose.point(-half_length, -half_width), pose.point(-half_length, half_width)};
}

bool Rect2::contains(glm::vec2 q) const {
  const glm::vec2 f{std::cos(heading), std::sin(heading)};
  const glm::vec2 d = q - centre;
  const float along = d.x * f.x + d.y * f.y;
  const float left = -d.x * f.y + d.y * f.x;
  return std::abs(along) <= half_length && std::abs(left) <= half_width;
}

AxedRect::AxedRect(const Rect2& r) : rect(r), along(std::cos(r.heading), std::sin(r.heading)), left(-along.y, along.x) {}

namespace {

// The half extent of `r` projected on the unit axis `n`.
float projected_radius(const AxedRect& r, glm::vec2 n) {
  return r.rect.half_length * std::abs(r.along.x * n.x + r.along.y * n.y) +
         r.rect.half_width * std::abs(r.left.x * n.x + r.left.y * n.y);
}

bool separated_on(const AxedRect& a, const AxedRect& b, glm::vec2 n) {
  const glm::vec2 d = b.rect.centre - a.rect.centre;
  // With >=, rectangles that merely touch count as separated.
  return std::abs(d.x * n.x + d.y * n.y) >= projected_radius(a, n) + projected_radius(b, n);
}

bool far_apart(const Rect2& a, const Rect2& b) {
  // Half length plus half width is at least the half diagonal, so this never rejects an
  // overlapping pair.
  const float reach = a.half_length + a.half_width + b.half_length + b.half_width;
  const glm::vec2 d = b.centre - a.centre;
  return d.x * d.x + d.y * d.y >= reach * reach;
}

bool overlap_near(const AxedRect& a, const AxedRect& b) {
  // A gap on one of the four edge directions proves two rectangles apart.
  for (const AxedRect* r : {&a, &b})
    if (separated_on(a, b, r->along) || separated_on(a, b, r->left)) return false;
  return true;
}

}  // namespace

bool overlap(const AxedRect& a, const AxedRect& b) { return !far_apart(a.rect, b.rect) && overlap_near(a, b); }

bool overlap(const AxedRect& a, const Rect2& b) { return !far_apart(a.rect, b) && overlap_near(a, AxedRect(b)); }

bool overlap(const Rect2& a, const Rect2& b) { return !far_apart(a, b) && overlap_near(AxedRect(a), AxedRect(b)); }

}  // namespace bl::autodrive

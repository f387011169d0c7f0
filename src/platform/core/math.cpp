/*
 * Builds, reads back, blends and compares rotations on glm quaternions. The inputs of asin and
 * acos are limited first, since rounding past 1 would give NaN.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace bl {

Quat quat_from_euler(const Vec3& e) {
  return angle_axis(e.y, kUp) * angle_axis(e.x, kRight) * angle_axis(e.z, kForward);
}

Vec3 euler_from_quat(const Quat& qin) {
  const Quat q = glm::normalize(qin);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[col][row].
  const float sx = -m[2][1];
  float pitch = std::asin(std::clamp(sx, -1.f, 1.f));
  float yaw, roll;
  if (std::abs(sx) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so roll is set to 0
    // and yaw carries the whole turn.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.f;
  }
  auto wrap = [](float rad) {
    float d = glm::degrees(rad);
    d = std::fmod(d, 360.f);
    return d < 0.f ? d + 360.f : d;
  };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat angle_axis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1.f, 0.f, 0.f, 0.f);
  const Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  // With the default up, a forward straight up or down has no usable cross product; the substitute
  // axis gives x = (1, 0, 0) in both cases.
  if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0.f, 0.f, z.y > 0.f ? -1.f : 1.f), z);
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

Quat nlerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  const Quat target = glm::dot(a, b) < 0.f ? -b : b;
  return glm::normalize(a * (1.f - t) + target * t);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

float angle_between(const Quat& a, const Quat& b) {
  // q and -q are one rotation, hence the abs; a dot of 0.7071 gives 90 degrees.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return glm::degrees(2.f * std::acos(d));
}

}  // namespace bl

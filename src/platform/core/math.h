// Rotation helpers in the game's conventions: y up, z forward, x right; angles in degrees; an
// orientation given as (pitch, yaw, roll) turns by roll about z, then pitch about x, then yaw about y.
// A positive turn about up moves forward toward right (clockwise seen from above).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bl {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

Quat quat_from_euler(const Vec3& pitch_yaw_roll_deg);
Vec3 euler_from_quat(const Quat& q);  // (pitch, yaw, roll) in degrees, each in [0, 360)
Quat angle_axis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up leans toward `up`; identity for a zero forward.
Quat look_rotation(const Vec3& forward, const Vec3& up = kUp);
// Normalised linear blend along the shorter way; t clamped to 0..1.
Quat nlerp(const Quat& a, const Quat& b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to 0..1
float clamp01(float t);
float angle_between(const Quat& a, const Quat& b);  // degrees

}  // namespace bl

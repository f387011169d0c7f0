// The ground plane as the automatic driver sees it: poses and rectangles in metres on the (x, z)
// plane of the world.
//
// A heading is an angle in radians measured from +x toward +z, so a car with heading h drives
// toward (cos h, sin h). The world's yaw (degrees, clockwise seen from above, 0 facing +z) is
// h = 90 deg - yaw. In this frame a turn to the car's left raises the heading, which is the
// convention of the Reeds-Shepp curves the planner uses.
#pragma once
#include <glm/vec2.hpp>
#include <array>

namespace bl::autodrive {

inline constexpr float kPi = 3.14159265358979f;

float heading_from_yaw(float yaw_degrees);
float yaw_from_heading(float heading);  // degrees in [0, 360)
// The angle a - b brought into (-pi, pi].
float angle_difference(float a, float b);

struct Pose2 {
  glm::vec2 p{0.f};  // (x, z)
  float heading = 0.f;
  glm::vec2 direction() const;
  // A point given in the pose's own frame: `along` the heading, `left` of it.
  glm::vec2 point(float along, float left) const;
};

// A rectangle lying on the ground: centre, half extents along its heading and across it.
struct Rect2 {
  glm::vec2 centre{0.f};
  float half_length = 0.f;  // along the heading
  float half_width = 0.f;   // across
  float heading = 0.f;
  std::array<glm::vec2, 4> corners() const;
  Rect2 grown(float by) const { return {centre, half_length + by, half_width + by, heading}; }
  bool contains(glm::vec2 q) const;
};

// A rectangle with its axes worked out, for one that is tested against many others (the planner
// tests each pose of the car against every obstacle near it).
struct AxedRect {
  Rect2 rect;
  glm::vec2 along{1.f, 0.f};  // (cos, sin) of its heading
  glm::vec2 left{0.f, 1.f};
  explicit AxedRect(const Rect2& r);
};

// True when the two rectangles share more than a boundary (separating axes).
bool overlap(const Rect2& a, const Rect2& b);
bool overlap(const AxedRect& a, const AxedRect& b);
// The same test with b's axes worked out only when the two are near: most are far apart.
bool overlap(const AxedRect& a, const Rect2& b);

}  // namespace bl::autodrive

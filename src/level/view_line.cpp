/*
 * Answers a camera's sight questions with physics queries: where the car's middle lies, how far a
 * sphere can travel, and whether a ray between two points is blocked. One lookup finds the car's
 * box both for the aim point and for the filter, so the body looked at is also the body ignored.
 */
#include "level/view_line.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace bl {

namespace {

const BoxCollider* body_box(const Object& car) {
  // A trigger box on the car itself does not count; the search then moves on to its direct
  // children.
  if (const BoxCollider* own = car.get<BoxCollider>(); own && !own->is_trigger) return own;
  for (const Object* child : car.children())
    if (child->tag() == "PlayerCol")
      if (const BoxCollider* box = child->get<BoxCollider>()) return box;
  return nullptr;
}

}  // namespace

Vec3 car_body_centre(const Object& car) {
  const BoxCollider* box = body_box(car);
  if (!box) return car.position();
  return Vec3(box->object().world_matrix() * glm::vec4(box->center, 1.f));
}

RaycastFilter view_filter(const Object& car) {
  RaycastFilter filter;
  if (const BoxCollider* box = body_box(car)) filter.ignore = box->attached_body();
  // Without a box, or with a box that has no attached body, the car's own rigid body is skipped
  // instead.
  if (!filter.ignore) filter.ignore = car.get<RigidBody>();
  filter.pass_tag = kPassThroughTag;
  return filter;
}

float clear_length(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& from, const Vec3& dir,
                   float length, float radius) {
  // Written as a negated test so that a NaN length also gives 0.
  if (!(length > 0.f)) return 0.f;
  RaycastHit hit;
  if (!world.sphere_cast(from, radius, dir, length, &hit, filter)) return length;
  return std::clamp(hit.distance, 0.f, length);
}

bool line_blocked(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  return length > 1e-4f && world.raycast(from, d, length, nullptr, filter);
}

}  // namespace bl

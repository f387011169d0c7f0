#include "level/follow_clearance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "level/camera_controller.h"
#include "level/view_line.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

namespace {

// Level direction `across` lifted by `elevation` degrees.
Vec3 arm_direction(const Vec3& across, float elevation) {
  const float e = glm::radians(elevation);
  return across * std::cos(e) + kUp * std::sin(e);
}

// One exponential step toward `target` at `rate` per second.
float ease(float value, float target, float rate, float dt) { return value + (target - value) * std::min(1.f, rate * dt); }

}  // namespace

void FollowClearance::reset() {
  have_wanted_ = false;
  lift_ = 0.f;
  short_ = 0.f;
  length_ = -1.f;
}

// ---------------------------------------------------------------------------------------------
// late_update: after the anchor's orbit and FaceTarget (the car and its anchor are built before
// the level camera), before the frame is drawn.
void FollowClearance::late_update() {
  const CameraController* controller = object().get<CameraController>();
  Object* anchor = engine().find_with_tag("PlayerCam");
  Object* car = engine().find_with_tag("Player");
  PhysicsWorld* world = physics_of(engine());
  if (!controller || !controller->active_and_enabled() || !anchor || !car || !world || !anchor->parent()) {
    reset();
    return;
  }
  // Someone other than this component placed the anchor (the orbit does every frame once it is
  // on): that is the place wanted now.
  if (!have_wanted_ || anchor->local_position() != placed_local_) wanted_local_ = anchor->local_position();
  have_wanted_ = true;

  const RaycastFilter filter = view_filter(*car);
  const Vec3 centre = car_body_centre(*car);
  const Vec3 wanted = Vec3(anchor->parent()->world_matrix() * glm::vec4(wanted_local_, 1.f));
  const Vec3 arm = wanted - centre;
  const float length = glm::length(arm);
  const float level = std::hypot(arm.x, arm.z);
  if (length < 1e-3f || level < 1e-3f) {  // straight over the car: nothing can stand between
    anchor->set_local_position(wanted_local_);
    placed_local_ = anchor->local_position();
    keep_camera_clear(*world, filter, centre);
    return;
  }
  const Vec3 across{arm.x / level, 0.f, arm.z / level};
  const float elevation = glm::degrees(std::atan2(arm.y, level));

  const Aim aim = wanted_arm(*world, filter, centre, across, elevation, length);
  const float dt = engine().time().delta_time;
  // Both ease as amounts taken off what the player wants, so the player's own zoom and drag
  // come through at once and only what an obstacle changes is eased.
  const float lift_target = aim.elevation - elevation;
  const float short_target = length - aim.length;
  if (length_ < 0.f) {  // the first frame takes what is wanted at once
    lift_ = lift_target;
    short_ = short_target;
  }
  lift_ = ease(lift_, lift_target, lift_target > lift_ ? kUpRate : kDownRate, dt);
  short_ = std::max(0.f, ease(short_, short_target, short_target > short_ ? kUpRate : kDownRate, dt));
  length_ = std::max(0.f, length - short_);
  const float pointing = std::min(elevation + lift_, 89.f);
  const Vec3 dir = arm_direction(across, pointing);
  if (aim.room >= 0.f) length_ = std::min(length_, aim.room / std::cos(glm::radians(pointing)));
  length_ = std::min(length_, clear_length(*world, filter, centre, dir, length_, kRadius));
  short_ = length - length_;

  anchor->set_position(centre + dir * length_);
  placed_local_ = anchor->local_position();
  // Face the car from where the anchor now stands, as FaceTarget does.
  const Vec3 to_car = car->position() - anchor->position();
  if (glm::dot(to_car, to_car) > 1e-12f) anchor->set_rotation(look_rotation(glm::normalize(to_car), kUp));
  keep_camera_clear(*world, filter, centre);
}

// ---------------------------------------------------------------------------------------------
// wanted_arm: the lowest lift (at most kHighestLift, never below the player's own) at which the
// camera stands over the car's side of what is behind it, and the longest clear arm there.
FollowClearance::Aim FollowClearance::wanted_arm(const PhysicsWorld& world, const RaycastFilter& filter,
                                                 const Vec3& centre, const Vec3& across, float elevation,
                                                 float length) const {
  const float reach = length * std::cos(glm::radians(elevation));
  const float room = clear_length(world, filter, centre, across, reach, kRadius);
  const bool walled = room < reach - 1e-3f;
  // The longest arm at `e` degrees whose foot stays short of what stands level behind the car.
  const auto arm_at = [&](float e) {
    if (!walled) return length;
    const float c = std::cos(glm::radians(e));
    return c > 1e-3f ? std::min(length, room / c) : length;
  };
  const float top = std::max(elevation, kHighestLift);
  float e = elevation;
  if (walled) e = std::clamp(glm::degrees(std::acos(std::clamp(room / length, 0.f, 1.f))), elevation, top);
  Aim best{e, clear_length(world, filter, centre, arm_direction(across, e), arm_at(e), kRadius), walled ? room : -1.f};
  // Something on the arm: try lifting it over, keeping the lowest lift that is (nearly) as good.
  for (float up = e + kLiftStep; best.length < arm_at(best.elevation) - 1e-3f && up <= top + 1e-3f; up += kLiftStep) {
    const float got = clear_length(world, filter, centre, arm_direction(across, up), arm_at(up), kRadius);
    if (got > best.length + 0.25f) best = {up, got, best.room};
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// keep_camera_clear: the camera glides after the anchor and can trail behind something the
// anchor has already come in from; it stays on the car's side of it.
void FollowClearance::keep_camera_clear(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& centre) {
  const CameraController& controller = *object().get<CameraController>();
  if (!controller.LetsGo || !controller.Target || controller.Target->tag() != "PlayerCam") return;
  const Vec3 to_camera = object().position() - centre;
  const float length = glm::length(to_camera);
  if (length < 1e-3f) return;
  const Vec3 dir = to_camera / length;
  const float clear = clear_length(world, filter, centre, dir, length, kRadius);
  if (clear < length - 1e-4f) object().set_position(centre + dir * clear);
}

}  // namespace bl

// FollowClearance: keeps the follow view's line to the car clear, on the level camera's object
// after its CameraController. The follow anchor (tagged "PlayerCam") is where the player wants
// the camera, behind the car or wherever the orbit has swung it; each frame, after the orbit and
// FaceTarget have placed the anchor, this shortens or lifts the arm from the car's body to it:
//
//   - a wall or a parked car standing behind the car at its own height (a sphere swept level
//     from the car toward the anchor meets it): the arm lifts until the camera is over the car's
//     side of it, up to kHighestLift, and comes in when lifting is not enough;
//   - something on the arm itself (a sphere swept from the car to where the camera would be):
//     the arm tries lifting further, then comes in to where the sphere stopped.
// The lift and the length ease toward what is wanted (in and up quickly, out and down gently),
// but the arm is never longer than its sphere can go in the direction it points, nor does its
// foot reach past what stands behind the car, so the anchor is never behind anything. The camera's own glide can lag the anchor, so while the camera
// follows the anchor it is kept on the car's side of whatever stands between them as well.
// Things tagged "Ignore" (the ground, kerbs) and the bay's triggers are passed through.
//
// Nothing changes while the way is clear: the anchor stays where the orbit put it, and the
// camera's rates, intro, orbit and end-of-level view are its controller's.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace bl {

class FollowClearance final : public Component {
  BL_COMPONENT(FollowClearance)
 public:
  static constexpr float kRadius = 0.35f;       // metres of room kept around the camera's line
  static constexpr float kHighestLift = 62.f;   // degrees above level the arm lifts to at most
  static constexpr float kLiftStep = 8.f;       // degrees between the lifts tried for a blocked arm
  static constexpr float kUpRate = 5.f;         // per second, lifting and coming in
  static constexpr float kDownRate = 1.5f;      // per second, settling back and going out

  // How far the arm is lifted above where the player wants it (degrees) and how long it is now;
  // for tests and dumps.
  float lift() const { return lift_; }
  float arm_length() const { return length_; }

 protected:
  void late_update() override;

 private:
  struct Aim {
    float elevation = 0.f;  // degrees
    float length = 0.f;
    float room = 0.f;  // how far the way level behind the car is clear, along the ground
  };
  Aim wanted_arm(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& centre, const Vec3& across,
                 float elevation, float length) const;
  void keep_camera_clear(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& centre);
  void reset();

  Vec3 wanted_local_{0.f};  // the anchor's place as the orbit (or the scene) put it
  Vec3 placed_local_{0.f};  // where this component left it last frame
  bool have_wanted_ = false;
  float lift_ = 0.f;
  float short_ = 0.f;    // metres taken off the arm the player wants
  float length_ = -1.f;  // below 0 until the first frame
};

}  // namespace bl

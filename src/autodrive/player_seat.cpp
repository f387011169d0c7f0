/*
 * Reads the active player car into a CarReading and turns a DriveCommand back into input axes and
 * a gear slider value. The car and the lever are looked up again on each call, so the seat stores
 * no pointer to either between steps. The two free functions at the end measure a car's pose and
 * shape in the planner's terms, with the ground as the x/z plane.
 */
#include "autodrive/player_seat.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::autodrive {

namespace {

Vantor_UIDashboardButton* gear_lever(Engine& engine) {
  for (Vantor_UIDashboardButton* control : Vantor_UIDashboardButton::enabled_controls())
    if (&control->engine() == &engine && control->_buttonType == ControlKind::Gear && control->gear_slider())
      return control;
  return nullptr;
}

// The slider's stops lie half a unit apart in the order Park, Drive, Reverse, so Drive sits at
// 0.5.
float lever_value(Lever lever) {
  switch (lever) {
    case Lever::Park: return 0.f;
    case Lever::Drive: return 0.5f;
    case Lever::Reverse: return 1.f;
  }
  return 0.f;
}

}  // namespace

PlayerSeat::PlayerSeat(Engine& engine, std::function<bool()> bay_check)
    : engine_(&engine), bay_check_(std::move(bay_check)) {}

Vantor_CarControllerV3* PlayerSeat::car() const {
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  return car && &car->engine() == engine_ ? car : nullptr;
}

// Without a car of this engine it returns false and leaves `out` untouched; without an enabled
// lever the car reads as in Park.
bool PlayerSeat::read(CarReading& out) const {
  const Vantor_CarControllerV3* c = car();
  if (!c) return false;
  out.centre = ground_pose_of(*c);
  out.speed = c->forward_speed_kmh() / 3.6f;
  out.steer = c->steer_input();
  const Vantor_UIDashboardButton* lever = gear_lever(*engine_);
  const int position = lever ? lever->gearDirection : 0;
  out.lever = position == 1 ? Lever::Drive : position == 2 ? Lever::Reverse : Lever::Park;
  return true;
}

void PlayerSeat::press(const DriveCommand& command) {
  Input* input = engine_->service<Input>();
  if (input) {
    input->set_axis("Vertical", command.pedal);
    input->set_axis("Horizontal", command.steer);
  }
  Vantor_UIDashboardButton* lever = gear_lever(*engine_);
  if (!lever) return;
  // Lever's numbers must match gearDirection (0, 1, 2), because they are compared directly. The
  // slider is set only on a difference: Reverse wants 2 and sets 1.0 once, then leaves it alone
  // when gearDirection reads 2.
  const int wanted = int(command.lever);
  if (lever->gearDirection != wanted) lever->gear_slider()->set_value(lever_value(command.lever));
}

void PlayerSeat::release() {
  if (Input* input = engine_->service<Input>()) {
    input->set_axis("Vertical", 0.f);
    input->set_axis("Horizontal", 0.f);
  }
}

// Heading is 0 along world +x and a quarter turn (pi/2) along +z.
Pose2 ground_pose_of(const Vantor_CarControllerV3& car) {
  const Object& o = car.object();
  const Vec3 f = o.forward();
  return {{o.position().x, o.position().z}, std::atan2(f.z, f.x)};
}

CarShape car_shape_of(const Vantor_CarControllerV3& car) {
  CarShape shape;
  const Object& o = car.object();
  for (const char* name : {"PlayerCol", "Collider"}) {
    const Object* child = o.find_child(name);
    const BoxCollider* box = child ? child->get<BoxCollider>() : nullptr;
    if (!box) continue;
    const Vec3 scale = child->local_scale();
    shape.width = box->size.x * scale.x;
    shape.length = box->size.z * scale.z;
    break;
  }
  float front = 0.f, rear = 0.f;
  int fronts = 0, rears = 0;
  for (int i = 0; i < 4; ++i) {
    const Object* w = car.wheel_models[std::size_t(i)];
    // Only direct children count, since local_position is relative to the parent and must be in
    // the car's own frame.
    if (!w || w->parent() != &o) continue;
    if (i == kFrontLeft || i == kFrontRight) {
      front += w->local_position().z;
      ++fronts;
    } else {
      rear += w->local_position().z;
      ++rears;
    }
  }
  if (fronts && rears) {
    front /= float(fronts);
    rear /= float(rears);
    // Front wheels at z 1.3 and rear at -1.4 give a wheel base of 2.7 and a rear axle 1.4 behind
    // the centre.
    shape.wheel_base = front - rear;
    shape.rear_axle_behind_centre = -rear;
  }
  shape.max_steer_degrees = car.mechanics.max_steer_angle;
  shape.steer_at_top_speed_degrees = car.mechanics.steer_angle_at_top_speed;
  shape.top_speed = car.mechanics.max_forward_kmh / 3.6f;
  return shape;
}

}  // namespace bl::autodrive

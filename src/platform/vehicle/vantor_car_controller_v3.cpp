#include "platform/vehicle/vantor_car_controller_v3.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/drive_axes.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// The automatic gearbox turns the car's direction around only below this speed (m/s), a true
// standstill...
constexpr float kStandstill = 0.1f;
// ...and there only for a pedal pressed afresh, or one that braked the car to the stop and has
// been held on for this long (s) since: braking to a stop must not throw the car backwards.
constexpr float kShiftHold = 0.5f;
// Where wheels without a model sit in car space (the wheel centre at mid travel, x and z);
// the height is the wheel radius, so a car whose origin is on the ground stands on its wheels.
constexpr float kDefaultHalfTrack = 0.75f;
constexpr float kDefaultHalfBase = 1.3f;

bool is_right(int wheel) { return wheel == kFrontRight || wheel == kRearRight; }
bool is_front(int wheel) { return wheel == kFrontLeft || wheel == kFrontRight; }

// On/off controls (keys, the gamepad's d-pad, the dashboard's pads) ease in as a foot and hands
// would, seconds from rest to full and back to rest. At parking speed the gas builds up over
// most of a second, so a tap of a tenth of a second more or less moves the car a few centimetres
// more or less, not half a metre; above kBriskSpeed it builds up as quickly as a driver's foot.
constexpr float kDigitalPedalRiseParking = 0.8f;
constexpr float kDigitalPedalRiseBrisk = 0.35f;
constexpr float kDigitalPedalFall = 0.12f;
constexpr float kBriskSpeed = 15.f / 3.6f;  // m/s
// The steering turns from full left to full right in 1.1 s (0.5 s back to the centre, 0.6 s out
// to the other lock), about as fast as hands turn a wheel when parking, and comes back to the
// centre at the same pace when let go, slow enough to follow on screen...
constexpr float kDigitalSteerRise = 0.6f;
constexpr float kDigitalSteerFall = 0.5f;
// ...and above parking speed the keys ask for less than the full lock, down to this share of it
// at kDigitalSteerNarrowSpeed and above, so a held key bends the car's path instead of flicking it.
constexpr float kDigitalSteerAtSpeed = 0.5f;
constexpr float kDigitalSteerFullSpeed = 10.f / 3.6f;    // m/s
constexpr float kDigitalSteerNarrowSpeed = 40.f / 3.6f;  // m/s
// An analog stick and the touch wheel are direct: the wheels follow them at the steering's own
// rate (mechanics.steer_rate), since the thumb already doses them.

float approach(float value, float target, float step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

// =============================================================================================
// Registry
// =============================================================================================

Vantor_CarControllerV3* Vantor_CarControllerV3::active_player() {
  // The car enabled last is the active one; when it leaves, the one enabled before it takes over
  // again.
  return enabled_players_.empty() ? nullptr : enabled_players_.back();
}

void Vantor_CarControllerV3::leave_registry() { std::erase(enabled_players_, this); }

Vantor_CarControllerV3::~Vantor_CarControllerV3() { leave_registry(); }

// =============================================================================================
// Life
// =============================================================================================

void Vantor_CarControllerV3::awake() {
  // The tuning must be set first: find_wheels works out the anchors from its suspension distance.
  tuning_ = checked_tuning(stock_tuning, VehicleTuning{}, tuning_id());
  find_wheels();
}

void Vantor_CarControllerV3::on_enable() {
  if (player_vehicle) {
    // Leaving before joining keeps the car in the list once and puts it at the back, where
    // active_player looks.
    leave_registry();
    enabled_players_.push_back(this);
  }
  attach_dynamics();
}

void Vantor_CarControllerV3::start() {
  if (!dynamics_) attach_dynamics();  // the RigidBody may have come after the car
  if (engine().service<PrefStore>()) LoadStats();
  if (start_engine_on_start) start_engine();
}

void Vantor_CarControllerV3::on_disable() {
  leave_registry();
  detach_dynamics();
}

void Vantor_CarControllerV3::on_destroy() {
  // Both calls do nothing if on_disable has already made them.
  leave_registry();
  detach_dynamics();
}

// Wheel anchors in car space from the models' places (mid travel) or the default layout.
void Vantor_CarControllerV3::find_wheels() {
  const Object& car = object();
  // The inverse of the car's rotation turns world offsets into car space.
  const Quat to_car = glm::inverse(car.rotation());
  const float half_travel = tuning_.suspension_distance * 0.5f;
  for (int i = 0; i < 4; ++i) {
    Vec3 centre{is_right(i) ? kDefaultHalfTrack : -kDefaultHalfTrack, mechanics.wheel_radius,
                is_front(i) ? kDefaultHalfBase : -kDefaultHalfBase};
    model_rest_rotation_[std::size_t(i)] = Quat(1.f, 0.f, 0.f, 0.f);
    if (const Object* m = wheel_models[std::size_t(i)]) {
      centre = to_car * (m->position() - car.position());
      model_rest_rotation_[std::size_t(i)] = glm::normalize(to_car * m->rotation());
    }
    // The anchor is the top of the travel, half of it above the mid-travel centre. With a travel
    // of 0.2, a wheel centre at height 0.35 has its anchor at 0.45.
    idle_wheels_[std::size_t(i)].anchor = centre + kUp * half_travel;
  }
  wheels_found_ = true;
}

void Vantor_CarControllerV3::attach_dynamics() {
  // Both on_enable and start come through here, and a second dynamics object would leave the first
  // one's action dangling in the world.
  if (dynamics_) return;
  body_ = object().get<RigidBody>();
  if (!body_) {
    if (log_first_time("vehicle: no body " + object().path()))
      log_error("vehicle: %s has no RigidBody on its object; it cannot drive", object().path().c_str());
    return;
  }
  PhysicsWorld* world = physics_of(engine());
  if (!world) return;  // the RigidBody says so once already
  if (!wheels_found_) find_wheels();
  dynamics_ = std::make_unique<VehicleDynamics>(*world, *body_, mechanics, tuning_, controls_);
  // The wheel states are handed over before the world gets the action, so that its first step
  // already has the anchors.
  dynamics_->wheels = idle_wheels_;
  world->add_action(*dynamics_);
  attached_world_ = world;
}

void Vantor_CarControllerV3::detach_dynamics() {
  if (!dynamics_) return;
  // The world may have gone first; then it has dropped its actions already.
  if (attached_world_ && physics_of(engine()) == attached_world_) attached_world_->remove_action(*dynamics_);
  // The states are copied out before the reset destroys them; the next attach starts from them.
  idle_wheels_ = dynamics_->wheels;
  dynamics_.reset();
  attached_world_ = nullptr;
}

// =============================================================================================
// The input step
// =============================================================================================

void Vantor_CarControllerV3::update() {
  const float dt = engine().time().delta_time;
  // Taps gathered since the last update count for this update only: the flag is taken and cleared
  // in one go.
  start_engine_tapped_now_ = std::exchange(start_engine_taps_, false);
  // A hook replaces the start key's toggle, but the controls are still read after it.
  if (input_step_hook) {
    input_step_hook(*this);
  } else if (keyboard_control && start_engine_key_went_down()) {
    if (engine_running_)
      stop_engine();
    else
      start_engine();
  }
  read_controls(dt);
  place_wheel_models();
}

void Vantor_CarControllerV3::read_controls(float dt) {
  float vertical = 0.f;
  float horizontal = 0.f;
  bool hand = false;
  const bool driven = active_player() == this && !controls_let_go;
  if (!driven) gas_keys_ = steer_keys_ = KeyRamp{};
  if (driven) {
    using P = Input::PadButton;
    using A = Input::PadAxis;
    const Input& in = input_of(engine());
    // Analog sources, taken as they are.
    vertical = in.axis("Vertical") + in.pad_axis(A::RightTrigger) - in.pad_axis(A::LeftTrigger);
    horizontal = in.axis("Horizontal") + in.pad_axis(A::LeftX);
    hand = in.pad_held(P::South);
    // On/off sources, summed and then eased in together.
    float digital_vertical = 0.f;
    float digital_horizontal = float(in.pad_held(P::DpadRight)) - float(in.pad_held(P::DpadLeft));
    if (keyboard_control) {
      digital_vertical += keyboard_vertical(in);
      digital_horizontal += keyboard_horizontal(in);
      hand = hand || in.key_held(Key::Space);
    }
    for (const Vantor_UIDashboardButton* b : Vantor_UIDashboardButton::enabled_controls()) {
      if (&b->engine() != &engine() || !b->held()) continue;
      switch (b->_buttonType) {
        case ControlKind::Gas: digital_vertical += 1.f; break;
        case ControlKind::Brake: digital_vertical -= 1.f; break;
        case ControlKind::Left: digital_horizontal -= 1.f; break;
        case ControlKind::Right: digital_horizontal += 1.f; break;
        case ControlKind::Handbrake: hand = true; break;
        default: break;
      }
    }
    const float speed = speed_kmh() / 3.6f;
    const float brisk = std::clamp(speed / kBriskSpeed, 0.f, 1.f);
    // The gentle rise is for the gas; the brake comes on as quickly as a foot stamps on it.
    const float asked = std::clamp(digital_vertical, -1.f, 1.f);
    const bool gas = (semi_automatic_gear || gear_ == 0) ? asked > 0.f : asked < 0.f;
    const float pedal_rise =
        gas ? kDigitalPedalRiseParking + (kDigitalPedalRiseBrisk - kDigitalPedalRiseParking) * brisk : kDigitalPedalRiseBrisk;
    const float narrow =
        std::clamp((speed - kDigitalSteerFullSpeed) / (kDigitalSteerNarrowSpeed - kDigitalSteerFullSpeed), 0.f, 1.f);
    const float steer_reach = 1.f + (kDigitalSteerAtSpeed - 1.f) * narrow;
    vertical += gas_keys_.step(asked, dt, pedal_rise, kDigitalPedalFall);
    horizontal += steer_keys_.step(std::clamp(digital_horizontal, -1.f, 1.f) * steer_reach, dt, kDigitalSteerRise,
                                   kDigitalSteerFall);
    vertical = std::clamp(vertical, -1.f, 1.f);
    horizontal = std::clamp(horizontal, -1.f, 1.f);
  }

  if (!semi_automatic_gear && !neutral) automatic_gear(vertical, dt);
  const float direction = gear_ < 0 ? -1.f : 1.f;
  const float pedal = semi_automatic_gear ? vertical : vertical * direction;
  controls_.throttle = (engine_running_ && !neutral) ? std::max(0.f, pedal) : 0.f;
  controls_.brake = std::max(0.f, -pedal);
  controls_.handbrake = hand;
  controls_.direction = int(direction);
  controls_.engine_running = engine_running_;
  controls_.park = neutral;
  controls_.creep = idle_creep;
  const bool outward = horizontal * controls_.steer >= 0.f && std::abs(horizontal) > std::abs(controls_.steer);
  controls_.steer = approach(controls_.steer, horizontal, (outward ? mechanics.steer_rate : mechanics.steer_return_rate) * dt);
}

// The pedal that points against the gear (brake in forward, gas in reverse) first brakes; at a
// standstill it turns the direction around.
void Vantor_CarControllerV3::automatic_gear(float vertical, float dt) {
  const float speed = body_ ? glm::dot(body_->velocity(), object().forward()) : 0.f;
  // The 0.1 margin keeps a pedal resting near zero from changing the gear.
  const bool against = gear_ == 0 ? vertical < -0.1f : vertical > 0.1f;
  if (!against) {
    braked_to_stop_ = false;
    shift_wait_ = 0.f;
  } else if (std::abs(speed) >= kStandstill) {
    // Remembers that this press did the braking, so at the stop it has to wait out kShiftHold.
    // Braking from 10 m/s with the pedal kept down reverses 0.5 s after the speed falls below 0.1
    // m/s.
    braked_to_stop_ = true;
    shift_wait_ = 0.f;
  } else {
    shift_wait_ += dt;
    // A pedal pressed afresh at a standstill leaves braked_to_stop_ false and shifts at once,
    // without the wait.
    if (!braked_to_stop_ || shift_wait_ >= kShiftHold) {
      gear_ = gear_ == 0 ? -1 : 0;
      braked_to_stop_ = false;
      shift_wait_ = 0.f;
    }
  }
}

void Vantor_CarControllerV3::place_wheel_models() {
  constexpr float kToDegrees = 57.2957795f;
  Object& car = object();
  for (int i = 0; i < 4; ++i) {
    Object* m = wheel_models[std::size_t(i)];
    if (!m) continue;
    const WheelState& w = wheel(i);
    // The wheel hangs below its anchor by the travel not yet used: with a travel of 0.2 and a
    // compression of 0.05 it sits 0.15 lower. Full compression puts it at the anchor.
    const Vec3 centre = w.anchor - kUp * (tuning_.suspension_distance - w.compression);
    const float camber = is_front(i) ? tuning_.front_camber : tuning_.rear_camber;
    // Negative camber leans the wheel's top in, toward the car's middle.
    const float roll = is_right(i) ? -camber : camber;
    // The rightmost rotation applies first: the model's rest pose, then spin about the axle, then
    // camber, then steering. In another order the spin axis would not lean and steer with the
    // wheel.
    const Quat turn = angle_axis(w.steer_angle, kUp) * angle_axis(roll, kForward) *
                      angle_axis(w.spin * kToDegrees, kRight) * model_rest_rotation_[std::size_t(i)];
    // centre and turn are in car space, which is the local space of a direct child; a model with
    // another parent needs them carried into the world.
    if (m->parent() == &car) {
      m->set_local_position(centre);
      m->set_local_rotation(turn);
    } else {
      m->set_position(car.position() + car.rotation() * centre);
      m->set_rotation(car.rotation() * turn);
    }
  }
}

// =============================================================================================
// Operations
// =============================================================================================

void Vantor_CarControllerV3::start_engine() {
  engine_running_ = true;
  // Set here as well, so that controls_ is right before the next read_controls.
  controls_.engine_running = true;
}

void Vantor_CarControllerV3::stop_engine() {
  engine_running_ = false;
  controls_.engine_running = false;
  // Cuts the gas now instead of at the next update.
  controls_.throttle = 0.f;
}

// Holds only until the next update, where read_controls writes the throttle again. Infinity and
// NaN count as 0, and a stopped engine or neutral gives 0 too.
void Vantor_CarControllerV3::set_throttle_input(float throttle) {
  if (!std::isfinite(throttle)) throttle = 0.f;
  controls_.throttle = (engine_running_ && !neutral) ? std::clamp(throttle, 0.f, 1.f) : 0.f;
}

// Changes the direction at any speed, without the standstill test of automatic_gear; an unknown
// gear leaves the current one.
void Vantor_CarControllerV3::change_gear(int gear) {
  if (gear != 0 && gear != -1) {
    log_warn("vehicle %s: there is no gear %d (0 forward, -1 reverse); staying in %d", tuning_id().c_str(), gear,
             gear_);
    return;
  }
  gear_ = gear;
}

float Vantor_CarControllerV3::forward_speed_kmh() const {
  // Signed, so reversing is negative: 10 m/s backwards gives -36. Without a body it is 0.
  return body_ ? glm::dot(body_->velocity(), object().forward()) * 3.6f : 0.f;
}

float Vantor_CarControllerV3::speed_kmh() const { return std::abs(forward_speed_kmh()); }

float Vantor_CarControllerV3::engine_rpm() const { return dynamics_ && engine_running_ ? dynamics_->engine_rpm() : 0.f; }

bool Vantor_CarControllerV3::start_engine_key_went_down() const {
  return start_engine_went_down(input_of(engine())) || start_engine_tapped_now_;
}

// ---- tuning ----

const std::string& Vantor_CarControllerV3::tuning_id() const {
  // The object's name stands in for an empty vehicle_id. It is copied only when it has changed,
  // and returned by reference from the cache.
  if (!vehicle_id.empty()) return vehicle_id;
  if (id_cache_ != object().name()) id_cache_ = object().name();
  return id_cache_;
}

void Vantor_CarControllerV3::set_tuning(const VehicleTuning& t) { tuning_ = checked_tuning(t, tuning_, tuning_id()); }

void Vantor_CarControllerV3::SaveStats() {
  PrefStore* store = engine().service<PrefStore>();
  if (!store) {
    log_warn("vehicle %s: no preference store; the tuning is not saved", tuning_id().c_str());
    return;
  }
  if (!save_tuning(*store, key_, tuning_id(), tuning_))
    log_warn("vehicle %s: the tuning could not be saved in full", tuning_id().c_str());
}

void Vantor_CarControllerV3::LoadStats() {
  const PrefStore* store = engine().service<PrefStore>();
  if (!store) {
    log_warn("vehicle %s: no preference store; keeping the tuning it has", tuning_id().c_str());
    return;
  }
  // The checked stock tuning goes along as the last argument, not the tuning in use, so earlier
  // set_tuning changes play no part in the load.
  tuning_ = load_tuning(*store, key_, tuning_id(), checked_tuning(stock_tuning, VehicleTuning{}, tuning_id()));
}

void Vantor_CarControllerV3::ResetStats() { tuning_ = checked_tuning(stock_tuning, VehicleTuning{}, tuning_id()); }

// ---- rims ----

bool Vantor_CarControllerV3::fit_rim(int index) {
  if (index < 0 || index >= int(rim_models.size())) {
    // The object's id and the index are both in the key, so each car reports each missing rim
    // once.
    if (log_first_time("vehicle rim " + std::to_string(object().id()) + " " + std::to_string(index)))
      log_warn("vehicle %s: there is no rim %d (it has %zu); the wheels keep rim %d", tuning_id().c_str(), index,
               rim_models.size(), fitted_rim_);
    return false;
  }
  // The same index alone is not enough: if a wheel has a model but its rim object is gone, the
  // rims are built again.
  bool in_place = index == fitted_rim_;
  for (int i = 0; i < 4 && in_place; ++i)
    if (wheel_models[std::size_t(i)] && !engine().resolve(rim_ids_[std::size_t(i)])) in_place = false;
  if (in_place) return true;

  Engine& e = engine();
  for (int i = 0; i < 4; ++i) {
    Object* model = wheel_models[std::size_t(i)];
    if (!model) continue;
    // Before the first fit there is no id yet, so a rim that came with the model is looked up by
    // name. Later the stored id finds the right one, even while a destroyed "Rim" still hangs on
    // the model.
    Object* old = rim_ids_[std::size_t(i)] ? e.resolve(rim_ids_[std::size_t(i)]) : model->find_child("Rim");
    if (old) {
      old->set_active(false);  // out of sight now; the destroy waits for the end of the frame
      e.destroy(*old);
    }
    Object* rim = nullptr;
    e.build_scene([&](Engine& eng) {
      rim = &eng.create("Rim", model);
      // A rim without a builder still gets its empty "Rim" object, so the id below is valid.
      if (const auto& build = rim_models[std::size_t(index)].build) build(*rim, is_right(i));
    });
    rim_ids_[std::size_t(i)] = rim->id();
  }
  fitted_rim_ = index;
  return true;
}

// ---- collisions ----

void Vantor_CarControllerV3::on_collision_enter(const Collision& collision) {
  // The hook runs before the count and the speed are stored, so inside it these still hold the
  // values of the previous impact.
  if (collision_hook) collision_hook(*this, collision);
  ++impact_count_;
  last_impact_speed_ = collision.relative_speed;
}

}  // namespace bl

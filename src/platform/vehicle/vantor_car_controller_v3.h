// Vantor_CarControllerV3: the car. A raycast vehicle (vehicle_dynamics.h) on the RigidBody of its
// own object, with an engine that starts and stops, a forward and a reverse gear, brakes, a
// handbrake and speed-dependent steering, driven from the keyboard, a gamepad, the named axes
// "Vertical" and "Horizontal" and the on-screen dashboard (Vantor_UIDashboardButton).
//
// Gears: gear() is 0 for the forward gear and -1 for reverse; there is no other. change_gear()
// takes those two numbers and refuses any other with a log line. `neutral` is separate from the
// gear: it is park, in which the engine drives nothing and the wheels hold the car.
//   semi_automatic_gear false: the car shifts by itself, for pedals and keys alone, as an
//     automatic car does: the brake (down, S) brakes while the car rolls forward; at a true
//     standstill it engages reverse and then drives backwards, at once for a fresh press, and
//     after half a second for a pedal that was held on through the stop. Gas in reverse does
//     the same the other way.
//   semi_automatic_gear true: the gear is what was last asked for (the dashboard's gear lever
//     sets this flag as it moves). Gas drives in that gear, brake only brakes.
//
// Per frame (update, the input step), in this order:
//   1. input_step_hook, when the game has installed one (it consumes the level's engine-start
//      request). Without a hook the car toggles its own engine when the start-engine control
//      goes down (start_engine_key_went_down) in keyboard control;
//   2. the controls are read (only by the active player car; every other car gets none):
//      the axes and the gamepad always, the keys (arrows or WASD, space for the handbrake) when
//      keyboard_control is on, and the dashboard's held controls. The on/off ones (keys, d-pad,
//      dashboard pads) ease in as a foot or hands would: at parking speed full gas takes most of
//      a second and lock to lock about a second; at speed the keys steer less than full lock.
//      Analog ones (axes, sticks, triggers, the touch wheel's axis) are taken as they are;
//   3. automatic gear changes, then gas and brake from the pedal directions, steering eased
//      toward its target, the readings the dashboard and scripts show;
//   4. the wheel models are placed: suspension, steering, spin and camber.
// The physics reads the controls in every substep. With the engine stopped the throttle is 0
// whatever is pressed; set_throttle_input(0) therefore also holds until the next input step.
//
// Collisions (on_collision_enter): collision_hook runs first, when installed, and then the car's
// own handling, which keeps the count and speed of impacts.
//
// The active player car is the player car that was enabled last and is still enabled; a car
// leaves the registry when it is disabled, hidden or destroyed, so no pointer to it outlives a
// scene load. Cars with player_vehicle false never join.
//
// Tuning: tuning() is what the car drives on; SaveStats, LoadStats and ResetStats keep it in the
// preference store under the keys of vehicle_tuning.h. A car loads its saved tuning when it
// starts (when the engine has a store), so what the garage saved is what the level drives on.
// ResetStats goes back to stock_tuning without writing anything, so a following LoadStats brings
// the saved tuning back.
//
// Wheels: wheel_models[i] (order of WheelIndex) is the object moved as wheel i; its position
// when the car starts is the wheel centre at mid travel. Its child named "Rim" is the visible
// rim, which fit_rim replaces by a model of rim_models.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/drive_axes.h"
#include "platform/prefs/pref_key.h"
#include "platform/vehicle/rim_model.h"
#include "platform/vehicle/vehicle_dynamics.h"
#include "platform/vehicle/vehicle_mechanics.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace bl {

class RigidBody;

class Vantor_CarControllerV3 final : public Component {
  BL_COMPONENT(Vantor_CarControllerV3)
 public:
  // ---- the game's hooks, installed by its start-up code ----
  using InputStepHook = std::function<void(Vantor_CarControllerV3&)>;
  using CollisionHook = std::function<void(Vantor_CarControllerV3&, const Collision&)>;
  static inline InputStepHook input_step_hook;
  static inline CollisionHook collision_hook;
  // The panel the game's crash handling shows; the car itself never touches it.
  Object* LevelFailedPanel = nullptr;

  // ---- the active player car ----
  static Vantor_CarControllerV3* active_player();
  bool player_vehicle = true;

  // ---- scene settings ----
  std::string vehicle_id;  // names the car in its tuning keys; the object's name when empty
  VehicleMechanics mechanics;
  VehicleTuning stock_tuning;
  std::array<Object*, 4> wheel_models{};
  std::vector<RimModel> rim_models;
  bool keyboard_control = true;
  bool start_engine_on_start = false;  // a level expects the engine off until it is started
  // In D or R with neither pedal down the idling engine drags the car along at a walking pace
  // (mechanics.creep_kmh), as an automatic car creeps; the brake or park holds it. Off here:
  // the game's own setting switches it (level/idle_creep_choice.h).
  bool idle_creep = false;
  // The game holds the player's controls back (a panel over the level): keys, pad, axes and the
  // dashboard all read as let go, so the car rolls on only as it would with nobody at the wheel.
  bool controls_let_go = false;

  // ---- driving state ----
  bool neutral = false;
  bool semi_automatic_gear = false;

  bool engine_running() const { return engine_running_; }
  void start_engine();
  void stop_engine();  // also lets go of the throttle
  float throttle_input() const { return controls_.throttle; }
  void set_throttle_input(float throttle);
  float brake_input() const { return controls_.brake; }
  float steer_input() const { return controls_.steer; }
  bool handbrake() const { return controls_.handbrake; }

  int gear() const { return gear_; }
  // A gear-change request: 0 forward, -1 reverse. Anything else is refused (logged).
  void change_gear(int gear);

  float speed_kmh() const;          // how fast, either way
  float forward_speed_kmh() const;  // negative while rolling backwards
  float engine_rpm() const;
  // The front wheels' steering angle in degrees, positive to the right (the axle's middle).
  float steer_angle_deg() const { return dynamics_ ? dynamics_->steer_angle() : 0.f; }
  // The start-engine control went down this frame: the key (I) or the gamepad's north button
  // in this engine's input, or a tap on a dashboard StartEngine control.
  bool start_engine_key_went_down() const;

  RigidBody* rigid_body() const { return body_; }
  const WheelState& wheel(int i) const { return dynamics_ ? dynamics_->wheels[std::size_t(i)] : idle_wheels_[std::size_t(i)]; }

  // ---- tuning ----
  const VehicleTuning& tuning() const { return tuning_; }
  void set_tuning(const VehicleTuning& t);  // each value brought within its limits (logged)
  const std::string& tuning_id() const;
  void SaveStats();
  void LoadStats();
  void ResetStats();

  // ---- rims ----
  // Gives every wheel rim model `index`. An index outside rim_models is logged (once per car
  // and index) and changes nothing. Fitting the rim already fitted costs nothing.
  bool fit_rim(int index);
  int fitted_rim() const { return fitted_rim_; }

  // ---- impacts ----
  int impact_count() const { return impact_count_; }
  float last_impact_speed() const { return last_impact_speed_; }

  // One-shot press of a dashboard control, taken by the next input step.
  void queue_start_engine_tap() { start_engine_taps_ = true; }

  ~Vantor_CarControllerV3() override;

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;
  void on_collision_enter(const Collision& collision) override;

 private:
  void find_wheels();
  void attach_dynamics();
  void detach_dynamics();
  void read_controls(float dt);
  void automatic_gear(float vertical, float dt);
  void place_wheel_models();
  void leave_registry();

  RigidBody* body_ = nullptr;
  std::unique_ptr<VehicleDynamics> dynamics_;
  PhysicsWorld* attached_world_ = nullptr;
  VehicleControls controls_;
  VehicleTuning tuning_;
  std::array<WheelState, 4> idle_wheels_{};
  std::array<Quat, 4> model_rest_rotation_{};
  std::array<std::uint64_t, 4> rim_ids_{};
  PrefKey key_;
  mutable std::string id_cache_;
  int gear_ = 0;
  KeyRamp gas_keys_;    // the keyboard's pedal and steering, eased in
  KeyRamp steer_keys_;
  float shift_wait_ = 0.f;       // seconds at a standstill with the pedal against the gear
  bool braked_to_stop_ = false;  // that pedal was already held while the car moved
  int fitted_rim_ = -1;
  int impact_count_ = 0;
  float last_impact_speed_ = 0.f;
  bool engine_running_ = false;
  bool wheels_found_ = false;
  bool start_engine_taps_ = false;
  bool start_engine_tapped_now_ = false;

  static inline std::vector<Vantor_CarControllerV3*> enabled_players_;
};

}  // namespace bl

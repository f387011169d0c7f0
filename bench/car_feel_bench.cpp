// How the cars drive at parking speed, as figures: 0-50 km/h, braking 30->0 and 50->0, the
// turning circle, rest creep, ride height and bump stops, a throttle tap, the automatic gearbox
// braking from walking pace, full reverse with full lock, full gas with full lock, a wall pushed
// at 3 km/h, per-frame motion at 10 km/h, lifting off at walking pace, pitch and roll, and the
// handbrake. Each car runs on a flat lot at 60 frames per second, the engine's own fixed step.
//
//   bench_car_feel_bench               every car of the content folder's cars.json
//   bench_car_feel_bench 0 4           only cars 0 and 4
//   bench_car_feel_bench --summary     one row per class (the first car of each), keys as a
//                                      keyboard player presses them: 0-50 km/h, 50->0 braking,
//                                      idle creep, lock to lock by keys and by an axis, gas taps
//   bench_car_feel_bench --park-rate [LEVEL...]   the timing-noise park rate (park_rate.h) of
//                                      levels 1, 5, 10 and 18 (numbered as on the level pages)
//   bench_car_feel_bench --park-plan N LENGTHS... [--replays R] [--seed S]   level N's plan with
//                                      these lengths, as given and replayed with errors (20 and
//                                      the park rate's seed unless told), each run's end printed
//   bench_car_feel_bench --park-path N the automatic driver's path for level N, as legs
//   bench_car_feel_bench --reference   three cars made from measurements alone (1,200 kg on
//                                      0.34 m wheels, 2,000 kg, 1,000 kg on 0.29 m wheels), the
//                                      same on any tree, for comparing one build with another
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"
#include "scenes/car_vehicle_build.h"
#include "scenes/content.h"
#include "app/game_setup.h"
#include "park_rate.h"

namespace {

using namespace bl;

// Drives each chosen car through a fixed series of manoeuvres and prints what was measured, one
// block per car. A figure function builds its own Lot, so nothing carries over from one manoeuvre
// to the next but the car's build data. It then steers through the Input axes and keys, steps the
// engine frame by frame, reads the controller and the object, and prints. Most figures call
// ready() first, so that the car has settled and its engine runs. Lots must not overlap in time,
// because the collision hook they install is shared by all controllers.
constexpr float kFrame = 1.f / 60.f;
constexpr float kToDegrees = 57.2957795f;

// The game lets the car creep (its pause panel's switch, on unless the player turns it off); a
// tree whose car cannot creep builds without it.
template <class C>
void let_creep(C& car) {
  if constexpr (requires { car.idle_creep = true; }) car.idle_creep = true;
}

// One flat lot, one car, optionally a wall across its way.
struct Lot {
  // Declaration order matters: the engine is built from the services, so they must come first and
  // are destroyed last.
  HeadlessServices services{"/tmp"};
  Engine engine{services};
  Input input;
  std::unique_ptr<PhysicsWorld> physics;
  Vantor_CarControllerV3* car = nullptr;
  Object* o = nullptr;
  int impacts = 0;

  Lot(const VehicleBuild& def, float wall_z = 0.f) {
    engine.set_service<Input>(&input);
    physics = std::make_unique<PhysicsWorld>(engine);
    engine.build_scene([&](Engine& e) {
      Object& ground = e.create("Ground");
      ground.set_position({0.f, -0.5f, 0.f});
      ground.add<BoxCollider>().size = {400.f, 1.f, 400.f};
      if (wall_z > 0.f) {
        Object& wall = e.create("Wall");
        wall.set_position({0.f, 1.f, wall_z + 0.25f});
        wall.add<BoxCollider>().size = {10.f, 2.f, 0.5f};
      }
    });
    car = &build_vehicle(engine, def);
    let_creep(*car);
    o = &car->object();
    Vantor_CarControllerV3::collision_hook = [this](Vantor_CarControllerV3&, const Collision& c) {
      if (c.other->name() == "Wall") ++impacts;
    };
  }
  ~Lot() {
    Vantor_CarControllerV3::collision_hook = nullptr;
    physics.reset();
  }

  void frame() {
    engine.step_frame(kFrame);
    input.end_frame();
  }
  // Adding 0.5 rounds to the nearest frame, so that 0.3 s gives 18 frames even if the product
  // lands just under 18.
  void seconds(float s) {
    for (int k = 0; k < int(s * 60.f + 0.5f); ++k) frame();
  }
  // Tests done() before each frame, so a condition that already holds returns 0 without stepping.
  // Since done() runs once per frame, callers also use it to set inputs and collect samples. On a
  // timeout it returns the limit itself, with nothing to tell the caller that the condition was
  // never met.
  template <class F>
  float until(F done, float limit) {
    for (int k = 0; k < int(limit * 60.f); ++k) {
      if (done()) return float(k) * kFrame;
      frame();
    }
    return limit;
  }
  void ready() {
    car->start_engine();
    seconds(1.5f);
  }
  // Releases the gas on return, so the car is coasting when the caller takes over. A car that
  // can't reach the speed within 30 s carries on at whatever speed it has.
  void drive_up_to(float kmh) {
    input.set_axis("Vertical", 1.f);
    until([&] { return car->speed_kmh() >= kmh; }, 30.f);
    input.set_axis("Vertical", 0.f);
  }
  float yaw() const { return euler_from_quat(o->rotation()).y; }
  // The height of the unit forward vector is the sine of the pitch. Rounding can push it slightly
  // past 1, where asin would give NaN, hence the clamp; roll() does the same with the right
  // vector.
  float pitch() const { return std::asin(std::clamp(o->forward().y, -1.f, 1.f)) * kToDegrees; }  // nose up +
  float roll() const { return std::asin(std::clamp(o->right().y, -1.f, 1.f)) * kToDegrees; }     // right side up +
  // Sideways speed of the rear axle's middle: 0 while the tyres hold, however tight the turn.
  float side_speed() const {
    // Only the anchor's z is used and x stays 0, which moves the point from the left wheel to the
    // car's centre line.
    const Vec3 rear = o->position() + o->rotation() * Vec3(0.f, 0.f, car->wheel(kRearLeft).anchor.z);
    return glm::dot(car->rigid_body()->point_velocity(rear), o->right());
  }
};

struct Car {
  std::string name;
  VehicleBuild build;
  int car_class = 0;
};

// ---- the figures -------------------------------------------------------------------------

void acceleration(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.input.set_axis("Vertical", 1.f);
  const float to30 = lot.until([&] { return lot.car->speed_kmh() >= 30.f; }, 40.f);
  // The gas stays on and the second count starts again from 0, so the two times are added.
  const float to50 = to30 + lot.until([&] { return lot.car->speed_kmh() >= 50.f; }, 40.f);
  std::printf("  0-30 km/h %.1f s, 0-50 km/h %.1f s\n", double(to30), double(to50));
}

void throttle_tap(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  const Vec3 p0 = lot.o->position();
  lot.input.set_axis("Vertical", 1.f);
  lot.seconds(0.3f);
  lot.input.set_axis("Vertical", 0.f);
  lot.seconds(4.f);
  std::printf("  a 0.3 s full-gas tap moves it %.0f cm\n", double(glm::length(lot.o->position() - p0) * 100.f));
}

void braking(const Car& c, float from) {
  Lot lot(c.build);
  lot.ready();
  lot.car->semi_automatic_gear = true;
  lot.drive_up_to(from);
  const Vec3 p0 = lot.o->position();
  const float p_start = lot.pitch();
  float dive = 0.f;
  lot.input.set_axis("Vertical", -1.f);
  // The condition also records the largest drop in pitch since the brake went on. The g figure
  // below is the mean over the stop, taken from the nominal speed: 30 km/h is 8.33 m/s, so a stop
  // in 1 s gives 0.85 g. The 0.01 s floor there avoids dividing by zero.
  const float took = lot.until(
      [&] {
        dive = std::max(dive, p_start - lot.pitch());
        return lot.car->speed_kmh() < 0.3f;
      },
      10.f);
  std::printf("  braking %.0f->0 km/h: %.2f m in %.2f s (%.2f g), nose dives %.2f deg\n", double(from),
              double(glm::length(lot.o->position() - p0)), double(took),
              double((from / 3.6f) / std::max(0.01f, took) / 9.81f), double(dive));
}

void turning_circle(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.input.set_axis("Horizontal", -1.f);
  std::vector<Vec3> path;
  Object* outer = lot.car->wheel_models[kFrontRight];
  float turned = 0.f, last = lot.yaw();
  // Holds about 5 km/h and adds up the heading change until 405 degrees. The first 45 are left out
  // of the path while the car gets into its turn, which leaves one full circle.
  lot.until(
      [&] {
        lot.input.set_axis("Vertical", lot.car->speed_kmh() < 5.f ? 0.4f : 0.f);
        float y = lot.yaw();
        float d = y - last;
        // Heading jumps at the half turn: from 179 to -179 the raw difference is -358, and adding
        // 360 gives the true 2 degrees.
        if (d > 180.f) d -= 360.f;
        if (d < -180.f) d += 360.f;
        turned += std::abs(d);
        last = y;
        if (outer && turned > 45.f) path.push_back(outer->position());
        return turned > 405.f;
      },
      60.f);
  float widest = 0.f;
  // The diameter is the greatest level distance between two points of the path. Stepping both
  // loops by 4 does about a sixteenth of the pair work. With no wheel model the path is empty and
  // the figure is 0.
  for (std::size_t i = 0; i < path.size(); i += 4)
    for (std::size_t j = i + 1; j < path.size(); j += 4) {
      Vec3 d = path[i] - path[j];
      d.y = 0.f;
      widest = std::max(widest, glm::length(d));
    }
  std::printf("  turning circle (outer front wheel, kerb to kerb) %.1f m\n", double(widest));
}

void rest(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.seconds(1.f);
  const Vec3 p0 = lot.o->position();
  float worst = 0.f;
  for (int k = 0; k < 600; ++k) {
    lot.frame();
    // Keeps the farthest distance from the start, not the final one, so a car that rocks away and
    // comes back still shows it.
    worst = std::max(worst, glm::length(lot.o->position() - p0));
  }
  // Ride height: each wheel's compression against mid travel.
  const float mid = lot.car->tuning().suspension_distance * 0.5f;
  float worst_sag = 0.f;
  for (int i = 0; i < 4; ++i) {
    // Positive means more compressed than mid travel, that is, sitting low. The sign is turned
    // round for printing: 0.13 m of compression on 0.20 m of travel prints as -3.0 cm. The wheel
    // furthest off in either direction is the one reported.
    const float off = lot.car->wheel(i).compression - mid;
    if (std::abs(off) > std::abs(worst_sag)) worst_sag = off;
  }
  std::printf("  at rest, engine idling: creeps %.1f mm in 10 s; sits %+.1f cm off its ride height (travel %.2f m)\n",
              double(worst * 1000.f), double(-worst_sag * 100.f), double(lot.car->tuning().suspension_distance));
}

// Skips ready(), because its 1.5 s of settling would use up the fall before measuring began. The
// 120 frames cover the landing from the first step, with the engine off.
void drop(const Car& c) {
  VehicleBuild b = c.build;
  b.position.y = 0.3f;
  Lot lot(b);
  float deepest = 0.f;
  for (int k = 0; k < 120; ++k) {
    lot.frame();
    for (int i = 0; i < 4; ++i) deepest = std::max(deepest, lot.car->wheel(i).compression);
  }
  const float travel = lot.car->tuning().suspension_distance;
  std::printf("  a 0.3 m drop compresses %.0f%% of the travel%s\n", double(deepest / travel * 100.f),
              deepest >= travel - 1e-4f ? " (on the bump stops)" : "");
}

void automatic_brake_from_walking_pace(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.drive_up_to(5.f);
  const Vec3 p0 = lot.o->position();
  lot.input.set_axis("Vertical", -1.f);
  float reverse_at = -1.f;
  // Stays at -1 if the car hasn't stopped within the second measured. The test below is on signed
  // forward speed, so a car that passes from forward to backward between two frames still counts
  // as stopped.
  float stop_distance = -1.f;
  for (int k = 0; k < 60; ++k) {
    lot.frame();
    if (reverse_at < 0.f && lot.car->gear() == -1) reverse_at = lot.car->forward_speed_kmh();
    if (stop_distance < 0.f && lot.car->forward_speed_kmh() <= 0.05f)
      stop_distance = glm::length(lot.o->position() - p0);
  }
  // The temporary string behind c_str() lives until the whole printf call ends, so the pointer
  // stays valid while it is used.
  std::printf("  automatic, brake held from 5 km/h: stops in %.2f m, reverse engaged at %s, %+.1f km/h 1 s later\n",
              double(stop_distance), reverse_at < -0.5f && lot.car->gear() != -1 ? "-" : (std::to_string(reverse_at).substr(0, 5) + " km/h").c_str(),
              double(lot.car->forward_speed_kmh()));
}

// Full input with full lock from rest: how far the car turns, how much it slides sideways, where
// it ends.
void full_lock(const Car& c, float vertical) {
  Lot lot(c.build);
  lot.ready();
  lot.input.set_axis("Vertical", vertical);
  lot.input.set_axis("Horizontal", 1.f);
  float worst_side = 0.f, top = 0.f;
  for (int k = 0; k < 8 * 60; ++k) {
    lot.frame();
    worst_side = std::max(worst_side, std::abs(lot.side_speed()));
    top = std::max(top, lot.car->speed_kmh());
  }
  // The yaw rate is the length of the whole angular velocity on the last frame, so any pitching or
  // rolling at that moment is included.
  std::printf("  full %s + full lock, 8 s: top %.1f km/h, rear axle slides up to %.2f m/s, ends %+.1f km/h in gear %d, yaw rate %.0f deg/s\n",
              vertical > 0.f ? "gas" : "reverse", double(top), double(worst_side),
              double(lot.car->forward_speed_kmh()), lot.car->gear(),
              double(glm::length(lot.car->rigid_body()->angular_velocity()) * kToDegrees));
}

void wall_push(const Car& c) {
  const float gap = 2.f;
  VehicleBuild b = c.build;
  // Half the body length is added so that the gap runs from the front of the body, not from its
  // middle.
  Lot lot(b, gap + b.body_size.z * 0.5f);
  lot.ready();
  float deepest = -1e9f;
  float rebound = 0.f;
  for (int k = 0; k < 20 * 60; ++k) {
    // Once the wall holds the car its speed is below 3 km/h, so the gas comes back on and it keeps
    // pushing for the rest of the 20 s.
    lot.input.set_axis("Vertical", lot.car->forward_speed_kmh() < 3.f ? 0.35f : 0.f);
    lot.frame();
    if (lot.impacts == 0) continue;
    // Updated before the rebound, which therefore can't be negative. If the car reached z = 2.03
    // and later stands at 2.01, the rebound is 2 cm. Frames before the first impact are skipped.
    deepest = std::max(deepest, lot.o->position().z);
    rebound = std::max(rebound, deepest - lot.o->position().z);
  }
  std::printf("  nudging a wall at 3 km/h for 20 s: %d collision-enters, rebound %.1f cm\n", lot.impacts,
              double(rebound * 100.f));
}

void frame_motion(const Car& c) {
  VehicleBuild b = c.build;
  Lot lot(b);
  // The speed limit holds the car near 10 km/h while the gas stays fully on, so uneven steps don't
  // come from throttle changes. At that speed an even step is about 4.63 cm.
  lot.car->mechanics.max_forward_kmh = 10.f;
  lot.ready();
  lot.input.set_axis("Vertical", 1.f);
  lot.seconds(6.f);
  std::vector<float> steps;
  Vec3 last = lot.o->position();
  for (int k = 0; k < 30; ++k) {
    lot.frame();
    steps.push_back(glm::length(lot.o->position() - last) * 100.f);
    last = lot.o->position();
  }
  float lo = 1e9f, hi = 0.f, sum = 0.f;
  for (float s : steps) lo = std::min(lo, s), hi = std::max(hi, s), sum += s;
  std::printf("  per frame at %.1f km/h, 60 fps: ", double(lot.car->speed_kmh()));
  for (int k = 0; k < 8; ++k) std::printf("%.2f ", double(steps[std::size_t(k)]));
  // Spread is the gap between the longest and shortest of all 30 steps over their mean, though
  // only the first 8 are printed: 4.6 to 4.7 cm is about 2%.
  std::printf("cm; spread %.0f%% of the mean\n", double((hi - lo) / (sum / float(steps.size())) * 100.f));
}

void lift_off(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.input.set_axis("Vertical", 0.15f);
  lot.until([&] { return lot.car->speed_kmh() >= 1.4f; }, 10.f);
  lot.input.set_axis("Vertical", 0.f);
  float last = lot.car->forward_speed_kmh() / 3.6f, worst = 0.f;
  const Vec3 p0 = lot.o->position();
  for (int k = 0; k < 180; ++k) {
    lot.frame();
    const float v = lot.car->forward_speed_kmh() / 3.6f;
    // Deceleration over a single frame, so a short jerk shows that an average would hide. Losing
    // 0.01 m/s in one frame is 0.6 m/s², or 0.06 g. Speeding up never counts, as worst starts at
    // 0.
    worst = std::max(worst, (last - v) / kFrame);
    last = v;
  }
  std::printf("  lifting off at 1.4 km/h: hardest deceleration %.2f g, rolls %.2f m more, %.2f km/h after 3 s\n",
              double(worst / 9.81f), double(glm::length(lot.o->position() - p0)), double(lot.car->speed_kmh()));
}

void roll(const Car& c) {
  Lot lot(c.build);
  lot.ready();
  lot.drive_up_to(25.f);
  lot.input.set_axis("Horizontal", 1.f);
  float worst = 0.f, lateral = 0.f;
  for (int k = 0; k < 120; ++k) {
    lot.input.set_axis("Vertical", lot.car->speed_kmh() < 25.f ? 0.6f : 0.f);
    lot.frame();
    worst = std::max(worst, std::abs(lot.roll()));
    const Vec3 w = lot.car->rigid_body()->angular_velocity();
    // Sideways acceleration in a turn is yaw rate times speed: 1 rad/s at 25 km/h (6.94 m/s) is
    // 0.71 g. This peak and the roll peak are kept apart and may come from different frames.
    lateral = std::max(lateral, std::abs(w.y) * lot.car->speed_kmh() / 3.6f);
  }
  std::printf("  full lock at 25 km/h: %.2f g sideways, body rolls %.2f deg\n", double(lateral / 9.81f),
              double(worst));
}

void handbrake(const Car& c) {
  {
    // The inner block destroys this Lot before the next is built; otherwise its destructor would
    // clear the newer one's collision hook.
    Lot lot(c.build);
    lot.ready();
    lot.car->semi_automatic_gear = true;
    lot.drive_up_to(20.f);
    const Vec3 p0 = lot.o->position();
    lot.input.set_key(Key::Space, true);
    lot.until([&] { return lot.car->speed_kmh() < 0.3f; }, 10.f);
    std::printf("  handbrake from 20 km/h stops in %.2f m", double(glm::length(lot.o->position() - p0)));
  }
  float yaw_with[2] = {0.f, 0.f};
  // The same turn twice, first without the handbrake and then with it, each in a fresh Lot so that
  // both start alike.
  for (int with = 0; with < 2; ++with) {
    Lot lot(c.build);
    lot.ready();
    lot.car->semi_automatic_gear = true;
    lot.drive_up_to(35.f);
    const float y0 = lot.yaw();
    lot.input.set_axis("Horizontal", 1.f);
    if (with) lot.input.set_key(Key::Space, true);
    lot.seconds(1.f);
    float d = lot.yaw() - y0;
    // Brings the change into 0 to 360 for a turn that crosses the jump in heading: from 170 to
    // -160 is -330, which becomes 30 degrees. It assumes less than one full turn in the second.
    if (d < 0.f) d += 360.f;
    yaw_with[with] = d;
  }
  std::printf("; a full-lock turn at 35 km/h yaws %.1f deg in 1 s, %.1f deg with the handbrake\n",
              double(yaw_with[0]), double(yaw_with[1]));
}


// ---- the per-class summary ---------------------------------------------------------------

// A level's car: the lever sets the gear, so the brake only brakes.
struct KeyLot : Lot {
  explicit KeyLot(const VehicleBuild& def) : Lot(def) {
    car->semi_automatic_gear = true;
    ready();
  }
  void release_keys() {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) input.set_key(k, false);
  }
};

// Seconds from rest to `kmh` with the gas key held, forward or in reverse.
float key_launch(const Car& c, float kmh, bool reverse) {
  KeyLot lot(c.build);
  if (reverse) lot.car->change_gear(-1);
  lot.input.set_key(Key::Down, true);  // from a standstill held on the brake
  lot.seconds(1.f);
  lot.input.set_key(Key::Down, false);
  lot.input.set_key(Key::Up, true);
  return lot.until([&] { return lot.car->speed_kmh() >= kmh; }, 30.f);
}

// Metres to a stop from `kmh` with the brake pedal (the axis) fully down.
float full_braking(const Car& c, float kmh) {
  KeyLot lot(c.build);
  lot.drive_up_to(kmh);
  const Vec3 p0 = lot.o->position();
  lot.input.set_axis("Vertical", -1.f);
  lot.until([&] { return lot.car->speed_kmh() < 0.1f; }, 20.f);
  return glm::length(lot.o->position() - p0);
}

// From a standstill on the brake, the gas key tapped for `seconds`, a quarter of a second to move
// the foot, then the brake key held to a stop: how far the car went.
float key_tap(const Car& c, float seconds) {
  KeyLot lot(c.build);
  lot.input.set_key(Key::Down, true);  // from a standstill held on the brake
  lot.seconds(1.f);
  lot.input.set_key(Key::Down, false);
  const Vec3 p0 = lot.o->position();
  lot.input.set_key(Key::Up, true);
  lot.seconds(seconds);
  lot.input.set_key(Key::Up, false);
  lot.seconds(0.25f);
  lot.input.set_key(Key::Down, true);
  lot.seconds(0.1f);
  lot.until([&] { return lot.car->speed_kmh() < 0.05f; }, 20.f);
  return glm::length(lot.o->position() - p0);
}

struct Creep {
  float drive = 0.f, reverse = 0.f, braked = 0.f, parked = 0.f;  // km/h after 8 s
};
Creep idle_creep(const Car& c) {
  Creep out;
  for (int k = 0; k < 4; ++k) {
    KeyLot lot(c.build);
    if (k == 1) lot.car->change_gear(-1);
    if (k == 2) lot.input.set_key(Key::Down, true);
    if (k == 3) lot.car->neutral = true;
    lot.seconds(8.f);
    (k == 0 ? out.drive : k == 1 ? out.reverse : k == 2 ? out.braked : out.parked) = lot.car->speed_kmh();
  }
  return out;
}

// Seconds from full left to full right at a standstill: by the keys (left held, then right
// held), or by an axis swung from -1 to +1.
float lock_to_lock(const Car& c, bool keys) {
  KeyLot lot(c.build);
  lot.input.set_key(Key::Down, true);  // held still against the creep
  if (keys)
    lot.input.set_key(Key::Left, true);
  else
    lot.input.set_axis("Horizontal", -1.f);
  lot.seconds(3.f);
  if (keys) {
    lot.input.set_key(Key::Left, false);
    lot.input.set_key(Key::Right, true);
  } else {
    lot.input.set_axis("Horizontal", 1.f);
  }
  return lot.until([&] { return lot.car->steer_input() >= 0.995f; }, 10.f);
}

// Seconds the wheels take from full lock back to within a tenth of the centre once let go.
float steer_return(const Car& c) {
  KeyLot lot(c.build);
  lot.input.set_key(Key::Down, true);
  lot.input.set_key(Key::Left, true);
  lot.seconds(3.f);
  lot.input.set_key(Key::Left, false);
  return lot.until([&] { return lot.car->steer_input() >= -0.1f; }, 10.f);
}

// The wheels' angle at full lock by the keys, at a standstill and held at 40 km/h.
float key_lock_at(const Car& c, float kmh) {
  KeyLot lot(c.build);
  if (kmh > 0.f) {
    lot.input.set_key(Key::Up, true);
    lot.until([&] { return lot.car->speed_kmh() >= kmh; }, 30.f);
  }
  lot.input.set_key(Key::Right, true);
  for (int k = 0; k < 120; ++k) {
    lot.input.set_key(Key::Up, kmh > 0.f && lot.car->speed_kmh() < kmh);
    lot.input.set_key(Key::Down, kmh <= 0.f);
    lot.frame();
  }
  return std::abs(lot.car->wheel(kFrontLeft).steer_angle + lot.car->wheel(kFrontRight).steer_angle) * 0.5f;
}

void summary(const std::vector<Car>& cars, const std::vector<std::string>& classes) {
  std::printf("%-9s %-9s %6s %6s %6s %7s %7s %6s %6s %6s %6s %5s %5s %5s %5s %5s %5s %5s %5s\n", "car", "class", "kg",
              "0-50", "50-0", "0-10F", "0-10R", "creepD", "creepR", "brake", "P", "l2lK", "l2lA", "ret", "lock0",
              "lock40", "tap.3", "tap.5", "tap1");
  std::printf("%-9s %-9s %6s %6s %6s %7s %7s %6s %6s %6s %6s %5s %5s %5s %5s %5s %5s %5s %5s\n", "", "", "", "s", "m", "s",
              "s", "km/h", "km/h", "km/h", "km/h", "s", "s", "s", "deg", "deg", "m", "m", "m");
  std::vector<int> seen;
  for (const Car& c : cars) {
    const int cls = c.car_class;
    if (std::find(seen.begin(), seen.end(), cls) != seen.end()) continue;
    seen.push_back(cls);
    float to50 = 0.f;
    {
      KeyLot lot(c.build);
      lot.input.set_axis("Vertical", 1.f);
      to50 = lot.until([&] { return lot.car->speed_kmh() >= 50.f; }, 40.f);
    }
    const Creep creep = idle_creep(c);
    std::printf("%-9s %-9s %6.0f %6.2f %6.2f %7.2f %7.2f %6.2f %6.2f %6.2f %6.2f %5.2f %5.2f %5.2f %5.1f %5.1f %5.2f %5.2f %5.2f\n",
                c.name.c_str(), cls < int(classes.size()) ? classes[std::size_t(cls)].c_str() : "?",
                double(c.build.mass), double(to50), double(full_braking(c, 50.f)), double(key_launch(c, 10.f, false)),
                double(key_launch(c, 10.f, true)), double(creep.drive), double(creep.reverse), double(creep.braked),
                double(creep.parked), double(lock_to_lock(c, true)), double(lock_to_lock(c, false)),
                double(steer_return(c)), double(key_lock_at(c, 0.f)), double(key_lock_at(c, 40.f)),
                double(key_tap(c, 0.3f)), double(key_tap(c, 0.5f)), double(key_tap(c, 1.f)));
    std::fflush(stdout);
  }
}

void run(const Car& c) {
  std::printf("%s (%.0f kg, wheel base %.2f m, track %.2f m, wheels %.2f m)\n", c.name.c_str(), double(c.build.mass),
              double(c.build.wheel_base), double(c.build.track), double(c.build.wheel_radius));
  acceleration(c);
  braking(c, 30.f);
  braking(c, 50.f);
  throttle_tap(c);
  turning_circle(c);
  rest(c);
  drop(c);
  automatic_brake_from_walking_pace(c);
  full_lock(c, -1.f);
  full_lock(c, 1.f);
  wall_push(c);
  frame_motion(c);
  lift_off(c);
  roll(c);
  handbrake(c);
  // Shows each car's block as soon as it is done, even when the output goes to a pipe or file and
  // is buffered.
  std::fflush(stdout);
}

std::vector<Car> cars_of_content() {
  std::vector<Car> out;
  GameContent content;
  std::string error;
  if (!load_content(content_folder(), content, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return out;
  }
  for (const CarDef& def : content.cars) out.push_back({def.name, vehicle_build_of(def, def.name), def.car_class});
  return out;
}

}  // namespace

// Fields not set here keep VehicleBuild's defaults: the first car uses them throughout, and the
// third keeps the default track. Changing those defaults therefore changes these figures.
std::vector<Car> reference_cars() {
  Car a{"reference 1200 kg", {}};
  Car b{"reference 2000 kg", {}};
  b.build.mass = 2000.f;
  b.build.wheel_base = 2.9f;
  b.build.track = 1.6f;
  b.build.wheel_radius = 0.36f;
  Car c{"reference 1000 kg, small wheels", {}};
  c.build.mass = 1000.f;
  c.build.wheel_base = 2.45f;
  c.build.wheel_radius = 0.29f;
  return {a, b, c};
}

int main(int argc, char** argv) {
  log_set_quiet(true);
  const bool reference = argc > 1 && std::string(argv[1]) == "--reference";
  if (reference) {
    for (const Car& c : reference_cars()) run(c);
    return 0;
  }
  const std::vector<Car> cars = cars_of_content();
  if (cars.empty()) return 1;
  if (argc > 1 && std::string(argv[1]) == "--park-rate") {
    register_game();
    std::vector<int> levels;
    for (int a = 2; a < argc; ++a) levels.push_back(std::atoi(argv[a]));
    if (levels.empty()) levels = {1, 5, 10, 18};
    std::printf("%-5s %-16s %-10s %8s %7s  %s\n", "level", "name", "car", "margin m", "parks", "plan lengths (s)");
    for (const int n : levels) {
      const int k = n - 1;
      if (k < 0 || k >= int(game_content().levels.size())) continue;
      const park_rate::Template t = park_rate::plan_for(k);
      const park_rate::Rate r = park_rate::rate(t, 20, 0.1f, 7u + unsigned(k));
      std::printf("%-5d %-16s %-10s %8.2f %4d/%-2d ", n, game_content().levels[std::size_t(k)].name.c_str(),
                  game_content().cars[std::size_t(proof_car_for_level(k))].name.c_str(), double(r.nominal_margin),
                  r.parked, r.replays);
      for (float l : r.lengths) std::printf(" %.2f", double(l));
      std::printf("%s (%d tuning runs)\n", r.nominal_parks ? "" : "  nominal does not park", r.tuning_runs);
      std::fflush(stdout);
    }
    return 0;
  }
  if (argc > 2 && std::string(argv[1]) == "--park-path") {
    register_game();
    park_rate::print_planned_legs(std::atoi(argv[2]) - 1);
    return 0;
  }
  if (argc > 3 && std::string(argv[1]) == "--park-plan") {
    // One plan's lengths played as given, then replayed with errors: for designing plans.
    register_game();
    const int k = std::atoi(argv[2]) - 1;
    if (k < 0 || k >= int(game_content().levels.size())) return 1;
    const park_rate::Template t = park_rate::plan_for(k);
    std::vector<float> lengths;
    int replays = 20;
    unsigned seed = 7u + unsigned(k);
    for (int a = 3; a < argc; ++a) {
      const std::string arg = argv[a];
      if (arg == "--replays" && a + 1 < argc)
        replays = std::max(1, std::atoi(argv[++a]));
      else if (arg == "--seed" && a + 1 < argc)
        seed = unsigned(std::strtoul(argv[++a], nullptr, 10));
      else
        lengths.push_back(float(std::atof(argv[a])));
    }
    lengths.resize(t.starts[0].size(), 0.f);
    const park_rate::Rate r = park_rate::replay(t, lengths, replays, 0.1f, seed, replays <= 20);
    std::printf("%d/%d park\n", r.parked, r.replays);
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--summary") {
    summary(cars, game_content().car_classes);
    return 0;
  }
  for (std::size_t k = 0; k < cars.size(); ++k) {
    bool wanted = argc < 2;
    for (int a = 1; a < argc; ++a) wanted = wanted || std::atoi(argv[a]) == int(k);
    if (wanted) run(cars[k]);
  }
  return 0;
}

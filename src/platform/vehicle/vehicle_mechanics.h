// A car's mechanical settings: engine, gearing, brakes, steering, grip. Scene data, set before
// the car starts; the defaults make a small front-driven hatchback that suits parking lots
// (about 3 m/s^2 off the line, 60 km/h forward and 20 km/h in reverse at most, creeping at
// 5 km/h when the car controller lets it).
#pragma once
#include <vector>

namespace bl {

// The pull the car's weight and loads are figured with: the physics world's (m/s^2, downwards).
inline constexpr float kGravity = 9.81f;

enum class Drivetrain { FrontWheel, RearWheel, AllWheel };

// Engine torque at an engine speed; the curve runs straight between points and is flat beyond
// its ends, up to the red line.
struct TorquePoint {
  float rpm;
  float torque;  // N m
};

struct VehicleMechanics {
  float wheel_radius = 0.34f;  // m
  Drivetrain drivetrain = Drivetrain::FrontWheel;

  // ---- engine and gearing ----
  std::vector<TorquePoint> torque_curve{{800.f, 150.f}, {2000.f, 190.f}, {3500.f, 200.f}, {5000.f, 180.f},
                                        {6500.f, 140.f}};
  float idle_rpm = 800.f;
  float redline_rpm = 6500.f;
  float forward_ratio = 2.2f;  // gear 0
  // Gear -1: no shorter than the forward gear, so reversing is no livelier than driving off.
  float reverse_ratio = 2.2f;
  float final_drive = 3.4f;
  float max_forward_kmh = 60.f;
  float max_reverse_kmh = 20.f;

  // ---- brakes and resistance ----
  float brake_force = 3500.f;           // N per wheel at full pedal
  float handbrake_force = 5000.f;       // N per rear wheel
  float engine_braking_force = 1200.f;  // N in all, engine running in gear with no throttle
  float rolling_resistance = 0.015f;    // of each wheel's load
  // Below this speed with no throttle the wheels slow the car gently to a stop and then hold it
  // still (in park they always hold), so it neither creeps nor jitters at rest.
  float hold_speed = 0.4f;  // m/s
  // Idle creep, as an automatic gearbox's idling engine drags the car along in D or R with no
  // pedal: up to this speed, with at most this share of the car's weight as pull (enough for a
  // gentle slope, far less than the brake, which holds the car against it). The pull is gentle
  // so that the brake let go for a moment moves the car a little: walking pace is reached in
  // about three seconds, and a player's timing a tenth of a second off costs centimetres.
  float creep_kmh = 5.4f;
  float creep_pull_g = 0.065f;

  // ---- grip and steering ----
  float grip = 1.f;                   // friction coefficient of the tyres
  float handbrake_rear_grip = 0.5f;   // of `grip`, on the rear wheels with the handbrake on at speed
  float max_steer_angle = 38.f;       // degrees, at walking pace
  float steer_angle_at_top_speed = 12.f;
  float steer_rate = 4.f;             // steering travel per second, full lock being 1
  float steer_return_rate = 6.f;      // back toward the centre
  // Where the tyre forces act between the ground (1) and the height of the centre of mass (0):
  // lower values lean the car less in turns.
  float roll_influence = 0.6f;
};

}  // namespace bl

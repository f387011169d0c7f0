/*
 * Copies one car definition into the vehicle builder's measurements, working out only the
 * clearance, the body box and the centre of mass.
 */
#include "scenes/car_vehicle_build.h"

#include <algorithm>

namespace bl {

VehicleBuild vehicle_build_of(const CarDef& def, const std::string& name) {
  VehicleBuild b;
  b.name = name;
  b.mass = def.mass;
  // Half the height caps the clearance: a 0.3 m high car gets 0.15 m and still has a body.
  b.ground_clearance = std::min(kCarGroundClearance, def.size.y * 0.5f);
  b.body_size = {def.size.x, def.size.y - b.ground_clearance, def.size.z};
  b.center_of_mass_height = b.ground_clearance + b.body_size.y * 0.35f;
  b.track = def.track;
  b.wheel_base = def.wheel_base;
  b.wheel_radius = def.wheel_radius;
  b.drive = def.drive;
  b.power_kw = def.power_kw;
  b.top_kmh = def.top_kmh;
  b.lock_deg = def.lock_deg;
  return b;
}

}  // namespace bl

// A car of cars.json as the vehicle builder's measurements: the body box of `size` stands on its
// wheels with the clearance below it, the wheels where the content puts them, the mass the
// content gives. The builder derives the running gear from these (vehicle_setup_for).
#pragma once
#include <string>

#include "platform/vehicle/vehicle_builder.h"
#include "scenes/content.h"

namespace bl {

// The body's height above the ground, which the content does not give.
inline constexpr float kCarGroundClearance = 0.22f;

VehicleBuild vehicle_build_of(const CarDef& def, const std::string& name);

}  // namespace bl

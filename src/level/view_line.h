// What stands between a level camera and the player's car. The cameras look at the middle of the
// car's body, and only what would hide the car counts: the car's own body, the bay's triggers and
// whatever is tagged "Ignore" (the ground, kerbs: things the car may touch) are passed through.
#pragma once
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace bl {

class Object;

// The tag of things that neither end a level nor hide the car.
inline constexpr const char* kPassThroughTag = "Ignore";

// The middle of the car's body: the centre of the box collider on `car` or its child tagged
// "PlayerCol" (the body the bay counts), else the object's own position.
Vec3 car_body_centre(const Object& car);

// The queries' filter for `car` (the object tagged "Player" or its "PlayerCol"): its own body
// and the pass-through tag are skipped, triggers are never seen.
RaycastFilter view_filter(const Object& car);

// How far a sphere of `radius` gets from `from` along the unit `dir` before it meets something,
// at most `length`.
float clear_length(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& from, const Vec3& dir,
                   float length, float radius);

// Whether a ray from `from` to `to` meets anything on the way.
bool line_blocked(const PhysicsWorld& world, const RaycastFilter& filter, const Vec3& from, const Vec3& to);

}  // namespace bl

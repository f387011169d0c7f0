#include "garage/mouse_orbit.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace bl {

namespace {
// Waits in game time; the engine drops it if the owner's object goes away first.
Task switch_pivot_orbit_off(Engine& engine) {
  co_await wait_seconds(kPivotOffDelay);
  if (Object* pivot = engine.find_with_tag("Pivot"))
    if (Mouse_Orbit* orbit = pivot->get<Mouse_Orbit>()) orbit->set_enabled(false);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
float Mouse_Orbit::ClampAngle(float angle, float min, float max) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

// ---------------------------------------------------------------------------------------------
// start: the numbers of the scene position become the starting angles.
void Mouse_Orbit::start() {
  x = object().local_position().x;
  y = object().local_position().y + 20.f;
  freeze_body_rotation(object());
}

void freeze_body_rotation(Object& object) {
  if (RigidBody* body = object.get<RigidBody>()) body->set_constraints(body->constraints() | Constraints::FreezeRotation);
}

// ---------------------------------------------------------------------------------------------
// late_update: after every per-frame step, so the anchor is placed before anything reads it
// next frame.
void Mouse_Orbit::late_update() {
  if (!target) return;
  const Input& in = input_of(engine());
  x += in.axis("Mouse X") * xSpeed * kOrbitDragStep;
  y -= in.axis("Mouse Y") * ySpeed * kOrbitDragStep;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const Quat q = quat_from_euler({y, x, 0.f});
  object().set_local_position(q * Vec3(0.f, 0.f, -distance));
  const float wheel = in.axis("Mouse ScrollWheel");
  if (wheel > 0.f)
    distance += 1.f;
  else if (wheel < 0.f)
    distance -= 1.f;
  // Every frame, so that a scene value outside the range comes into it too.
  if (distance > maxDistance) distance = maxDistance;
  if (distance < minDistance) distance = minDistance;
}

// ---------------------------------------------------------------------------------------------
void Mouse_Orbit::SetTarget() { orbit_player_and_release_pivot(*this); }

void orbit_player_and_release_pivot(Component& owner) {
  Engine& engine = owner.engine();
  if (Mouse_Orbit* orbit = owner.object().get<Mouse_Orbit>())
    if (Object* player = engine.find_with_tag("Player")) orbit->target = player;
  owner.start_task(switch_pivot_orbit_off(engine));
}

}  // namespace bl

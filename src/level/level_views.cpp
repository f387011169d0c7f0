#include "level/level_views.h"

#include <algorithm>

#include "level/camera_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

constexpr const char* kViewKey = "CameraView";

// The car's heading on the ground.
Vec3 flat_forward(const Object& car) {
  Vec3 f = car.forward();
  f.y = 0.f;
  const float n = glm::length(f);
  return n > 1e-4f ? f / n : kForward;
}

}  // namespace

const char* LevelViews::view_name(View v) {
  switch (v) {
    case Follow: return "View: follow";
    case Overhead: return "View: above";
    case Bumper: return "View: bumper";
    case kViewCount: break;
  }
  return "";
}

LevelViews::View LevelViews::view() const {
  const int stored = prefs_of(engine()).get_int(kViewKey, Follow);
  return stored >= Follow && stored < kViewCount ? View(stored) : Follow;
}

void LevelViews::NextView() { prefs_of(engine()).set_int(kViewKey, (int(view()) + 1) % kViewCount); }

void LevelViews::update() {
  const View v = view();
  if (ViewLabel) ViewLabel->set_text(view_name(v));
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car) return;
  place_overhead(*car);
  place_bumper(*car);

  CameraController* camera = CameraController::instance;
  if (!camera || !camera->active_and_enabled()) return;
  // The end-of-level view has taken over: it stays.
  if (camera->LoseTransform && camera->Target == camera->LoseTransform) return;
  Object* wanted = v == Overhead ? OverheadAnchor : v == Bumper ? BumperAnchor : engine().find_with_tag("PlayerCam");
  if (wanted) camera->Target = wanted;
}

// High over the point between the car and the bay, a little behind the car so the view keeps
// the car's heading as "up" on the screen; higher as the two are further apart.
void LevelViews::place_overhead(const Vantor_CarControllerV3& car) {
  if (!OverheadAnchor) return;
  const Vec3 car_at = car.object().position();
  Vec3 centre = car_at;
  if (const Object* bay = engine().find_with_tag("Placing")) centre = (car_at + bay->position()) * 0.5f;
  const float apart = glm::length(centre - car_at) * 2.f;
  const float height = std::clamp(9.f + 0.7f * apart, 10.f, 30.f);
  const Vec3 from = centre + Vec3(0.f, height, 0.f) - flat_forward(car.object()) * (height * 0.3f);
  OverheadAnchor->set_position(from);
  OverheadAnchor->set_rotation(look_rotation(centre - from));
}

// Just ahead of the front bumper at headlight height, looking along the car and a little down.
void LevelViews::place_bumper(const Vantor_CarControllerV3& car) {
  if (!BumperAnchor) return;
  const Object& o = car.object();
  float half_length = 2.f, height = 0.7f;
  if (const BoxCollider* box = o.get_in_children<BoxCollider>()) {
    half_length = box->center.z + box->size.z * 0.5f;
    height = box->center.y;
  }
  const Vec3 from = o.position() + o.rotation() * Vec3(0.f, height, half_length + 0.3f);
  BumperAnchor->set_position(from);
  BumperAnchor->set_rotation(look_rotation(o.forward() - o.up() * 0.12f, o.up()));
}

void register_level_view_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations::global().add<LevelViews>("NextView", &LevelViews::NextView);
}

}  // namespace bl

#include "level/level_views.h"

#include <algorithm>

#include "level/camera_controller.h"
#include "level/follow_clearance.h"
#include "level/free_middle.h"
#include "level/screen_lens.h"
#include "level/view_line.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

constexpr const char* kViewKey = "CameraView";

// The corners of a box collider, or of a unit box scaled by its object (the bay's marker).
void box_corners(const Object& o, const BoxCollider* box, std::vector<Vec3>& out) {
  const glm::mat4 m = o.world_matrix();
  const Vec3 centre = box ? box->center : Vec3(0.f);
  const Vec3 half = box ? box->size * 0.5f : Vec3(0.5f);
  for (float x : {-1.f, 1.f})
    for (float y : {-1.f, 1.f})
      for (float z : {-1.f, 1.f}) out.push_back(Vec3(m * glm::vec4(centre + half * Vec3(x, y, z), 1.f)));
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
  CameraController* camera = CameraController::instance;
  if (!car || !camera || !camera->active_and_enabled()) return;  // no level running
  place_overhead(*car);
  place_bumper(*car);

  // The end-of-level view has taken over: it stays.
  if (camera->LoseTransform && camera->Target == camera->LoseTransform) return;
  Object* wanted = v == Overhead ? OverheadAnchor : v == Bumper ? BumperAnchor : engine().find_with_tag("PlayerCam");
  if (wanted) camera->Target = wanted;
}

// High over the car (and the bay, the nearer the more), north up the screen: the framed points
// are put in the HUD's free middle, the framing's centre at its centre, from as near as lets
// every one of them in.
void LevelViews::place_overhead(const Vantor_CarControllerV3& car) {
  if (!OverheadAnchor) return;
  const AppServices& app = engine().app();
  const int width = std::max(1, app.screen_width()), height = std::max(1, app.screen_height());
  float fov = 60.f;
  if (const CameraController* level = CameraController::instance)
    if (const Camera* lens = level->object().get<Camera>()) fov = lens->field_of_view;
  const Quat turn = look_rotation(Vec3(0.f, -std::sin(glm::radians(kOverheadPitch)), std::cos(glm::radians(kOverheadPitch))));
  const ScreenLens lens = ScreenLens::of(turn, fov, width, height);

  // What to frame: the car with room around it, and the bay drawn toward the car while it is far.
  framed_.clear();
  const Object& o = car.object();
  const BoxCollider* body = o.get_in_children<BoxCollider>();
  box_corners(body ? body->object() : o, body, framed_);
  const Vec3 centre = car_body_centre(o);
  for (Vec3& p : framed_) {
    const Vec3 out{p.x - centre.x, 0.f, p.z - centre.z};
    const float n = glm::length(out);
    if (n > 1e-4f) p += out / n * kRoomAroundCar;
  }
  if (const Object* bay = engine().find_with_tag("Placing")) {
    const float apart = glm::length(Vec3(bay->position().x - centre.x, 0.f, bay->position().z - centre.z));
    const float weight = std::clamp((kBayFar - apart) / (kBayFar - kBayNear), 0.f, 1.f);
    const std::size_t from = framed_.size();
    if (weight > 0.f) box_corners(*bay, nullptr, framed_);
    for (std::size_t k = from; k < framed_.size(); ++k) framed_[k] = centre + (framed_[k] - centre) * weight;
  }
  Vec3 low = framed_.front(), high = framed_.front();
  for (const Vec3& p : framed_) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const Vec3 aim{(low.x + high.x) * 0.5f, centre.y, (low.z + high.z) * 0.5f};

  // From the aim back along the ray through the free middle's centre, as near as fits them all.
  const ScreenRect free = free_middle(Hud, width, height);
  const glm::vec2 inset = (free.max - free.min) * 0.06f;
  const ScreenRect inside{free.min + inset, free.max - inset};
  const Vec3 back = -lens.ray(free.centre());
  const float distance = lens.nearest_fit(aim, back, framed_, inside, kOverheadNearest, kOverheadFarthest);
  OverheadAnchor->set_position(aim + back * distance);
  OverheadAnchor->set_rotation(turn);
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
  Vec3 from = o.position() + o.rotation() * Vec3(0.f, height, half_length + 0.3f);
  // A wall just ahead: the eye draws back toward the car's middle rather than into the wall.
  if (const PhysicsWorld* world = physics_of(engine())) {
    const Vec3 centre = car_body_centre(o);
    const Vec3 ahead = from - centre;
    const float reach = glm::length(ahead);
    if (reach > 1e-3f) {
      const float clear = clear_length(*world, view_filter(o), centre, ahead / reach, reach, kBumperRoom);
      from = centre + ahead / reach * clear;
    }
  }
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

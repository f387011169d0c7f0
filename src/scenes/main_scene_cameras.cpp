// The two cameras: the showroom camera with its viewpoints, and the level camera, which stays
// switched off until a level launches, with its per-level start points and end-of-level view.
#include "garage/cam.h"
#include "garage/mouse_orbit.h"
#include "level/camera_controller.h"
#include "level/end_view_bounds.h"
#include "level/face_target.h"
#include "level/follow_clearance.h"
#include "level/look.h"
#include "level/rota.h"
#include "platform/render/camera.h"
#include "scenes/main_scene_parts.h"

#include <cmath>

namespace bl {

namespace {

void look_from(Object& o, const Vec3& from, const Vec3& at) {
  o.set_position(from);
  o.set_rotation(look_rotation(at - from));
}

// Viewpoints around the car on show (showroom-local), by the index the game asks for:
// 0 title, 1 showroom, 2 customisation overview, 3 wheels and neon, 4 paint and decals. The
// title view looks past the car's left so that it stands to the right of the menu's buttons.
// Every viewpoint stands inside the backdrop's 9 m wall. Views 1 to 4 are moved along their
// lines to fit the car between the showroom's tabs and buttons, or the garage's title and its
// panels, on each screen (ViewFraming, set up with the showroom and the garage), never out past
// that wall; paint and decals look down on the car's side, so that the car lies along the wide
// band those panels leave.
struct Viewpoint {
  Vec3 from, at;
};
constexpr Viewpoint kViews[] = {
    {{5.5f, 2.3f, 6.4f}, {2.8f, 1.f, -2.4f}},
    {{3.3f, 1.45f, 4.2f}, {0.f, 0.5f, 0.f}},
    {{-5.6f, 2.6f, 4.2f}, {0.f, 0.6f, 0.f}},
    {{3.8f, 0.55f, 0.6f}, {0.f, 0.35f, 0.f}},
    {{4.6f, 3.8f, -0.4f}, {0.f, 0.45f, 0.f}},
};

constexpr float kShowroomGlide = 2.5f;   // per second
constexpr float kIntroFollowRate = 2.f;  // per second, until the controller settles at 5
constexpr Vec3 kLoseViewFrom{0.f, 14.f, -24.f};

// The follow anchor's orbit around the car: its distance, and pitch limits that keep it above the
// lot (5 degrees at 8 m is 0.7 m over the car's base) and short of looking straight down.
constexpr float kAnchorDistance = 8.f;
constexpr float kAnchorLowestPitch = 5.f;
constexpr float kAnchorHighestPitch = 80.f;
// The wheel's range for the anchor: never nearer than 4 m (clear of the longest car's bumpers,
// 2.3 m from its middle, with room for the camera's glide to lag), never farther than 20 m.
constexpr float kAnchorNearest = 4.f;
constexpr float kAnchorFarthest = 20.f;

// Mouse_Orbit starts from its object's local position read as angles: yaw = x, pitch = y + 20
// degrees. The anchor's scene pose is the pose that start gives at the orbit distance (x = 0,
// and a pitch p with p = distance * sin p + 20, found by fixed-point steps, each of which shrinks
// the error eightfold), so switching the orbit on 5 s into a level moves nothing.
Vec3 anchor_rest_position(float distance) {
  float pitch = 20.f;
  for (int k = 0; k < 32; ++k) pitch = distance * std::sin(glm::radians(pitch)) + 20.f;
  return quat_from_euler({pitch, 0.f, 0.f}) * Vec3(0.f, 0.f, -distance);
}

}  // namespace

// =============================================================================================
// PlayerCam: the point the level camera follows, behind and above the car, carrying the orbit
// the player drags once the camera has settled. It always faces the car, and the camera takes
// its rotation as well as its position, so the view stays on the car wherever the orbit goes.
// FaceTarget is added after the orbit: late steps run in the order components were added, so
// the anchor turns from where the orbit has just put it.
// =============================================================================================
void build_follow_anchor(MainScene& s, Object& car) {
  Object& anchor = s.engine.create("PlayerCam", &car);
  anchor.set_tag("PlayerCam");
  anchor.set_local_position(anchor_rest_position(kAnchorDistance));
  Mouse_Orbit& orbit = anchor.add<Mouse_Orbit>();
  orbit.target = &car;
  orbit.distance = kAnchorDistance;
  orbit.yMinLimit = kAnchorLowestPitch;
  orbit.yMaxLimit = kAnchorHighestPitch;
  orbit.minDistance = kAnchorNearest;
  orbit.maxDistance = kAnchorFarthest;
  orbit.set_enabled(false);
  anchor.add<FaceTarget>();
  anchor.add<look>();
}

// =============================================================================================
// CanvasCam: the showroom camera, gliding between the viewpoints.
// =============================================================================================
void build_showroom_camera(MainScene& s) {
  Engine& e = s.engine;
  Object* showroom = e.find_path("Showroom");
  const Vec3 origin = showroom ? showroom->position() : Vec3(0.f);
  Object& views = e.create("Views", showroom);
  std::vector<Object*> points;
  for (std::size_t k = 0; k < std::size(kViews); ++k) {
    Object& view = e.create("View" + std::to_string(k), &views);
    look_from(view, origin + kViews[k].from, origin + kViews[k].at);
    points.push_back(&view);
  }

  Object& camera = e.create("CanvasCam");
  look_from(camera, origin + kViews[0].from, origin + kViews[0].at);
  camera.add<Camera>().field_of_view = 50.f;
  Cam& glide = camera.add<Cam>();
  glide.smoothness = kShowroomGlide;
  glide.TargetPos = points;
  glide.Target = points[0];
  s.cm.CanvasCam = &camera;
}

// =============================================================================================
// Camera (tag "Cam"), the menu controller's `Camera`: the launch switches on its view and then
// its controller.
// =============================================================================================
void build_level_camera(MainScene& s) {
  Engine& e = s.engine;
  Object& centre = e.create("LoseCentre");
  Object& lose = e.create("LoseTransform");
  look_from(lose, kLoseViewFrom, centre.position());
  Rota& circle = lose.add<Rota>();
  circle.target = &centre;
  circle.set_enabled(false);
  lose.add<FaceTarget>();  // keeps the circling view on the car
  lose.add<EndViewBounds>();  // and over the lot, clear of the town round it

  std::vector<Object*> starts;
  if (Object* root = e.find_path("StartPos"))
    for (Object* point : root->children()) starts.push_back(point);

  Object& camera = e.create("Camera");
  camera.set_tag("Cam");
  if (!starts.empty()) {
    camera.set_position(starts[0]->position());
    camera.set_rotation(starts[0]->rotation());
  }
  Camera& view = camera.add<Camera>();
  view.field_of_view = 60.f;
  view.set_enabled(false);
  CameraController& controller = camera.add<CameraController>();
  controller.StartPos = std::move(starts);
  controller.smoothTime = kIntroFollowRate;
  controller.LoseTransform = &lose;
  controller.set_enabled(false);
  camera.add<FollowClearance>();  // after the controller: it checks where the glide has put the camera
}

}  // namespace bl

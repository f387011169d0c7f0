// The level world: for each level its content root (ground, obstacles, bay), the car's start pose
// and the level camera's start point. Level roots start hidden; the launch shows one.
//
// Boxes (ground, obstacles, the bay marker) are leaf objects whose scale is the box's size in
// metres, so whatever gives them a body or a mesh reads their extent from the transform; their
// colliders are unit boxes scaled by it. The ground is tagged "Ignore"; every obstacle the car can
// hit carries a GameEnd. The bay's corner triggers (tags "BL", "BR", "FL", "FR", each with a
// GetTrigger, fitted to the car by the bay's BayCornerFit) all hold the car only while it stands
// within the bay's lines; "B" is the bay's back end, "L" its left side, seen along the bay's yaw.
// The bay marker ("Placing") is drawn as the "bay_marker" mesh in the colour the bay display gives
// it, yellow to start with.
#include <cctype>

#include "level/bay_corner_fit.h"
#include "level/game_end.h"
#include "level/get_trigger.h"
#include "level/near_camera_hide.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/main_scene_parts.h"
#include "scenes/scene_looks.h"

namespace bl {

namespace {

constexpr Color kBayYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};

Quat yaw_rotation(float yaw) { return quat_from_euler({0.f, yaw, 0.f}); }

// "cone" becomes "Cone3"; a parked car is "ParkedCar3", so it is not taken for a showroom car.
std::string obstacle_name(const std::string& kind, std::size_t index) {
  std::string name = kind == "car" ? "ParkedCar" : kind;
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name + std::to_string(index);
}

Object& box(Engine& e, Object& parent, std::string name, const Vec3& center, const Vec3& size, float yaw) {
  Object& o = e.create(std::move(name), &parent);
  o.set_local_position(center);
  o.set_local_rotation(yaw_rotation(yaw));
  o.set_local_scale(size);
  return o;
}

void build_bay(MainScene& s, Object& level, const LevelDef& def) {
  Engine& e = s.engine;
  Object& bay = e.create("Bay", &level);
  bay.set_local_position(def.bay.position);
  bay.set_local_rotation(yaw_rotation(def.bay.yaw));
  const float w = def.bay_size.x, l = def.bay_size.y;
  Object& marker = box(e, bay, "Placing", {0.f, 0.01f, 0.f}, {w, 0.02f, l}, 0.f);
  marker.set_tag("Placing");
  MeshRenderer& paint = marker.add<MeshRenderer>();
  paint.mesh = "bay_marker";
  paint.material.color = kBayYellow;

  BayCornerFit& fit = bay.add<BayCornerFit>();
  fit.bay_size = def.bay_size;
  static constexpr const char* kCorners[] = {"BL", "BR", "FL", "FR"};
  for (std::size_t k = 0; k < 4; ++k) {
    Object& corner = e.create(kCorners[k], &bay);
    corner.set_tag(kCorners[k]);
    BoxCollider& volume = corner.add<BoxCollider>();
    volume.is_trigger = true;
    corner.add<GetTrigger>();
    fit.corners[k] = &volume;
  }
  // Until the launch's car refits them, the volumes suit the largest car.
  glm::vec2 largest{0.f};
  for (const CarDef& car : s.content.cars) largest = glm::max(largest, glm::vec2(car.size.x, car.size.z));
  fit.fit(largest);

  Object& arrow = e.create("Arrow", &bay);
  arrow.set_tag("Arrow");
  arrow.set_local_position({0.f, 2.5f, 0.f});
  arrow.add<NearCameraHide>();  // the follow view can pass through it behind a car past the bay
  dress_bay(e, bay, def);
}

// An obstacle the car can hit is a static body with a crash detector; one the car may touch
// (tagged "Ignore", such as a kerb) only stops the car.
void make_solid(MainScene& s, Object& o, bool ignore) {
  o.add<BoxCollider>();
  if (ignore) {
    o.set_tag("Ignore");
    return;
  }
  o.add<RigidBody>().body_type = BodyType::Static;
  o.add<GameEnd>().LevelFailedPanel = s.crash_panel;
}

Object& build_level(MainScene& s, Object& root, int k, const LevelDef& def) {
  Engine& e = s.engine;
  Object& level = e.create("Level" + std::to_string(k), &root);
  Object& ground = box(e, level, "Ground", {def.lot_center.x, -0.05f, def.lot_center.z},
                       {def.lot_size.x, 0.1f, def.lot_size.y}, 0.f);
  ground.set_tag("Ignore");
  ground.add<BoxCollider>();
  dress_ground(ground, def);
  dress_surroundings(e, level, def);
  for (std::size_t n = 0; n < def.obstacles.size(); ++n) {
    const BoxDef& b = def.obstacles[n];
    Object& o = box(e, level, obstacle_name(b.kind, n), b.center, b.size, b.yaw);
    make_solid(s, o, b.ignore);
    dress_obstacle(o, b, int(n), s.content.cars);
  }
  build_bay(s, level, def);
  level.set_active(false);
  return level;
}

}  // namespace

// =============================================================================================
void build_level_world(MainScene& s) {
  Engine& e = s.engine;
  Object& levels = e.create("Levels");
  Object& poses = e.create("LevelPositions");
  Object& camera_starts = e.create("StartPos");
  for (int k = 0; k < int(s.content.levels.size()); ++k) {
    const LevelDef& def = s.content.levels[std::size_t(k)];
    s.cm.Levels.push_back(&build_level(s, levels, k, def));

    Object& pose = e.create("LevelPosition" + std::to_string(k), &poses);
    pose.set_local_position(def.start.position);
    pose.set_local_rotation(yaw_rotation(def.start.yaw));
    s.cm.LevelPositions.push_back(&pose);
    s.cm.StageTime.push_back(def.stage_time);

    Object& start = e.create("StartPos" + std::to_string(k), &camera_starts);
    start.set_local_position(def.camera_position);
    start.set_local_rotation(look_rotation(def.camera_look_at - def.camera_position));
  }
}

}  // namespace bl

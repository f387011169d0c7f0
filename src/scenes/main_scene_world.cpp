// The level world: for each level its content root (ground, obstacles, bay), the car's start pose
// and the level camera's start point. Level roots start hidden; the launch shows one.
//
// Boxes (ground, obstacles, the bay marker) are leaf objects whose scale is the box's size in
// metres, so whatever gives them a body or a mesh reads their extent from the transform. The
// bay's corner objects (tags "BL", "BR", "FL", "FR") sit where a car parked in the middle of the
// bay covers all four; "B" is the bay's back end, "L" its left side, seen along the bay's yaw.
#include <cctype>

#include "scenes/main_scene_parts.h"

namespace bl {

namespace {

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

void build_bay(Engine& e, Object& level, const LevelDef& def) {
  Object& bay = e.create("Bay", &level);
  bay.set_local_position(def.bay.position);
  bay.set_local_rotation(yaw_rotation(def.bay.yaw));
  const float w = def.bay_size.x, l = def.bay_size.y;
  Object& marker = box(e, bay, "Placing", {0.f, 0.01f, 0.f}, {w, 0.02f, l}, 0.f);
  marker.set_tag("Placing");

  struct Corner {
    const char* tag;
    float side, end;  // -1 left / back, +1 right / front
  };
  static constexpr Corner kCorners[] = {{"BL", -1, -1}, {"BR", 1, -1}, {"FL", -1, 1}, {"FR", 1, 1}};
  for (const Corner& c : kCorners) {
    Object& corner = e.create(c.tag, &bay);
    corner.set_tag(c.tag);
    corner.set_local_position({c.side * w * 0.25f, 0.5f, c.end * l * 0.3f});
  }
  Object& arrow = e.create("Arrow", &bay);
  arrow.set_tag("Arrow");
  arrow.set_local_position({0.f, 2.5f, 0.f});
}

Object& build_level(Engine& e, Object& root, int k, const LevelDef& def) {
  Object& level = e.create("Level" + std::to_string(k), &root);
  Object& ground = box(e, level, "Ground", {def.lot_center.x, -0.05f, def.lot_center.z},
                       {def.lot_size.x, 0.1f, def.lot_size.y}, 0.f);
  ground.set_tag("Ignore");
  for (std::size_t n = 0; n < def.obstacles.size(); ++n) {
    const BoxDef& b = def.obstacles[n];
    Object& o = box(e, level, obstacle_name(b.kind, n), b.center, b.size, b.yaw);
    if (b.ignore) o.set_tag("Ignore");
  }
  build_bay(e, level, def);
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
    s.cm.Levels.push_back(&build_level(e, levels, k, def));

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

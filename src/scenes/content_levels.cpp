/*
 * Reads the levels one at a time and refuses a level whose parts do not fit together. Each level
 * is first read field by field, then its bay, start and obstacles are checked as rotated
 * rectangles on the ground, and only then is it added to the content. The cars must already be in
 * the same GameContent, because the largest car sets the size a bay and a start must have. The
 * first broken rule throws through ContentFile::fail(), which ends the whole read.
 */
#include "scenes/content_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/content_reader.h"

namespace bl {

using content_detail::ContentFile;
using content_detail::Field;
using content_detail::json;

namespace {

// A parked car needs room around it to be driven in: this much on each side and at each end.
constexpr float kBaySideRoom = 0.15f;
// Added twice, once per end: a car 4.4 m long needs a bay of 4.7 m.
constexpr float kBayEndRoom = 0.15f;

using Corners = std::array<glm::vec2, 4>;

// Gives the corners in order around the rectangle, so that neighbours share an edge and the first
// two edges are perpendicular; footprints_overlap() relies on that. In these 2D vectors y stands
// for world z. At yaw 90, `fwd` is (1, 0) and `right` is (0, -1), so the length runs along +x.
Corners corners_of(glm::vec2 c, glm::vec2 size, float yaw_deg) {
  const float a = glm::radians(yaw_deg);
  const glm::vec2 right{std::cos(a), -std::sin(a)};  // local +x on the ground (x, z)
  const glm::vec2 fwd{std::sin(a), std::cos(a)};     // local +z
  const glm::vec2 hr = right * (size.x * 0.5f), hf = fwd * (size.y * 0.5f);
  return {c - hr - hf, c + hr - hf, c + hr + hf, c - hr + hf};
}

// Separating axes: the two edge normals of each rectangle.
bool separated_on(const Corners& a, const Corners& b, glm::vec2 axis) {
  // Starting values far outside any coordinate the reader accepts, so the first corner replaces
  // them.
  float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
  for (const glm::vec2& p : a) amin = std::min(amin, glm::dot(p, axis)), amax = std::max(amax, glm::dot(p, axis));
  for (const glm::vec2& p : b) bmin = std::min(bmin, glm::dot(p, axis)), bmax = std::max(bmax, glm::dot(p, axis));
  constexpr float kTouch = 1e-4f;
  // Rectangles that share an edge count as apart even when rounding makes them overlap by a hair.
  // The axis need not have unit length, as both intervals are stretched alike.
  return amax <= bmin + kTouch || bmax <= amin + kTouch;
}

// The lot has no yaw, so each corner is compared with half its width and length. The lot is
// convex, so four corners inside mean the whole rectangle is inside; a corner on the border still
// counts as inside.
bool inside_lot(const Corners& c, const LevelDef& lv) {
  for (const glm::vec2& p : c)
    if (std::fabs(p.x - lv.lot_center.x) > lv.lot_size.x * 0.5f || std::fabs(p.y - lv.lot_center.z) > lv.lot_size.y * 0.5f)
      return false;
  return true;
}

// `more` names fields that are allowed but not read here; the caller has to check and read them.
PoseDef read_pose(const ContentFile& file, const json& v, const Field& f, std::initializer_list<const char*> more) {
  std::initializer_list<const char*> required = {"pos", "yaw"};
  file.object(v, f, required, more);
  return {file.vec3(v["pos"], f["pos"]), file.number(v["yaw"], f["yaw"])};
}

BoxDef read_box(const ContentFile& file, const json& v, const Field& f) {
  file.object(v, f, {"kind", "pos", "size", "yaw"}, {"ignore"});
  BoxDef box;
  box.kind = file.text(v["kind"], f["kind"]);
  box.center = file.vec3(v["pos"], f["pos"]);
  box.size = file.positive_vec3(v["size"], f["size"]);
  box.yaw = file.number(v["yaw"], f["yaw"]);
  if (v.contains("ignore")) box.ignore = file.boolean(v["ignore"], f["ignore"]);
  return box;
}

// The largest footprint any car of cars.json has: every bay must hold it.
glm::vec2 largest_car(const GameContent& content, std::string& name) {
  // Width and length are taken separately and may come from different cars: 2.1 x 4.0 and 1.8 x
  // 5.0 give 2.1 x 5.0. The name is that of the longest car, the first one on a tie.
  glm::vec2 big{0.f};
  for (const CarDef& car : content.cars) {
    if (car.size.x > big.x) big.x = car.size.x;
    if (car.size.z > big.y) big.y = car.size.z, name = car.name;
  }
  return big;
}

std::string metres(glm::vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f x %.2f m", v.x, v.y);
  return buf;
}

void check_level(const ContentFile& file, const Field& f, const LevelDef& lv, const GameContent& content) {
  std::string longest;
  const glm::vec2 car = largest_car(content, longest);
  const glm::vec2 need = car + glm::vec2(2.f * kBaySideRoom, 2.f * kBayEndRoom);
  if (lv.bay_size.x < need.x || lv.bay_size.y < need.y)
    file.fail(f["bay"]["size"], metres(lv.bay_size) + " cannot hold the largest car (" + metres(car) + ", " + longest +
                                    ") with room to spare: needs at least " + metres(need));

  // Heights are dropped from here on, so an obstacle hanging above the bay or the start still
  // counts as standing in it.
  const glm::vec2 bay_c{lv.bay.position.x, lv.bay.position.z};
  const glm::vec2 start_c{lv.start.position.x, lv.start.position.z};
  if (!inside_lot(corners_of(bay_c, lv.bay_size, lv.bay.yaw), lv)) file.fail(f["bay"], "lies outside the lot");
  if (!inside_lot(corners_of(start_c, car, lv.start.yaw), lv))
    file.fail(f["start"], "puts the largest car partly outside the lot");
  // Two equal points would leave the camera without a direction to look in.
  if (glm::length(lv.camera_look_at - lv.camera_position) < 0.01f)
    file.fail(f["camera"]["look_at"], "must differ from camera.pos");

  for (std::size_t k = 0; k < lv.obstacles.size(); ++k) {
    const BoxDef& box = lv.obstacles[k];
    // Skips both tests, so a kerb may reach into the bay or under the start.
    if (box.ignore) continue;  // the car may touch it
    const glm::vec2 c{box.center.x, box.center.z}, s{box.size.x, box.size.z};
    if (footprints_overlap(c, s, box.yaw, bay_c, lv.bay_size, lv.bay.yaw))
      file.fail(f["obstacles"][k], "stands in the bay");
    if (footprints_overlap(c, s, box.yaw, start_c, car, lv.start.yaw))
      file.fail(f["obstacles"][k], "stands where the car starts (checked with the largest car)");
  }
}

LevelDef read_level(const ContentFile& file, const json& v, const Field& f) {
  file.object(v, f, {"name", "stage_time", "start", "camera", "lot", "bay", "obstacles"});
  LevelDef lv;
  lv.name = file.text(v["name"], f["name"]);
  lv.stage_time = file.integer(v["stage_time"], f["stage_time"], 1, 3600, "a positive integer (seconds, at most 3600)");
  lv.start = read_pose(file, v["start"], f["start"], {});

  const json& cam = file.object(v["camera"], f["camera"], {"pos", "look_at"});
  lv.camera_position = file.vec3(cam["pos"], f["camera"]["pos"]);
  lv.camera_look_at = file.vec3(cam["look_at"], f["camera"]["look_at"]);

  const json& lot = file.object(v["lot"], f["lot"], {"pos", "size"});
  lv.lot_center = file.vec3(lot["pos"], f["lot"]["pos"]);
  lv.lot_size = file.positive_vec2(lot["size"], f["lot"]["size"]);

  // "size" is passed as an extra field, or the shape check would refuse it as unknown. That makes
  // it optional there, so the next line has to demand it.
  lv.bay = read_pose(file, v["bay"], f["bay"], {"size"});
  if (!v["bay"].contains("size")) file.fail(f["bay"]["size"], "is missing");
  lv.bay_size = file.positive_vec2(v["bay"]["size"], f["bay"]["size"]);

  // An empty array is fine: a level may have no obstacles.
  const json& obstacles = file.array(v["obstacles"], f["obstacles"], 0);
  for (std::size_t k = 0; k < obstacles.size(); ++k) lv.obstacles.push_back(read_box(file, obstacles[k], f["obstacles"][k]));
  return lv;
}

}  // namespace

// Tries the two edge directions of each rectangle, four axes in all. One axis on which the shadows
// do not meet proves the rectangles apart; if none is found they overlap, since both are convex.
bool footprints_overlap(glm::vec2 center_a, glm::vec2 size_a, float yaw_a, glm::vec2 center_b, glm::vec2 size_b,
                        float yaw_b) {
  const Corners a = corners_of(center_a, size_a, yaw_a), b = corners_of(center_b, size_b, yaw_b);
  for (const Corners* r : {&a, &b})
    for (int e = 0; e < 2; ++e) {
      const glm::vec2 edge = (*r)[e + 1] - (*r)[e];
      // (-y, x) is the edge turned by a quarter, its normal.
      if (separated_on(a, b, {-edge.y, edge.x})) return false;
    }
  return true;
}

void read_levels(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "levels.json");
  const json& root = file.object(file.root(), Field(""), {"levels"});
  const Field levels_f("levels");
  const json& levels = file.array(root["levels"], levels_f, 1);
  // Checked before any level is read, so a file with 28 levels gets this message first.
  if (levels.size() > std::size_t(kMaxLevels))
    file.fail(levels_f, "holds " + std::to_string(levels.size()) + " levels; the level pages hold " +
                            std::to_string(kMaxLevels) + " (three sub-pages of nine)");
  for (std::size_t k = 0; k < levels.size(); ++k) {
    LevelDef lv = read_level(file, levels[k], levels_f[k]);
    // `out` supplies the cars here; the level joins it only after passing.
    check_level(file, levels_f[k], lv, out);
    out.levels.push_back(std::move(lv));
  }
}

}  // namespace bl

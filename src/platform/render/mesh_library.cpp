/*
 * Makes meshes on demand from their names and keeps them. A name is either a fixed word or a kind
 * followed by parameters between colons; find_mesh() looks in the cache first, and on a miss
 * generate() parses the name, checks its ranges and calls the matching generator. The name
 * functions at the end write the same format that generate() reads, so the order of fields and the
 * units must change in both together. Returned pointers belong to the cache and last until the
 * mesh is released.
 */
#include "platform/render/mesh_library.h"

#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/mesh_generators.h"

namespace bl {

namespace {

std::vector<std::string_view> split(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Running one step past the end closes the last part, so there is at least one part even for an
  // empty name, and generate() can read p[0]. Two colons in a row give an empty part.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == ':') {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The whole text must be a number: "12x" fails because parsing stops early, and infinity and NaN
// fail the range. `out` may be written even on failure, so it counts only when the result is true.
bool number(std::string_view text, float& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0.f && out < 10000.f;
}

bool whole(std::string_view text, int& out, int lo, int hi) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

bool car_details(std::string_view text) {
  // A dash stands for no details, since an empty part is refused.
  if (text == "-") return true;
  return !text.empty() && text.find_first_not_of(kCarDetailLetters) == std::string_view::npos;
}

// The meshes without parameters, by name.
const std::map<std::string_view, MeshData (*)()>& fixed_meshes() {
  using namespace meshgen;
  // The keys view string literals, so names handed out by fixed_mesh_names() outlive any cache
  // release.
  static const std::map<std::string_view, MeshData (*)()> kFixed = {
      {"box", unit_box},     {"wall", wall},       {"kerb", kerb},         {"pillar", pillar},
      {"barrier", barrier},  {"bollard", bollard}, {"crate", crate},       {"shelter", shelter},
      {"stall", stall},      {"cone", cone},       {"van", van},           {"van:far", far_van},
      {"bay_marker", bay_marker},                  {"guide_arrow", guide_arrow},
      {"picture_board", picture_board},            {"showroom_floor", showroom_floor},
      {"showroom_backdrop", showroom_backdrop}};
  return kFixed;
}

// The mesh for `name`, or false when the name is not one the library makes.
bool generate(std::string_view name, MeshData& out) {
  using namespace meshgen;
  const auto& kFixed = fixed_meshes();
  // The full name is tried before splitting because "van:far" is a fixed name with a colon in it.
  if (auto it = kFixed.find(name); it != kFixed.end()) {
    out = it->second();
    return true;
  }
  const std::vector<std::string_view> p = split(name);
  int a = 0;
  float x = 0.f, y = 0.f;
  // Eight parts at least: the kind, class, details and five sizes in centimetres, as in
  // "car_body:1:-:190:145:440:260:32".
  if (p[0] == "car_body" && p.size() >= 8 && whole(p[1], a, 0, 4) && car_details(p[2])) {
    meshgen::CarBodyParams c;
    c.car_class = a;
    if (p[2] != "-") c.details = std::string(p[2]);
    bool ok = number(p[3], c.width) && number(p[4], c.height) && number(p[5], c.length) && number(p[6], c.wheel_base) &&
              number(p[7], c.wheel_radius);
    // Optional words follow in a fixed order, "wheels" before "far". With "far:wheels" k stops at
    // 9 of 10 parts, and the name is refused.
    std::size_t k = 8;
    if (ok && k < p.size() && p[k] == "wheels") c.wheels = true, ++k;
    if (ok && k < p.size() && p[k] == "far") c.far = true, ++k;
    // The wheels must stand under the body: two radii fit in the length, and the wheel base too.
    ok = ok && k == p.size() && c.wheel_base + 2.f * c.wheel_radius <= c.length * 1.05f && c.wheel_radius * 2.f < c.height;
    if (!ok) return false;
    // The checks above compare sizes with each other, so they work in centimetres (260 + 2 x 32 =
    // 324 against 440 x 1.05 = 462); the generator wants metres.
    for (float* cm : {&c.width, &c.height, &c.length, &c.wheel_base, &c.wheel_radius}) *cm /= 100.f;
    out = car_body(c);
    if (!c.far) out.stand_in = std::string(name) + ":far";
    return true;
  }
  if (p[0] == "tyre" && p.size() == 3 && number(p[1], x) && number(p[2], y)) {
    out = tyre(x / 100.f, y / 100.f);
    return true;
  }
  if (p[0] == "rim" && p.size() == 5 && whole(p[1], a, 0, 64) && number(p[2], x) && number(p[3], y) &&
      (p[4] == "L" || p[4] == "R")) {
    out = rim(a, x / 100.f, y / 100.f, p[4] == "R");
    return true;
  }
  // The short form gives only the spokes and takes a right-hand rim of fixed size.
  if (p[0] == "rim" && p.size() == 2 && whole(p[1], a, 0, 64)) {
    out = rim(a, 0.34f, 0.22f, true);
    return true;
  }
  // Unlike cars, tyres and rims, these sizes and those of the town and sea are already metres, so
  // nothing is divided.
  if ((p[0] == "lot" || p[0] == "bay_lines") && p.size() == 3 && number(p[1], x) && number(p[2], y)) {
    out = p[0] == "lot" ? lot(x, y) : bay_lines(x, y);
    return true;
  }
  if ((p[0] == "town" || p[0] == "sea") && p.size() == 3 && number(p[1], x) && number(p[2], y)) {
    out = p[0] == "town" ? town(x, y) : sea(x, y);
    return true;
  }
  return false;
}

using MeshCache = std::map<std::string, std::unique_ptr<MeshData>, std::less<>>;

// Main thread only, like the engine.
MeshCache& mesh_cache() {
  static MeshCache cache;
  return cache;
}

}  // namespace

// Every pointer find_mesh() gave out is invalid after this. Failed names are forgotten too, so
// they would be logged once more.
void release_mesh_cache() { mesh_cache().clear(); }

std::vector<std::string_view> fixed_mesh_names() {
  std::vector<std::string_view> names;
  for (const auto& [name, make] : fixed_meshes()) names.push_back(name);
  return names;
}

// Pointers to this mesh become invalid; the next find_mesh() generates it afresh.
void release_mesh(std::string_view name) {
  // A name that failed keeps its null, so that it is still logged only once.
  MeshCache& cache = mesh_cache();
  if (auto it = cache.find(name); it != cache.end() && it->second) cache.erase(it);
}

const MeshData* find_mesh(std::string_view name) {
  // A name that fails stays in the cache as null, so it is logged once and never generated again.
  MeshCache& cache = mesh_cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  auto mesh = std::make_unique<MeshData>();
  if (!generate(name, *mesh)) {
    log_warn("mesh library: no mesh called '%.*s'; nothing is drawn for it", int(name.size()), name.data());
    mesh.reset();
  }
  // The map owns each mesh through a unique_ptr, so a returned pointer stays good while other
  // meshes are added.
  return cache.emplace(std::string(name), std::move(mesh)).first->second.get();
}

namespace {
// Rounds to the nearest whole centimetre: 0.327 m becomes 33. Below half a centimetre the text is
// "0", which number() refuses.
std::string centimetres(float metres) { return std::to_string(int(metres * 100.f + 0.5f)); }
}  // namespace

std::string car_body_mesh_name(const CarBodyLook& look) {
  // Clamped to the classes generate() accepts. The details are passed on as they are, so a letter
  // outside the known set makes the name fail there.
  const int car_class = look.car_class < 0 ? 0 : look.car_class > 4 ? 4 : look.car_class;
  std::string name = "car_body:" + std::to_string(car_class) + ":" + (look.details.empty() ? "-" : look.details);
  for (float metres : {look.width, look.height, look.length, look.wheel_base, look.wheel_radius})
    name += ":" + centimetres(metres);
  return look.wheels ? name + ":wheels" : name;
}

// Tyres whose sizes round to the same centimetres get the same name and so share one mesh.
std::string tyre_mesh_name(float radius, float width) { return "tyre:" + centimetres(radius) + ":" + centimetres(width); }

// The spoke count is not clamped here; generate() takes 0 to 64 and refuses the rest.
std::string rim_mesh_name(int spokes, float radius, float width, bool right_side) {
  return "rim:" + std::to_string(spokes) + ":" + centimetres(radius) + ":" + centimetres(width) + (right_side ? ":R" : ":L");
}

}  // namespace bl

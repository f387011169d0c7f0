// Loading the content folder. Index:
//   cars.json, palette.json, textures.json, rims.json, shop.json   (this file)
//   levels.json and its geometry checks                             (content_levels.cpp)
#include "scenes/content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/core/asset_read.h"
#include "platform/core/log.h"
#include "platform/render/mesh_library.h"
#include "scenes/content_levels.h"
#include "scenes/content_reader.h"

namespace bl {

using content_detail::ContentFault;
using content_detail::ContentFile;
using content_detail::Field;
using content_detail::json;

namespace {

constexpr int kMaxPrice = 100000000;
constexpr float kMinCarMass = 200.f;
constexpr float kMinWheelRadius = 0.2f;
constexpr float kMaxWheelRadius = 0.45f;
// These two serve only when cars.json leaves the field out: a car 4.4 m long and 1.9 m wide gets a
// 2.64 m wheel base and a 1.66 m track.
constexpr float kDefaultWheelBaseShare = 0.6f;
constexpr float kDefaultWheelInset = 0.24f;
constexpr float kMaxCarMass = 10000.f;
constexpr float kMinPower = 20.f;    // kW
constexpr float kMaxPower = 600.f;
constexpr float kMinTopSpeed = 30.f;  // km/h: below it a lot's straights would be out of reach
constexpr float kMaxTopSpeed = 300.f;
constexpr float kMinLock = 25.f;  // degrees
constexpr float kMaxLock = 45.f;

// The same eight names are spelled out in read_textures' error message, so a new group has to be
// added in both places.
bool is_texture_group(std::string_view g) {
  for (const char* known : {"factory", "candy", "army", "special", "picture", "decal", "flag", "special_decal"})
    if (g == known) return true;
  return false;
}

// =============================================================================================
// cars.json
// =============================================================================================

// The wheels must fit the body: a wheel radius from 0.2 m to 0.45 m and at most 40 % of the
// height, the wheel base from 40 % of the length to the length less one wheel, the track from
// half the width to the width.
float within(const ContentFile& file, const json& c, const Field& f, const char* key, float fallback, float lo,
             float hi, const char* what) {
  // An absent field takes the fallback, brought into the range without a report, while a written
  // value outside it is a fault. std::clamp needs lo to be no greater than hi, which read_wheels
  // secures when it works out the limits.
  if (!c.contains(key)) return std::clamp(fallback, lo, hi);
  const float v = file.number(c[key], f[key]);
  if (v < lo || v > hi) {
    char rule[160];
    std::snprintf(rule, sizeof rule, "must be from %.2f to %.2f (m: %s), not %.2f", double(lo), double(hi), what,
                  double(v));
    file.fail(f[key], rule);
  }
  return v;
}

// The radius is read first because the wheel base limit subtracts two radii. The limits come from
// car.size, so read_cars must have set the size before this call.
void read_wheels(const ContentFile& file, const json& c, const Field& f, CarDef& car) {
  const Vec3 size = car.size;
  // The upper limit is 40 % of the height, capped at 0.45 m: a car 1.5 m high gives 0.6 and so
  // 0.45, one 0.9 m high gives 0.36. The outer max keeps the range from inverting: at 0.4 m high,
  // 0.16 is raised to 0.2 and only that radius passes.
  car.wheel_radius = within(file, c, f, "wheel_radius", car.wheel_radius, kMinWheelRadius,
                            std::max(kMinWheelRadius, std::min(kMaxWheelRadius, size.y * 0.4f)),
                            "at most 40 % of the car's height");
  // A 4.4 m car on 0.35 m wheels may have up to 4.4 - 0.7 = 3.7 m. On a very short car, say 1 m
  // with 0.45 m wheels, the 0.1 m left is below the lower limit, so the max makes both limits 0.4
  // m.
  const float base_hi = std::max(size.z * 0.4f, size.z - 2.f * car.wheel_radius);
  car.wheel_base = within(file, c, f, "wheel_base", size.z * kDefaultWheelBaseShare, size.z * 0.4f, base_hi,
                          "from 40 % of the car's length to its length less one wheel");
  // On a narrow body the fallback can drop under half the width: 0.4 m wide gives 0.16, which
  // within() raises to 0.2.
  car.track = within(file, c, f, "track", size.x - kDefaultWheelInset, size.x * 0.5f, size.x,
                     "from half the car's width to its width");
}

// How the car drives: which wheels, how much power, how fast, how far the wheels turn. The rest
// of the running gear is derived from these and the measurements (vehicle_setup_for).
void read_drive(const ContentFile& file, const json& c, const Field& f, CarDef& car) {
  if (c.contains("drive")) {
    const std::string drive = file.text(c["drive"], f["drive"]);
    if (drive == "front") car.drive = Drivetrain::FrontWheel;
    else if (drive == "rear") car.drive = Drivetrain::RearWheel;
    else if (drive == "all") car.drive = Drivetrain::AllWheel;
    else file.fail(f["drive"], "must be \"front\", \"rear\" or \"all\", not \"" + drive + "\"");
  }
  // Leaves v alone when the key is absent, so CarDef's default stands and is not held against the
  // range. A refused value ends the whole load, since fail throws.
  auto ranged = [&](const char* key, float& v, float lo, float hi, const char* unit) {
    if (!c.contains(key)) return;
    v = file.number(c[key], f[key]);
    if (v < lo || v > hi) {
      char rule[120];
      std::snprintf(rule, sizeof rule, "must be from %g to %g (%s), not %g", double(lo), double(hi), unit, double(v));
      file.fail(f[key], rule);
    }
  };
  ranged("power", car.power_kw, kMinPower, kMaxPower, "kW");
  ranged("top_speed", car.top_kmh, kMinTopSpeed, kMaxTopSpeed, "km/h");
  ranged("lock", car.lock_deg, kMinLock, kMaxLock, "degrees");
}

void read_cars(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "cars.json");
  const json& root = file.object(file.root(), Field(""), {"classes", "cars"});

  const Field classes_f("classes");
  // Classes come first because their count bounds each car's class index; the minimum of one keeps
  // that range from being empty.
  const json& classes = file.array(root["classes"], classes_f, 1);
  for (std::size_t k = 0; k < classes.size(); ++k) out.car_classes.push_back(file.text(classes[k], classes_f[k]));

  const Field cars_f("cars");
  // The class tabs address cars by position, so a shorter list would leave a tab without its car,
  // and reordering the entries changes what the tabs open.
  const json& cars = file.array(root["cars"], cars_f, kClassTabs);
  const int class_count = int(out.car_classes.size());
  const std::string class_rule = "a class index from 0 to " + std::to_string(class_count - 1);
  for (std::size_t k = 0; k < cars.size(); ++k) {
    const Field f = cars_f[k];
    // This has to pass before the c[...] reads below: indexing a const json with a key it lacks is
    // undefined in nlohmann's library. Required keys are guaranteed from here on; optional ones
    // still need their contains test.
    const json& c = file.object(cars[k], f, {"name", "class", "price", "body_color"},
                                {"size", "mass", "wheel_base", "track", "wheel_radius", "drive", "power", "top_speed", "lock",
                                 "details"});
    CarDef car;
    car.name = file.text(c["name"], f["name"]);
    car.car_class = file.integer(c["class"], f["class"], 0, class_count - 1, class_rule);
    car.price = file.integer(c["price"], f["price"], 0, kMaxPrice, "a non-negative integer");
    car.body_color = file.hex_color(c["body_color"], f["body_color"]);
    if (c.contains("size")) car.size = file.positive_vec3(c["size"], f["size"]);
    if (c.contains("mass")) {
      car.mass = file.number(c["mass"], f["mass"]);
      // The message repeats the limits as text, so a change to kMinCarMass or kMaxCarMass must be
      // made there too.
      if (car.mass < kMinCarMass || car.mass > kMaxCarMass) file.fail(f["mass"], "must be from 200 to 10000 (kg)");
    }
    read_wheels(file, c, f, car);
    read_drive(file, c, f, car);
    if (c.contains("details")) {
      // Checked by hand and not through text(), which refuses an empty string; here an empty one
      // passes.
      if (!c["details"].is_string()) file.fail(f["details"], "must be a string of detail letters");
      car.details = c["details"].get<std::string>();
      if (car.details.find_first_not_of(kCarDetailLetters) != std::string::npos)
        file.fail(f["details"], "must hold only the detail letters \"" + std::string(kCarDetailLetters) + "\", not \"" +
                                    car.details + "\"");
    }
    out.cars.push_back(std::move(car));
  }
}

// =============================================================================================
// palette.json, textures.json, rims.json
// =============================================================================================

void read_palette(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "palette.json");
  const json& root = file.object(file.root(), Field(""), {"colors"}, {"neon"});
  const Field colors_f("colors");
  // Neon lights only for a colour index of 1 or more, so one colour alone could never light one.
  const json& colors = file.array(root["colors"], colors_f, 2);
  for (std::size_t k = 0; k < colors.size(); ++k) {
    const Field f = colors_f[k];
    const json& c = file.object(colors[k], f, {"name", "rgb"});
    out.palette.push_back({file.text(c["name"], f["name"]), file.hex_color(c["rgb"], f["rgb"])});
  }
  // The neon panel's colours: palette indices from 1 (colour 0 never lights); all of them when absent.
  if (root.contains("neon")) {
    const Field neon_f("neon");
    const json& neon = file.array(root["neon"], neon_f, 1);
    // The minimum of two colours makes last at least 1, so the range is never empty: three colours
    // allow the indices 1 and 2. A repeated index is kept as written.
    const int last = int(out.palette.size()) - 1;
    const std::string rule = "a palette index from 1 to " + std::to_string(last);
    for (std::size_t k = 0; k < neon.size(); ++k) out.neon_colors.push_back(file.integer(neon[k], neon_f[k], 1, last, rule));
  } else {
    for (int k = 1; k < int(out.palette.size()); ++k) out.neon_colors.push_back(k);
  }
}

void read_textures(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "textures.json");
  const json& root = file.object(file.root(), Field(""), {"slots"});
  const Field slots_f("slots");
  // The minimum of 19 guarantees that index 18 exists, so the picture test in the loop is sure to
  // reach it; otherwise a short file could pass without a picture slot.
  const json& slots = file.array(root["slots"], slots_f, kMinTextureSlots);
  std::set<std::string> names;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const Field f = slots_f[k];
    const json& s = file.object(slots[k], f, {"name", "group"});
    TextureSlot slot{file.text(s["name"], f["name"]), file.text(s["group"], f["group"])};
    if (!is_texture_group(slot.group))
      file.fail(f["group"], "\"" + slot.group +
                                "\" is not a group (factory, candy, army, special, picture, decal, flag, special_decal)");
    // insert gives false in second for a name already in the set, so the fault lands on the later
    // of two equal names. The comparison is exact, letter case included.
    if (!names.insert(slot.name).second) file.fail(f["name"], "\"" + slot.name + "\" is used by an earlier slot");
    const bool picture_slot = int(k) == kPictureTextureSlot;
    // The two sides must agree, which tests both directions at once: slot 18 in group "flag"
    // fails, and so does slot 3 in group "picture".
    if (picture_slot != (slot.group == "picture"))
      file.fail(f["group"], picture_slot ? "slot 18 holds the player's picture: its group must be \"picture\""
                                         : "only slot 18 may be in the group \"picture\"");
    out.textures.push_back(std::move(slot));
  }
}

void read_rims(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "rims.json");
  const json& root = file.object(file.root(), Field(""), {"rims"});
  const Field rims_f("rims");
  // A rim's position here is what rim_price in shop.json goes by, so reordering the rims means
  // reordering their prices as well.
  const json& rims = file.array(root["rims"], rims_f, 1);
  for (std::size_t k = 0; k < rims.size(); ++k) {
    const Field f = rims_f[k];
    const json& r = file.object(rims[k], f, {"name", "spokes"});
    out.rims.push_back({file.text(r["name"], f["name"]),
                        file.integer(r["spokes"], f["spokes"], 0, 64, "an integer from 0 to 64")});
  }
}

// =============================================================================================
// shop.json: one price per texture slot and per rim, so the lists must match those files.
// =============================================================================================

void read_price_list(const ContentFile& file, const json& v, const Field& f, std::size_t count,
                     const char* per_what, std::vector<int>& out) {
  // The minimum of 0 leaves every wrong length, an empty list included, to the count test below,
  // whose message says what the list must match. With 19 texture slots, 18 prices are a fault.
  const json& list = file.array(v, f, 0);
  if (list.size() != count)
    file.fail(f, "must hold one price per " + std::string(per_what) + " (" + std::to_string(count) + "), not " +
                     std::to_string(list.size()));
  for (std::size_t k = 0; k < list.size(); ++k)
    out.push_back(file.integer(list[k], f[k], 0, kMaxPrice, "a non-negative integer"));
}

// Needs out.textures and out.rims already filled, since their sizes set the lengths of the two
// price lists.
void read_shop(const std::filesystem::path& folder, GameContent& out) {
  const ContentFile file(folder, "shop.json");
  const json& root = file.object(file.root(), Field(""),
                                 {"basic_color_price", "neon_color_price", "sus_chamber_price", "texture_price",
                                  "rim_price"});
  const char* const rule = "a non-negative integer";
  ShopPrices& shop = out.shop;
  shop.basic_color_price = file.integer(root["basic_color_price"], Field("basic_color_price"), 0, kMaxPrice, rule);
  shop.neon_color_price = file.integer(root["neon_color_price"], Field("neon_color_price"), 0, kMaxPrice, rule);
  shop.sus_chamber_price = file.integer(root["sus_chamber_price"], Field("sus_chamber_price"), 0, kMaxPrice, rule);
  read_price_list(file, root["texture_price"], Field("texture_price"), out.textures.size(),
                  "texture slot of textures.json", shop.texture_price);
  read_price_list(file, root["rim_price"], Field("rim_price"), out.rims.size(), "rim of rims.json", shop.rim_price);
}

// The folder as a folder on the file system, or, where SDL's file streams reach into a phone
// app's package (whose folders no file system call sees), by the first file read from it.
bool content_folder_reachable(const std::filesystem::path& folder) {
  // This overload returns false instead of throwing when the path cannot be examined, so the asset
  // test still gets its turn.
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) || asset_exists(folder / "cars.json");
}

}  // namespace

// =============================================================================================
// Public
// =============================================================================================

std::filesystem::path content_folder() {
  // Read anew on each call, which is how game_content() notices that the folder changed during a
  // run.
  const char* env = std::getenv("BAYLINE_CONTENT_DIR");
  if (env && *env) return env;
  return BAYLINE_CONTENT_DIR;
}

bool load_content(const std::filesystem::path& folder, GameContent& out, std::string& error) {
  // Everything is gathered here and moved to out only after the last reader succeeds, so a fault
  // halfway leaves no mix of old and new content.
  GameContent fresh;
  try {
    if (!content_folder_reachable(folder))
      throw ContentFault{folder.string() + ": the content folder does not exist"};
    // The order carries dependencies: the levels are checked against the largest car, and the shop
    // lists against the numbers of textures and rims.
    read_cars(folder, fresh);
    read_levels(folder, fresh);
    read_palette(folder, fresh);
    read_textures(folder, fresh);
    read_rims(folder, fresh);
    read_shop(folder, fresh);
  } catch (const ContentFault& fault) {
    // The first fault ends the load, so error holds one message even when several fields are
    // wrong.
    error = fault.message;
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Every field is checked before it is read, so this is a reader's slip; still a message, not an abort.
    error = folder.string() + ": " + e.what();
    return false;
  }
  out = std::move(fresh);
  return true;
}

// One GameContent serves the whole process. A changed folder replaces its contents in place: the
// returned reference stays good, but references to single cars or levels taken earlier do not
// survive the reload.
const GameContent& game_content() {
  static GameContent content;
  static std::filesystem::path loaded_from;
  static bool loaded = false;
  const std::filesystem::path folder = content_folder();
  // Only the path is compared, so editing files inside the same folder does not cause a reload.
  if (loaded && folder == loaded_from) return content;
  std::string error;
  if (!load_content(folder, content, error)) {
    log_error("broken content: %s", error.c_str());
    // std::exit does not return, so callers get a fully checked content and need no test of their
    // own.
    std::exit(kBrokenContentExitCode);
  }
  loaded = true;
  loaded_from = folder;
  log_info("content loaded from %s: %zu cars, %zu levels", folder.c_str(), content.cars.size(),
           content.levels.size());
  return content;
}

}  // namespace bl

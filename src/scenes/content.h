// The game's content: cars, levels, palette, texture slots, rims and shop prices, read
// from the JSON files of the content folder into definition structs and checked once, field by
// field. A broken file is reported with the file and the field ("…/cars.json: cars[3].price: must
// be a non-negative integer"); the scene builders treat that as fatal (see game_content()).
//
// Files (all in the content folder):
//   cars.json      classes (names) and cars: name, class, price, body_color "#RRGGBB", size [w, h, l],
//                  mass (kg)
//   levels.json    levels: name, stage_time, start {pos, yaw}, camera {pos, look_at},
//                  lot {pos, size [w, l]}, bay {pos, yaw, size [w, l]}, obstacles [{kind, pos, size,
//                  yaw, ignore}]
//   palette.json   colors [{name, rgb}]: body paint and neon
//   textures.json  slots [{name, group}]: at least 19, slot 18 is the player's picture
//   rims.json      rims [{name, spokes}]
//   shop.json      basic_color_price, neon_color_price, sus_chamber_price, texture_price[slot],
//                  rim_price[rim]
//
// Units and axes: metres, y up, z forward; a yaw is degrees about up, positive clockwise seen
// from above (yaw 90 faces +x). A box's pos is its centre; a bay's or the start's pos is on the
// ground. Unknown fields are refused, so a misspelt optional field cannot pass unnoticed.
//
// Which cars each season admits is the launch's own rule (CanvasManager::season_admits), not
// content: the showroom and the season panels read it from there, so they cannot disagree.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/math.h"
#include "platform/ui/color.h"

namespace bl {

inline constexpr int kPictureTextureSlot = 18;  // the player's own picture
inline constexpr int kMinTextureSlots = 19;
inline constexpr int kLevelsPerPage = 9;
inline constexpr int kLevelPages = 3;
inline constexpr int kMaxLevels = kLevelsPerPage * kLevelPages;
inline constexpr int kClassTabs = 5;  // the showroom's class tabs open cars 0 to 4
inline constexpr int kBrokenContentExitCode = 3;

struct CarDef {
  std::string name;
  int car_class = 0;  // index into GameContent::car_classes
  int price = 0;      // coins
  Color body_color;   // factory paint
  Vec3 size{1.9f, 1.5f, 4.4f};  // width, height, length
  float mass = 1300.f;          // kg
};

struct PoseDef {
  Vec3 position{0.f};
  float yaw = 0.f;
};

struct BoxDef {
  std::string kind;  // "wall", "car", "cone", "pillar", "kerb", ...
  Vec3 center{0.f};
  Vec3 size{1.f};
  float yaw = 0.f;
  bool ignore = false;  // the car may touch it without failing (kerbs)
};

struct LevelDef {
  std::string name;
  int stage_time = 60;  // seconds, for both clocks
  PoseDef start;
  Vec3 camera_position{0.f};
  Vec3 camera_look_at{0.f, 0.f, 1.f};
  Vec3 lot_center{0.f};
  glm::vec2 lot_size{30.f, 30.f};  // width (x), length (z)
  PoseDef bay;
  glm::vec2 bay_size{2.6f, 5.2f};  // width across, length along the bay's yaw
  std::vector<BoxDef> obstacles;
};

struct NamedColor {
  std::string name;
  Color color;
};

struct TextureSlot {
  std::string name;
  std::string group;  // "factory", "candy", "army", "special", "picture"
};

struct RimDef {
  std::string name;
  int spokes = 0;
};

struct ShopPrices {
  int basic_color_price = 0;
  int neon_color_price = 0;
  int sus_chamber_price = 0;
  std::vector<int> texture_price;  // one per texture slot
  std::vector<int> rim_price;      // one per rim
};

struct GameContent {
  std::vector<std::string> car_classes;
  std::vector<CarDef> cars;
  std::vector<LevelDef> levels;
  std::vector<NamedColor> palette;
  std::vector<TextureSlot> textures;
  std::vector<RimDef> rims;
  ShopPrices shop;
};

// $BAYLINE_CONTENT_DIR when set and not empty, else the folder this build was configured with.
std::filesystem::path content_folder();

// Reads and checks every file of `folder`. False, with `error` naming the file and the field,
// when anything is missing or out of range; `out` is then left as it was.
bool load_content(const std::filesystem::path& folder, GameContent& out, std::string& error);

// The content of this run, read from content_folder() on first use (and again if that folder
// changes). Broken content is fatal: the message is logged and the process exits with
// kBrokenContentExitCode, since no scene can be built without it.
const GameContent& game_content();

}  // namespace bl

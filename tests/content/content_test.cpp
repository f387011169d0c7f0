// The shipped content loads, and a broken file is refused with a message naming the file and the
// field. Each broken case starts from a copy of the real content folder and changes one thing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ads/house_ad_cards.h"
#include "platform/settings/settings.h"
#include "scenes/content.h"
#include "scenes/content_levels.h"
#include "scenes/content_reader.h"
#include "support/phone_package.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives a test its own content folder on disk to damage, so no case sees another's changes and the
// source folder stays as it was. The constructor fills the folder, edit() and write() replace one
// file in it, and the destructor deletes it. Paths built from dir() are good only while the object
// lives, so load and compare inside its scope.
class ContentCopy {
 public:
  ContentCopy() {
    std::string pattern = (fs::temp_directory_path() / "bayline-content-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer it is given, so pattern must be writable and
    // holds the real folder name only after the call. A constructor cannot use ASSERT, and going
    // on without a folder would copy the files to a path that does not exist, hence the abort.
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    // Only the file name is joined to dir_: joining an absolute source path would yield that path
    // itself and lead back to the source folder.
    for (const auto& e : fs::directory_iterator(BAYLINE_CONTENT_DIR)) fs::copy(e.path(), dir_ / e.path().filename());
  }
  ~ContentCopy() {
    // The error_code overload reports a failed removal instead of throwing, and an exception
    // leaving a destructor would end the whole test run. remove_all deletes a symbolic link itself
    // and does not follow it, which matters for the case that links to /dev/zero.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

  // Parses the file, lets the callback alter the tree, and writes the whole tree back. The file
  // must be valid JSON at the start, as json::parse throws otherwise. Layout and key order are not
  // kept, so a case that depends on line numbers or exact text uses write() instead.
  void edit(const char* file, const std::function<void(json&)>& change) const {
    std::ifstream in(dir_ / file);
    json j = json::parse(in);
    change(j);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a loader can open the file.
    std::ofstream(dir_ / file, std::ios::trunc) << j.dump(1);
  }
  // Puts raw text in place, for content that a json value cannot carry: broken syntax or a number
  // that overflows.
  void write(const char* file, const std::string& bytes) const { std::ofstream(dir_ / file, std::ios::trunc) << bytes; }

 private:
  fs::path dir_;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the load
// succeeds, the test is marked failed here and the caller still goes on to compare the text.
std::string load_error(const fs::path& dir) {
  GameContent content;
  std::string error;
  EXPECT_FALSE(load_content(dir, content, error));
  return error;
}

TEST(Content, ShippedContentLoadsWithTheNumbersTheScenesNeed) {
  GameContent c;
  std::string error;
  ASSERT_TRUE(load_content(BAYLINE_CONTENT_DIR, c, error)) << error;
  // Stops the test on a wrong count, because the checks below index into the cars.
  ASSERT_EQ(c.cars.size(), 15u);
  EXPECT_EQ(c.cars[0].price, 0);
  // Starts at 1 to compare each car with the one before it. Prices must rise strictly, so two
  // equal prices fail too.
  for (std::size_t k = 1; k < c.cars.size(); ++k) EXPECT_GT(c.cars[k].price, c.cars[k - 1].price) << "car " << k;
  // The first kClassTabs cars stand in class order: car 0 is of class 0, car 1 of class 1, and so
  // on. Reordering cars.json can break this even when prices still rise.
  for (int k = 0; k < kClassTabs; ++k) EXPECT_EQ(c.cars[std::size_t(k)].car_class, k) << "class tab " << k << " opens car " << k;
  ASSERT_EQ(c.levels.size(), 27u);
  for (const LevelDef& lv : c.levels) EXPECT_GT(lv.stage_time, 0) << lv.name;
  EXPECT_GE(c.textures.size(), 19u);
  // The loader insists on this slot as well: a case below moves slot 18 to another group and
  // expects a refusal.
  EXPECT_EQ(c.textures[18].group, "picture");
  // Prices are matched to slots by position, so the two lists must grow together. The same holds
  // for rims and their prices on the next line.
  EXPECT_EQ(c.shop.texture_price.size(), c.textures.size());
  EXPECT_EQ(c.shop.rim_price.size(), c.rims.size());
}

// Levels get harder: the first bays are the widest, the last ones the tightest.
TEST(Content, BaysNarrowFromTheFirstLevelsToTheLast) {
  GameContent c;
  std::string error;
  ASSERT_TRUE(load_content(BAYLINE_CONTENT_DIR, c, error)) << error;
  const auto area = [&](int k) { return c.levels[std::size_t(k)].bay_size.x * c.levels[std::size_t(k)].bay_size.y; };
  float first = 0.f, last = 0.f;
  for (int k = 0; k < 3; ++k) first += area(k);
  for (int k = 24; k < 27; ++k) last += area(k);
  // Both sums cover three levels, so this compares averages. If the first three bays total 42
  // square metres, the last three must total less than 30.
  EXPECT_GT(first, last * 1.4f);
  // Area alone could shrink through length, so the widths are bounded separately. The upper bound
  // below covers the last nine levels, not just the three summed above.
  for (int k = 0; k < 3; ++k) EXPECT_GE(c.levels[std::size_t(k)].bay_size.x, 3.2f);
  for (int k = 18; k < 27; ++k) EXPECT_LE(c.levels[std::size_t(k)].bay_size.x, 2.6f);
}

TEST(Content, FootprintOverlapSeesTurnedBoxes) {
  // Two 1 x 1 squares 1.2 apart: clear when straight, overlapping once one turns 45 degrees.
  EXPECT_FALSE(footprints_overlap({0, 0}, {1, 1}, 0, {1.2f, 0}, {1, 1}, 0));
  // Both squares are turned here. Each reaches half its diagonal along x, about 0.707, and
  // together 1.414 is more than the 1.2 between centres. Straight, they reach 0.5 each, which
  // leaves a gap of 0.2.
  EXPECT_TRUE(footprints_overlap({0, 0}, {1, 1}, 45, {1.2f, 0}, {1, 1}, 45));
  // The half widths add up to exactly the distance, 0.5 + 0.5 = 1, and a shared edge does not
  // count as overlap.
  EXPECT_FALSE(footprints_overlap({0, 0}, {1, 1}, 0, {1.f, 0}, {1, 1}, 0));  // touching only
  // Turned 90 degrees, the 6 long box reaches x = 3 and the square begins at x = 2. Unturned it
  // would reach only 0.1, so this fails if the angle is ignored.
  EXPECT_TRUE(footprints_overlap({0, 0}, {0.2f, 6}, 90, {2.5f, 0}, {1, 1}, 0));
}

// One row of the table below: the label shown when it fails, the file to damage, the damage, and
// the start of the expected message.
struct BrokenCase {
  const char* what;
  const char* file;
  std::function<void(json&)> change;
  const char* message;  // what follows "<folder>/<file>: "
};

TEST(Content, BrokenFilesAreRefusedNamingFileAndField) {
  // The indexes and figures in these messages come from the shipped files. Changing a car's size,
  // the number of rims or a level's obstacle count means updating the rows that quote them.
  const BrokenCase cases[] = {
      {"negative price", "cars.json", [](json& j) { j["cars"][3]["price"] = -5; },
       "cars[3].price: must be a non-negative integer, not -5"},
      {"price with a fraction", "cars.json", [](json& j) { j["cars"][3]["price"] = 1.5; },
       "cars[3].price: must be a non-negative integer"},
      {"price as text", "cars.json", [](json& j) { j["cars"][2]["price"] = "100"; },
       "cars[2].price: must be a non-negative integer"},
      {"missing name", "cars.json", [](json& j) { j["cars"][1].erase("name"); }, "cars[1].name: is missing"},
      {"class out of range", "cars.json", [](json& j) { j["cars"][4]["class"] = 5; },
       "cars[4].class: must be a class index from 0 to 4, not 5"},
      {"bad colour", "cars.json", [](json& j) { j["cars"][0]["body_color"] = "red"; },
       "cars[0].body_color: must be a colour written \"#RRGGBB\""},
      {"misspelt field", "cars.json", [](json& j) { j["cars"][6]["prize"] = 3; },
       "cars[6].prize: unknown field (expected name, class, price, body_color, size, mass, wheel_base, track, wheel_radius, "
       "drive, power, top_speed, lock, details)"},
      {"a detail the bodies do not have", "cars.json", [](json& j) { j["cars"][3]["details"] = "rsQ"; },
       "cars[3].details: must hold only the detail letters"},
      {"details as a list", "cars.json", [](json& j) { j["cars"][3]["details"] = {"r", "s"}; },
       "cars[3].details: must be a string of detail letters"},
      {"wheel base longer than the car", "cars.json", [](json& j) { j["cars"][0]["wheel_base"] = 3.9; },
       "cars[0].wheel_base: must be from 1.57 to 3.32 (m: from 40 % of the car's length to its length less one "
       "wheel), not 3.90"},
      {"track wider than the car", "cars.json", [](json& j) { j["cars"][2]["track"] = 2.0; },
       "cars[2].track: must be from 0.92 to 1.84 (m: from half the car's width to its width), not 2.00"},
      {"wheel too large", "cars.json", [](json& j) { j["cars"][4]["wheel_radius"] = 0.6; },
       "cars[4].wheel_radius: must be from 0.20 to 0.45 (m: at most 40 % of the car's height), not 0.60"},
      {"wheel size as text", "cars.json", [](json& j) { j["cars"][4]["wheel_radius"] = "big"; },
       "cars[4].wheel_radius: must be a number"},
      {"too few cars", "cars.json", [](json& j) { while (j["cars"].size() > 4) j["cars"].erase(j["cars"].size() - 1); },
       "cars: must hold at least 5 entries, not 4"},
      {"stage time zero", "levels.json", [](json& j) { j["levels"][7]["stage_time"] = 0; },
       "levels[7].stage_time: must be a positive integer (seconds, at most 3600), not 0"},
      {"bay too small", "levels.json", [](json& j) { j["levels"][2]["bay"]["size"] = {2.0, 4.0}; },
       "levels[2].bay.size: 2.00 x 4.00 m cannot hold the largest car (1.95 x 4.60 m, Harbour)"},
      {"obstacle in the bay", "levels.json",
       [](json& j) {
         // The cone takes the bay's own position, so it overlaps wherever the bay is moved. It is
         // appended, so its index 8 says that the level ships with eight obstacles, 0 to 7. The
         // braced list of string-led pairs becomes a JSON object.
         j["levels"][0]["obstacles"].push_back(
             {{"kind", "cone"}, {"pos", j["levels"][0]["bay"]["pos"]}, {"size", {0.4, 0.7, 0.4}}, {"yaw", 0}});
       },
       "levels[0].obstacles[8]: stands in the bay"},
      {"obstacle on the start", "levels.json",
       [](json& j) {
         j["levels"][5]["obstacles"].push_back(
             {{"kind", "crate"}, {"pos", j["levels"][5]["start"]["pos"]}, {"size", {1, 1, 1}}, {"yaw", 0}});
       },
       "levels[5].obstacles[13]: stands where the car starts"},
      {"box of no size", "levels.json", [](json& j) { j["levels"][3]["obstacles"][1]["size"][1] = 0; },
       "levels[3].obstacles[1].size[1]: must be greater than 0"},
      {"too many levels", "levels.json", [](json& j) { j["levels"].push_back(j["levels"][0]); },
       "levels: holds 28 levels; the level pages hold 27"},
      {"picture slot moved", "textures.json", [](json& j) { j["slots"][18]["group"] = "special"; },
       "slots[18].group: slot 18 holds the player's picture"},
      {"too few texture slots", "textures.json",
       [](json& j) { j["slots"].erase(j["slots"].begin() + 18, j["slots"].end()); },
       "slots: must hold at least 19 entries, not 18"},
      {"a texture group that does not exist", "textures.json", [](json& j) { j["slots"][20]["group"] = "decals"; },
       "slots[20].group: \"decals\" is not a group"},
      {"neon colour 0 never lights", "palette.json", [](json& j) { j["neon"][0] = 0; },
       "neon[0]: must be a palette index from 1 to 15"},
      {"a price per rim", "shop.json", [](json& j) { j["rim_price"].erase(0); },
       "rim_price: must hold one price per rim of rims.json (8), not 7"},
  };
  for (const BrokenCase& k : cases) {
    SCOPED_TRACE(k.what);
    ContentCopy copy;
    copy.edit(k.file, k.change);
    // Compares only the start of the error, as long as the expected text, so a row may leave off
    // the end of a message. substr also copes with an error shorter than that.
    const std::string expected = (copy.dir() / k.file).string() + ": " + k.message;
    const std::string error = load_error(copy.dir());
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  }
}

TEST(Content, MissingFolderFileOrBrokenJsonIsReported) {
  EXPECT_EQ(load_error("/nonexistent/bayline-content"), "/nonexistent/bayline-content: the content folder does not exist");
  {
    ContentCopy copy;
    fs::remove(copy.dir() / "rims.json");
    EXPECT_EQ(load_error(copy.dir()), (copy.dir() / "rims.json").string() + ": cannot be read (missing file?)");
  }
  {
    ContentCopy copy;
    copy.write("palette.json", "{\"colors\": [\n  {\"name\": \"Red\", \"rgb\": \"#FF0000\"},\n]}");
    const std::string error = load_error(copy.dir());
    // rfind with position 0 can match only at the very start, so this is a prefix test. The
    // parser's own wording after the line number is left open.
    EXPECT_EQ(error.rfind((copy.dir() / "palette.json").string() + ": is not valid JSON: parse error at line 3", 0), 0u)
        << error;
  }
}

// A value the reader cannot hold, and files that are not files: a clear message, never an abort
// or a read that does not end.
TEST(Content, AHugeNumberOrSomethingOtherThanAFileIsAClearFault) {
  // These rows receive the copy and the file's path, not a parsed tree, because most of them need
  // something that edit() cannot produce.
  const struct {
    const char* what;
    const char* file;
    std::function<void(const ContentCopy&, const fs::path&)> make;
    std::string message;
  } cases[] = {
      {"yaw 1e999", "levels.json",
       [](const ContentCopy& c, const fs::path& file) {
         std::ifstream in(file);
         std::stringstream text;
         text << in.rdbuf();
         std::string s = text.str();
         const auto at = s.find("\"yaw\"");
         ASSERT_NE(at, std::string::npos);
         // Replaces the first yaw in the file, from its key up to but not including the next comma
         // or brace, so "yaw": 90, would become "yaw": 1e999, and the text stays well formed. The
         // expected message relies on that first yaw being the start of level 0.
         s.replace(at, s.find_first_of(",}", at) - at, "\"yaw\": 1e999");
         c.write("levels.json", s);
       },
       "levels[0].start.yaw: is a number too large to hold (number overflow parsing '1e999')"},
      {"a number in an array", "palette.json",
       [](const ContentCopy& c, const fs::path&) { c.write("palette.json", R"({"neon": [1, 2, -1e400]})"); },
       "neon[2]: is a number too large to hold"},
      {"a huge price", "cars.json",
       [](const ContentCopy& c, const fs::path&) {
         // The largest unsigned 64-bit value. The JSON library holds it without overflow, so it is
         // the price check that must refuse it. Read as a signed 64-bit number it would turn into
         // -1.
         c.edit("cars.json", [](json& j) { j["cars"][3]["price"] = 18446744073709551615ull; });
       },
       "cars[3].price: must be a non-negative integer"},
      {"a folder", "shop.json",
       [](const ContentCopy&, const fs::path& file) {
         // The name must be free before a folder, or the link in the next row, can take it.
         fs::remove(file);
         fs::create_directory(file);
       },
       "cannot be read: a folder, not a regular file"},
      {"a link to /dev/zero", "rims.json",
       [](const ContentCopy&, const fs::path& file) {
         fs::remove(file);
         fs::create_symlink("/dev/zero", file);
       },
       "cannot be read: a character device, not a regular file"},
      {"far too large", "textures.json",
       [](const ContentCopy& c, const fs::path&) {
         // Two braces around kMaxFileBytes spaces make 4194304 + 2 = 4194306 bytes. The text is a
         // valid empty object, so it is the size that gets it refused and not the syntax.
         c.write("textures.json", "{" + std::string(content_detail::ContentFile::kMaxFileBytes, ' ') + "}");
       },
       "cannot be read: 4194306 bytes, more than the 4194304 allowed"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ContentCopy copy;
    const fs::path file = copy.dir() / k.file;
    k.make(copy, file);
    const std::string expected = file.string() + ": " + k.message;
    const std::string error = load_error(copy.dir());
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  }
  ContentCopy copy;
  copy.edit("cars.json", [](json& j) { j["cars"][3]["price"] = 18446744073709551615ull; });
  // The row above stops before the value. This checks that the message quotes the number as
  // written, not as a wrapped negative one.
  EXPECT_NE(load_error(copy.dir()).find("not 18446744073709551615"), std::string::npos) << load_error(copy.dir());
}

TEST(Content, EnvironmentPicksTheContentFolder) {
  ContentCopy copy;
  ::setenv("BAYLINE_CONTENT_DIR", copy.dir().c_str(), 1);
  // The quoted name is the environment variable, read at run time; the bare one is a path fixed
  // when the test is built. The variable wins when it is set.
  EXPECT_EQ(content_folder(), copy.dir());
  ::setenv("BAYLINE_CONTENT_DIR", "", 1);
  // An empty variable counts as unset and does not name an empty path.
  EXPECT_EQ(content_folder(), fs::path(BAYLINE_CONTENT_DIR));
  ::unsetenv("BAYLINE_CONTENT_DIR");
  EXPECT_EQ(content_folder(), fs::path(BAYLINE_CONTENT_DIR));
}

// On a phone the content folder is in the app's package, where only SDL's file streams reach and
// no file system call finds a folder: found there, it loads as from the disk, a file missing
// from it is named, and a package without it says the folder does not exist, as a desktop does.
TEST(Content, AFolderOnlyAPhoneAppsPackageHoldsLoadsAsFromTheDisk) {
  const std::string folder = "/bayline-package/content";
  // If this folder were on the disk, a load could succeed without the package and prove nothing.
  ASSERT_FALSE(fs::exists("/bayline-package"));
  test::PhonePackage package;
  // The package exists by now but holds no files, so the fault is the missing folder and not a
  // missing file.
  EXPECT_EQ(load_error(folder), folder + ": the content folder does not exist");
  for (const auto& e : fs::directory_iterator(BAYLINE_CONTENT_DIR)) {
    // Binary mode and whole-file reads put the same bytes in the package as on the disk, so any
    // difference in the loaded content comes from the way it is read.
    std::ifstream in(e.path(), std::ios::binary);
    package.put(folder + "/" + e.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  GameContent from_disk, from_package;
  std::string error;
  ASSERT_TRUE(load_content(BAYLINE_CONTENT_DIR, from_disk, error)) << error;
  ASSERT_TRUE(load_content(folder, from_package, error)) << error;
  ASSERT_EQ(from_package.cars.size(), from_disk.cars.size());
  for (std::size_t k = 0; k < from_disk.cars.size(); ++k) EXPECT_EQ(from_package.cars[k].name, from_disk.cars[k].name);
  ASSERT_EQ(from_package.levels.size(), from_disk.levels.size());
  EXPECT_EQ(from_package.levels.back().name, from_disk.levels.back().name);
  EXPECT_EQ(from_package.shop.rim_price, from_disk.shop.rim_price);

  // The shipped defaults and the house adverts come from there too.
  const Settings settings = load_settings(folder + "/settings.json", {});
  EXPECT_EQ(settings.ad_service_game_id, "bayline-house");
  EXPECT_DOUBLE_EQ(settings.ads_fill_rate, 0.85);
  const HouseAdCards cards = read_house_ad_cards(folder + "/house_ads.json");
  // Guards the index on the next line, since reading element 0 of an empty list is undefined.
  ASSERT_FALSE(cards.banner.empty());
  EXPECT_EQ(cards.banner[0].title, "The Tidewater is in the showroom");

  package.drop(folder + "/rims.json");
  // The other files are still in the package, so the folder is found and the error names the one
  // file, in the same words as for a file missing from the disk.
  EXPECT_EQ(load_error(folder), folder + "/rims.json: cannot be read (missing file?)");
}

}  // namespace
}  // namespace bl

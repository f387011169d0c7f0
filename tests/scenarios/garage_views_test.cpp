// The showroom's and the garage's framed views on screens of every shape and density: the whole
// car stands between what the screen shows above it (the class tabs, the garage's title or the
// decal panel's header) and what it shows below (the car's name and buttons, the open bar or
// panel), and the camera stays inside the showroom's wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "game_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/hit_test.h"

namespace bl::test {
namespace {

const std::string kGarage = "Canvas/Hud/VantorCanvas/Customization/GarageScreen/";
const std::string kShowroom = "Canvas/GaragePanel/";

struct Screen {
  int width, height;
  float dpi;  // 0: not known, nothing grows to touch size
  std::string name() const {
    return std::to_string(width) + "x" + std::to_string(height) + (dpi > 0.f ? " at " + std::to_string(int(dpi)) + " dpi" : "");
  }
};
const Screen kScreens[] = {{1280, 720, 0.f}, {2400, 1080, 405.f}, {2400, 1080, 450.f}, {2400, 1080, 500.f}, {1024, 768, 0.f}};

// What an object and everything showing under it cover on screen (a grown button can stand out
// of its row's own rectangle).
std::optional<ScreenRect> covered(const Object& o) {
  std::optional<ScreenRect> out = screen_rect(o);
  for (const Object* child : o.children()) {
    if (!child->active_in_hierarchy()) continue;
    if (const auto r = covered(*child)) out = out ? ScreenRect{glm::min(out->min, r->min), glm::max(out->max, r->max)} : *r;
  }
  return out;
}

// The room between the lowest edge of `above` and the highest of `below`, and between the
// inner edges of `left` and `right` where those are given, as pixels (origin bottom left).
struct Room {
  float low = 0.f, high = 0.f, left = 0.f, right = 1e9f;
};
Room room_between(Game& game, const std::string& above, const std::string& below, const std::string& left = "",
                  const std::string& right = "") {
  const auto edge = [&](const std::string& path) {
    const Object* o = path.empty() ? nullptr : game.engine().find_path(path);
    EXPECT_TRUE(path.empty() || o) << path;
    return o ? covered(*o) : std::nullopt;
  };
  Room room;
  if (const auto r = edge(above)) room.high = r->min.y;
  if (const auto r = edge(below)) room.low = r->max.y;
  if (const auto r = edge(left)) room.left = r->max.x;
  if (const auto r = edge(right)) room.right = r->min.x;
  return room;
}

// Every corner of the car's body box lies in `room` (to a pixel: the tallest car fills the
// shortest room), where the main camera sees it, and the camera stands inside the showroom's wall
// (9 m round the turntable), which it would see past.
constexpr float kPixel = 1.f;
void expect_car_within(Game& game, const Room& room, const std::string& what, const std::string& car = "Car0") {
  const Camera* camera = Camera::main(game.engine());
  ASSERT_NE(camera, nullptr);
  const Object* body = game.engine().find_path("Showroom/" + car + "/Body");
  ASSERT_NE(body, nullptr);
  const AppServices& app = game.engine().app();
  const glm::mat4 m = body->world_matrix();
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const Vec3 at = camera->world_to_screen(Vec3(m * glm::vec4(x, y, z, 1.f)));
        EXPECT_GT(at.z, 0.f) << what;
        EXPECT_GE(at.x, std::max(0.f, room.left) - kPixel) << what << ": at the left";
        EXPECT_LE(at.x, std::min(float(app.screen_width()), room.right) + kPixel) << what << ": at the right";
        EXPECT_GE(at.y, room.low - kPixel) << what << ": over what is below";
        EXPECT_LE(at.y, room.high + kPixel) << what << ": under what is above";
      }
  const Vec3 from = camera->object().position() - game.engine().find_path("Showroom")->position();
  EXPECT_LT(glm::length(glm::vec2(from.x, from.z)), 8.5f) << what << ": out at the wall";
}

std::unique_ptr<Game> game_on(const Screen& screen) {
  auto game = std::make_unique<Game>();
  game->runtime().services().set_screen_size(screen.width, screen.height);
  game->runtime().services().set_screen_dpi(screen.dpi);
  game->boot();
  return game;
}

TEST(GarageViews, EveryClassesCarStandsBetweenTheShowroomsTabsAndItsNameOnEveryScreen) {
  for (const Screen& screen : kScreens) {
    auto game = game_on(screen);
    ASSERT_EQ(game->script("press Canvas/MainPanel/PlayBtn\nseconds 1\n"), "");
    // Tab k opens car k, the first car of its class: the off-roader is the tallest.
    for (int k = 0; k < 5; ++k) {
      const std::string tab = std::to_string(k);
      ASSERT_EQ(game->script("press " + kShowroom + "ClassTabs/ClassTab" + tab + "\nseconds 4\n"), "");
      ASSERT_TRUE(game->active("Showroom/Car" + tab)) << screen.name();
      expect_car_within(*game,
                        room_between(*game, kShowroom + "ClassTabs", kShowroom + "CarInfo/CarName", kShowroom + "PreviousBtn",
                                     kShowroom + "NextBtn"),
                        "class " + tab + " on " + screen.name(), "Car" + tab);
    }
  }
}

TEST(GarageViews, TheWholeCarStandsBetweenTheTitleAndTheOpenPanelOnEveryScreen) {
  for (const Screen& screen : kScreens) {
    auto game = game_on(screen);
    const std::string size = screen.name();
    ASSERT_EQ(game->script("press Canvas/MainPanel/PlayBtn\nseconds 1\npress Canvas/GaragePanel/CustomizeBtn\nseconds 4\n"), "");
    expect_car_within(*game, room_between(*game, kGarage + "CanvasCam/Hint", kGarage + "MainButtons"), "overview " + size);
    ASSERT_EQ(game->script("press " + kGarage + "MainButtons/WheelsBtn\nseconds 1\n"
                           "press " + kGarage + "WheelButtons/RimsBtn\nseconds 4\n"),
              "");
    expect_car_within(*game, room_between(*game, kGarage + "CanvasCam/Hint", kGarage + "MainWheelPanel"), "rims " + size);
    ASSERT_EQ(game->script("press " + kGarage + "GarageBackBtn\nseconds 0.5\npress " + kGarage + "GarageBackBtn\nseconds 1\n"
                           "press " + kGarage + "MainButtons/DecalsBtn\nseconds 1\n"
                           "press " + kGarage + "DecalsButtons/BasicBtn\nseconds 4\n"),
              "");
    ASSERT_TRUE(game->active(kGarage + "MainDecalPanel")) << size;
    expect_car_within(*game, room_between(*game, kGarage + "DecalsPanel", kGarage + "MainDecalPanel"), "decals " + size);
  }
}

// With the showroom gone (Back to the main menu), nothing reframes its view for the bare screen:
// it keeps where the showroom put it.
TEST(GarageViews, BackToTheMenuLeavesTheShowroomsViewWhereItWas) {
  auto game = game_on(kScreens[0]);
  ASSERT_EQ(game->script("press Canvas/MainPanel/PlayBtn\nseconds 4\n"), "");
  const Vec3 framed = game->engine().find_path("Showroom/Views/View1")->position();
  ASSERT_EQ(game->script("press Canvas/BackBtn\nseconds 1\n"), "");
  ASSERT_TRUE(game->active("Canvas/MainPanel"));
  EXPECT_EQ(game->engine().find_path("Showroom/Views/View1")->position(), framed);
}

}  // namespace
}  // namespace bl::test

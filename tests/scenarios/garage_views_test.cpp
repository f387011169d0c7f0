// The garage's wheels-and-neon and paint-and-decals views on screens of every shape: the whole car
// stands between the screen's title (or the decal panel's header) and the panel open below it.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/hit_test.h"

namespace bl::test {
namespace {

const std::string kGarage = "Canvas/Hud/VantorCanvas/Customization/GarageScreen/";

// The band of the screen between the lowest of `above` and the highest of `below`, as pixels
// (origin bottom left).
struct Band {
  float low = 0.f, high = 0.f;
};
Band band_between(Game& game, const std::string& above, const std::string& below) {
  const auto top = screen_rect(*game.engine().find_path(kGarage + above));
  const auto bottom = screen_rect(*game.engine().find_path(kGarage + below));
  return {bottom ? bottom->max.y : 0.f, top ? top->min.y : 0.f};
}

// Every corner of the car on show's body box, where the main camera sees it.
void expect_car_within(Game& game, const Band& band, const std::string& what) {
  const Camera* camera = Camera::main(game.engine());
  ASSERT_NE(camera, nullptr);
  const Object* body = game.engine().find_path("Showroom/Car0/Body");
  ASSERT_NE(body, nullptr);
  const AppServices& app = game.engine().app();
  const glm::mat4 m = body->world_matrix();
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const Vec3 at = camera->world_to_screen(Vec3(m * glm::vec4(x, y, z, 1.f)));
        EXPECT_GT(at.z, 0.f) << what;
        EXPECT_GE(at.x, 0.f) << what;
        EXPECT_LE(at.x, float(app.screen_width())) << what;
        EXPECT_GE(at.y, band.low) << what << ": over the panel";
        EXPECT_LE(at.y, band.high) << what << ": under the title";
      }
}

TEST(GarageViews, TheWholeCarStandsBetweenTheTitleAndTheOpenPanelOnEveryScreen) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
    Game game;
    game.runtime().services().set_screen_size(width, height);
    game.boot();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nseconds 1\npress Canvas/GaragePanel/CustomizeBtn\nseconds 2\n"
                          "press " + kGarage + "MainButtons/WheelsBtn\nseconds 1\n"
                          "press " + kGarage + "WheelButtons/RimsBtn\nseconds 4\n"),
              "");
    expect_car_within(game, band_between(game, "CanvasCam/Hint", "MainWheelPanel"), "rims " + size);
    ASSERT_EQ(game.script("press " + kGarage + "GarageBackBtn\nseconds 0.5\npress " + kGarage + "GarageBackBtn\nseconds 1\n"
                          "press " + kGarage + "MainButtons/DecalsBtn\nseconds 1\n"
                          "press " + kGarage + "DecalsButtons/BasicBtn\nseconds 4\n"),
              "");
    ASSERT_TRUE(game.active(kGarage + "MainDecalPanel")) << size;
    expect_car_within(game, band_between(game, "DecalsPanel", "MainDecalPanel"), "decals " + size);
  }
}

}  // namespace
}  // namespace bl::test

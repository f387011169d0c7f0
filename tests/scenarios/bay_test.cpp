// The parking bay on the real main scene: which corners hold the car, what the marker and the two
// arrows show for each, and the park check on the gear lever.
#include "level_fixture.h"

#include <algorithm>
#include <cmath>

#include "level/get_trigger.h"
#include "level/rota.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl::test {
namespace {

using nlohmann::json;

constexpr float kYellowG = 235.f / 255.f;

// Three places of the car against level 0's bay (3.6 x 6.2 m, car 0 is 1.74 x 3.92 m): outside
// it, half in from the back end, and square in the middle.
TEST(Bay, MarkerAndArrowsFollowTheCornersThatHoldTheCar) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");

  json level = game.dump()["level"];
  EXPECT_EQ(level["corners"], json({{"BL", false}, {"BR", false}, {"FL", false}, {"FR", false}}));
  EXPECT_TRUE(level["guide_arrow"].get<bool>());
  EXPECT_FALSE(level["park_arrow"].get<bool>());
  EXPECT_NEAR(level["bay_color"][1].get<double>(), kYellowG, 1e-3);

  ASSERT_EQ(game.script(place_in_bay(game, 0, 0.f, -3.6f) + "frames 2\n"), "");
  level = game.dump()["level"];
  EXPECT_EQ(level["corners"], json({{"BL", true}, {"BR", true}, {"FL", false}, {"FR", false}}));
  EXPECT_FALSE(level["guide_arrow"].get<bool>()) << "one to three corners: both arrows hidden";
  EXPECT_FALSE(level["park_arrow"].get<bool>());
  EXPECT_NEAR(level["bay_color"][0].get<double>(), 1.0, 1e-3) << "still yellow";

  ASSERT_EQ(game.script(place_in_bay(game, 0, 0.f, 0.f) + "frames 1\n"), "");
  const MeshRenderer* marker = game.engine().find_with_tag("Placing")->get<MeshRenderer>();
  EXPECT_EQ(marker->mesh, "bay_marker");
  const float red_after_one = marker->material.color.r;
  game.frames(1);
  EXPECT_NEAR(marker->material.color.r, red_after_one * 0.5f, 1e-5f) << "halfway to green each frame";
  game.frames(20);
  level = game.dump()["level"];
  EXPECT_EQ(level["corners"], json({{"BL", true}, {"BR", true}, {"FL", true}, {"FR", true}}));
  EXPECT_TRUE(level["park_arrow"].get<bool>());
  EXPECT_FALSE(level["guide_arrow"].get<bool>());
  EXPECT_EQ(level["bay_color"], json({0.0, 1.0, 0.0, 1.0}));

  ASSERT_EQ(game.script(place_in_bay(game, 0, 6.f, 0.f) + "frames 1\n"), "");
  level = game.dump()["level"];
  EXPECT_EQ(level["corners"], json({{"BL", false}, {"BR", false}, {"FL", false}, {"FR", false}}));
  EXPECT_NEAR(level["bay_color"][1].get<double>(), kYellowG, 1e-3) << "yellow again at once";
  EXPECT_TRUE(level["guide_arrow"].get<bool>());
  EXPECT_FALSE(level["park_arrow"].get<bool>());
}

// Only the player's collider sets a corner: a crate that is not the car, moved into a corner, leaves
// it empty; the car's own collider then sets it.
TEST(Bay, ACornerIsSetOnlyByThePlayersCollider) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  const Object* corner = game.engine().find_with_tag("BL");
  ASSERT_NE(corner, nullptr);
  Object& crate = game.engine().create("Crate");
  crate.set_tag("Untagged");
  crate.set_position(corner->position());
  crate.add<RigidBody>().use_gravity = false;
  crate.add<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
  game.frames(3);
  EXPECT_FALSE(corner_held(game.engine(), "BL")) << "a crate set the corner";
  ASSERT_EQ(game.script(place_in_bay(game, 0, 0.f, 0.f) + "frames 3\n"), "");
  EXPECT_TRUE(corner_held(game.engine(), "BL"));
}

// The corners hold the car only while it stands within the lines, for small and large cars (each
// in a season that admits it), in open, parallel and the tightest bays.
TEST(Bay, AllFourCornersOnlyWithinTheLines) {
  const GameContent& content = game_content();
  struct Run {
    int car, level;
  };
  for (const auto [car, level] : {Run{0, 0}, Run{0, 9}, Run{5, 17}, Run{13, 17}, Run{7, 26}, Run{14, 26}}) {
    {
      SCOPED_TRACE("car " + std::to_string(car) + ", level " + std::to_string(level));
      Game game;
      game.prefs().set_int("SelectedCar", car);
      game.prefs().set_int("Car" + std::to_string(car), 1);
      game.boot();
      ASSERT_EQ(launch_level(game, level), "");
      const glm::vec2 bay = content.levels[std::size_t(level)].bay_size;
      const Vec3 size = content.cars[std::size_t(car)].size;
      const glm::vec2 room = (bay - glm::vec2(size.x, size.z)) * 0.5f;  // either side, square
      struct Spot {
        float across, along;
        bool held;
      };
      const Spot spots[] = {{0.f, 0.f, true},
                            {room.x - 0.1f, 0.f, true},
                            {0.f, -(room.y - 0.1f), true},
                            {room.x + 0.05f, 0.f, false},
                            {-(room.x + 0.05f), 0.f, false},
                            {0.f, room.y + 0.05f, false},
                            {0.f, -(room.y + 0.05f), false}};
      for (const Spot& spot : spots) {
        SCOPED_TRACE("at " + std::to_string(spot.across) + ", " + std::to_string(spot.along));
        ASSERT_EQ(game.script(place_in_bay(game, level, 40.f, 0.f) + "frames 2\n" +
                              place_in_bay(game, level, spot.across, spot.along) + "frames 2\n"),
                  "");
        int held = 0;
        for (std::string_view tag : kBayCorners) held += corner_held(game.engine(), tag);
        EXPECT_EQ(held == 4, spot.held) << held << " corners hold the car";
      }
    }
  }
}

// The park check: the lever entering park in the bay completes the level; outside it only holds
// the car; a car that arrives already in park must shift out and back.
TEST(Bay, ParkInTheBayCompletesOutsideOnlyHolds) {
  {
    SCOPED_TRACE("outside the bay");
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0), "");
    ASSERT_EQ(game.script("gear D\nframes 1\ngear P\nframes 2\n"), "");
    EXPECT_TRUE(car_of(game).neutral);
    EXPECT_FALSE(game.active(kCompletePanel));
    EXPECT_TRUE(game.active("Canvas/Hud/CameraOrbitCanvas"));
    EXPECT_TRUE(game.active("Canvas/Hud/VantorCanvas/Driving"));
  }
  {
    SCOPED_TRACE("in the bay");
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0), "");
    ASSERT_EQ(game.script("gear D\n" + place_in_bay(game, 0, 0.f, 0.f) + "frames 2\ngear P\nframes 1\n"), "");
    EXPECT_TRUE(game.active(kCompletePanel));
    EXPECT_FALSE(game.active("Canvas/Hud/CameraOrbitCanvas"));
    const Object* dashboard = game.engine().find_with_tag("VantorCanvas");
    EXPECT_EQ(dashboard->get<Vantor_DashboardDisplay>()->display_type, Vantor_DashboardDisplay::DisplayType::Off);
    EXPECT_FALSE(game.active("Canvas/Hud/VantorCanvas/Driving"));
    const CameraController* camera = CameraController::instance;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Target, camera->LoseTransform);
    EXPECT_TRUE(camera->LoseTransform->get<Rota>()->enabled());
  }
  {
    SCOPED_TRACE("entering with the lever at park");
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0), "");
    ASSERT_EQ(game.script(place_in_bay(game, 0, 0.f, 0.f) + "frames 3\n"), "");
    ASSERT_EQ(lever_position(game), 0);
    EXPECT_TRUE(game.dump()["level"]["park_arrow"].get<bool>());
    EXPECT_FALSE(game.active(kCompletePanel)) << "the check is made only as the lever enters park";
    ASSERT_EQ(game.script("gear D\nframes 1\n"), "");
    EXPECT_FALSE(game.active(kCompletePanel));
    ASSERT_EQ(game.script("gear P\nframes 1\n"), "");
    EXPECT_TRUE(game.active(kCompletePanel));
  }
}

// The level starts in park with the lever there too, and the hint to shift shows until the lever
// first leaves park.
TEST(Bay, LevelStartsInParkWithTheShiftHint) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  json level = game.dump()["level"];
  EXPECT_EQ(level["lever"], 0);
  EXPECT_TRUE(level["shift_hint"].get<bool>());
  EXPECT_TRUE(car_of(game).neutral);
  EXPECT_TRUE(car_of(game).engine_running()) << "the intro has started the engine";
  const float z = game.engine().find_path(car_path(game))->position().z;
  ASSERT_EQ(game.script("input Vertical 1\nseconds 1\n"), "");
  EXPECT_NEAR(game.engine().find_path(car_path(game))->position().z, z, 0.01f) << "gas in park goes nowhere";
  ASSERT_EQ(game.script("gear D\nseconds 1\n"), "");
  EXPECT_GT(game.engine().find_path(car_path(game))->position().z, z + 1.f);
  ASSERT_EQ(game.script("gear P\nframes 1\n"), "");
  EXPECT_FALSE(game.dump()["level"]["shift_hint"].get<bool>()) << "gone for the rest of the level";
}

// A player's drive into level 0's bay, straight ahead, on the pedals alone: gas while slower than
// a speed that still lets the car stop at the bay's middle, brake while faster, and park.
TEST(Bay, DrivenIntoTheBayOnThePedalsAndParked) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script("gear D\n"), "");
  const float bay_z = game_content().levels[0].bay.position.z;
  Object& car = *game.engine().find_path(car_path(game));
  Input& pedals = game.runtime().input();
  int frames = 0;
  for (; frames < 60 * 20; ++frames) {
    const float left = bay_z - car.position().z;
    const float speed = car_of(game).forward_speed_kmh() / 3.6f;
    if (left < 0.05f && std::abs(speed) < 0.05f) break;
    const float wanted = std::min(4.f, std::sqrt(2.f * 1.5f * std::max(left, 0.f)));
    pedals.set_axis("Vertical", speed < wanted - 0.2f ? 1.f : speed > wanted + 0.2f ? -1.f : 0.f);
    game.frames(1);
  }
  pedals.set_axis("Vertical", 0.f);
  ASSERT_LT(frames, 60 * 20) << "the car never came to rest at the bay";
  game.frames(5);
  EXPECT_NEAR(car.position().z, bay_z, 0.4f);
  EXPECT_TRUE(game.dump()["level"]["park_arrow"].get<bool>());
  ASSERT_EQ(game.script("gear P\nframes 1\n"), "");
  EXPECT_TRUE(game.active(kCompletePanel));
}

}  // namespace
}  // namespace bl::test

// Every showroom car is a real car, built from its entry in cars.json, and waits in the showroom
// with its engine off; the dump's car and level sections show what a running level is doing.
#include "level_fixture.h"

#include "level/game_end.h"
#include "platform/physics/box_collider.h"

namespace bl::test {
namespace {

using nlohmann::json;

TEST(Cars, EveryShowroomCarHasABodySizedAndWeightedFromTheContent) {
  Game game;
  game.boot();
  const GameContent& content = game_content();
  for (int n = 0; n < int(content.cars.size()); ++n) {
    SCOPED_TRACE("car " + std::to_string(n));
    const CarDef& def = content.cars[std::size_t(n)];
    Object* car = game.engine().find_path("Showroom/Car" + std::to_string(n));
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->get<Vantor_CarControllerV3>(), nullptr);
    const RigidBody* body = car->get<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, def.mass);
    Object* counted = car->find_child("PlayerCol");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->tag(), "PlayerCol");
    const BoxCollider* box = counted->get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.x, def.size.x);
    EXPECT_FLOAT_EQ(box->size.z, def.size.z);
    EXPECT_NEAR(box->center.y + box->size.y * 0.5f, def.size.y, 1e-4f) << "the body's top is the car's height";
    EXPECT_TRUE(car->get<Vantor_CarControllerV3>()->neutral) << "held in park";
  }
  EXPECT_EQ(game.engine().find_path("Showroom/Floor")->tag(), "Ignore");
  EXPECT_EQ(game.engine().find_path("Levels/Level0/Ground")->tag(), "Ignore");
}

// Whatever the car can hit in a level reports the crash; only the ground and what is tagged
// "Ignore" (kerbs) do not.
TEST(Cars, EveryObstacleOfEveryLevelCarriesACrashDetector) {
  Game game;
  game.boot();
  int detectors = 0;
  for (int k = 0; k < int(game_content().levels.size()); ++k) {
    const Object* level = game.engine().find_path("Levels/Level" + std::to_string(k));
    ASSERT_NE(level, nullptr);
    for (const Object* o : level->children()) {
      if (o->name() == "Bay") continue;
      SCOPED_TRACE(o->path());
      if (o->name() == "Surroundings") {
        // The town round the lot is only to look at: nothing in it can be hit.
        for (const Object* part : o->children()) EXPECT_EQ(part->get<BoxCollider>(), nullptr) << part->name();
        continue;
      }
      EXPECT_NE(o->get<BoxCollider>(), nullptr) << "solid";
      if (o->tag() == "Ignore") {
        EXPECT_EQ(o->get<GameEnd>(), nullptr);
        continue;
      }
      const GameEnd* crash = o->get<GameEnd>();
      ASSERT_NE(crash, nullptr);
      EXPECT_EQ(crash->LevelFailedPanel, game.engine().find_path(kCrashPanel));
      ++detectors;
    }
  }
  EXPECT_GT(detectors, 27 * 4) << "at least the walls of every lot";
}

// The car on show stands still with its engine off, whatever is pressed, and the dump shows it.
TEST(Cars, ShowroomCarStandsStillEngineOff) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Play\ninput Vertical 1\nseconds 2\n"), "");
  const json d = game.dump();
  EXPECT_TRUE(d["level"].is_null()) << "no level in the menus";
  const json& car = d["car"];
  ASSERT_FALSE(car.is_null());
  EXPECT_EQ(car["object"], "Showroom/Car0");
  EXPECT_FALSE(car["engine_running"].get<bool>());
  EXPECT_EQ(car["gear_letter"], "P");
  EXPECT_LT(car["speed_kmh"].get<double>(), 0.01);
  const Object* showroom = game.engine().find_path("Showroom");
  const Vec3 at = game.engine().find_path("Showroom/Car0")->position() - showroom->position();
  EXPECT_LT(std::abs(at.x) + std::abs(at.z), 1e-3f);
  EXPECT_NEAR(at.y, 0.f, 0.05f) << "on its wheels on the floor";
}

TEST(Cars, LevelSectionWhileALevelRuns) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 4, true), "");
  const json level = game.dump()["level"];
  ASSERT_FALSE(level.is_null());
  EXPECT_EQ(level["index"], 4);
  EXPECT_EQ(level["mode"], "Impossible");
  EXPECT_EQ(level["clock"]["kind"], "countdown");
  EXPECT_EQ(level["clock"]["text"], "01:10") << "level 4's 70 s, counting from the first frame";
  EXPECT_EQ(level["panels"], json({{"complete", false}, {"crash", false}, {"pause", false}, {"time_out", false}}));
  EXPECT_EQ(level["stars"], 0);
  EXPECT_EQ(level["time_scale"], 1.0);
}

// The class tab underlined is the class of the car on show, for every car: after a tap on a tab
// the arrows walk on into cars of other classes (Super, then ">" shows a Hatch).
TEST(Cars, TheUnderlinedClassTabIsTheClassOfTheCarOnShow) {
  Game game;
  game.boot();
  const std::string tabs = "Canvas/GaragePanel/ClassTabs/ClassTab";
  const auto lit_tab = [&]() {
    std::string lit;
    for (int k = 0; k < kClassTabs; ++k)
      if (game.active(tabs + std::to_string(k) + "/ClassMarker")) lit += game.text(tabs + std::to_string(k) + "/Label");
    return lit;
  };
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nframes 1\npress " + tabs + "4\nframes 1\n"), "");
  const GameContent& content = game_content();
  for (int step = 0; step <= int(content.cars.size()); ++step) {
    const int n = game.menu().i;
    SCOPED_TRACE("car " + std::to_string(n));
    EXPECT_EQ(lit_tab(), content.car_classes[std::size_t(content.cars[std::size_t(n)].car_class)]);
    EXPECT_EQ(lit_tab(), game.text("Canvas/GaragePanel/CarInfo/CarClass"));
    ASSERT_EQ(game.script("press Canvas/GaragePanel/NextBtn\nframes 1\n"), "");
  }
}

}  // namespace
}  // namespace bl::test

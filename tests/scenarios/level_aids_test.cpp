// What the player hears and reaches for in a level, on the real main scene: the engine note once
// the intro starts the engine, a chime per star and the coin ticks when parked, the crash sting,
// the countdown's beeps and the time-out sting; the view button's cycle and its saved choice, the
// end-of-level view taking over from any view; the sensors against the level's own walls.
#include "level/level_views.h"
#include "level/parking_sensors.h"
#include "level_fixture.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/ui/hit_test.h"
#include "sound/level_sound.h"

namespace bl::test {
namespace {

int played(Game& game, Cue cue) { return game.runtime().audio().cues_played(cue); }

// Level 0's far wall stands across the lot at z 32: 6 m of full throttle into it.
const std::string kIntoTheFarWall = "gear D\nplace Showroom/Car0 0 0 26 0\nframes 1\ninput Vertical 1\nseconds 4\ninput Vertical 0\n";

TEST(LevelSoundScenario, TheEngineStartsWithTheIntroAndParkingChimesOncePerStar) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0), "");
  EXPECT_EQ(played(game, Cue::Starter), 0);
  ASSERT_EQ(game.script("seconds 2.2\n"), "");
  EXPECT_EQ(played(game, Cue::Starter), 1);
  EXPECT_GT(game.runtime().audio().loop(Loop::Engine).gain, 0.f);

  ASSERT_EQ(game.script("gear D\nframes 2\n" + place_in_bay(game, 0, 0.f, 0.f) + "frames 2\ngear P\nseconds 2\n"), "");
  ASSERT_TRUE(game.active(kCompletePanel + "/Stars/Star2"));
  EXPECT_EQ(played(game, Cue::Chime), 3);
  EXPECT_GT(played(game, Cue::CoinTick), 0);
  EXPECT_GE(played(game, Cue::GearClick), 2);
  EXPECT_EQ(played(game, Cue::CrashSting), 0);
}

TEST(LevelSoundScenario, ACrashStingsOnceAndTheLastTenSecondsBeepBeforeTheTimeOut) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script(kIntoTheFarWall), "");
  ASSERT_TRUE(game.active(kCrashPanel));
  EXPECT_EQ(played(game, Cue::CrashSting), 1);
  EXPECT_GE(played(game, Cue::Thud), 1);

  Game countdown;
  countdown.boot();
  ASSERT_EQ(launch_level(countdown, 0, true), "");
  const int stage = countdown.menu().StageTime[0];
  countdown.seconds(float(stage) + 1.f);
  ASSERT_TRUE(countdown.active(kTimeOutPanel));
  EXPECT_EQ(played(countdown, Cue::Beep), LevelSound::kCountdownBeeps);
  EXPECT_EQ(played(countdown, Cue::TimeoutSting), 1);
}

// The sensors beep while the car is driven up to a wall; once the level has ended against it
// (crashed into it, or out of time beside it) the panel over the lot is quiet.
TEST(LevelSoundScenario, TheSensorsFallSilentOnceTheLevelHasEnded) {
  struct Case {
    const char* how;
    bool impossible;
    std::string drive;  // leaves the car against level 0's far wall and the level over
    std::string panel;
  };
  const Case cases[] = {
      {"crashed", false, kIntoTheFarWall, kCrashPanel},
      {"out of time", true, "place Showroom/Car0 0 0 29.5 0\nframes 2\nseconds 3\n", kTimeOutPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0, c.impossible), "");
    ASSERT_EQ(game.script(c.drive), "");
    EXPECT_GT(played(game, Cue::SensorBeep), 0);
    if (c.impossible) game.seconds(float(game.menu().StageTime[0]));
    ASSERT_TRUE(game.active(c.panel));
    ASSERT_TRUE(ParkingSensors::measure(*Vantor_CarControllerV3::active_player(), true).has_value());
    const int beeps = played(game, Cue::SensorBeep);
    game.seconds(3.f);
    EXPECT_EQ(played(game, Cue::SensorBeep), beeps);
  }
}

TEST(LevelViewsScenario, TheViewCyclesIsKeptAndGivesWayToTheEndOfLevelView) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  CameraController* camera = CameraController::instance;
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->Target, game.engine().find_with_tag("PlayerCam"));
  EXPECT_EQ(game.text("Canvas/Hud/CameraOrbitCanvas/ViewBtn/Label"), "View: follow");

  struct Step {
    const char* anchor;  // null: the follow view's anchor, the object tagged "PlayerCam"
    const char* label;
    bool car_in_view;  // from the bumper the car itself is behind the view
    int stored;
  };
  // The third press wraps round to the follow view, and what is kept is that view, not a fourth.
  for (const Step& step : {Step{"LevelViews/OverheadView", "View: above", true, 1},
                           Step{"LevelViews/BumperView", "View: bumper", false, 2},
                           Step{nullptr, "View: follow", true, 0},
                           Step{"LevelViews/OverheadView", "View: above", true, 1}}) {
    SCOPED_TRACE(step.label);
    ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/ViewBtn\nseconds 2\n"), "");
    EXPECT_EQ(camera->Target,
              step.anchor ? game.engine().find_path(step.anchor) : game.engine().find_with_tag("PlayerCam"));
    EXPECT_EQ(game.text("Canvas/Hud/CameraOrbitCanvas/ViewBtn/Label"), step.label);
    EXPECT_EQ(game.dump()["camera"]["car"]["in_view"].get<bool>(), step.car_in_view);
    EXPECT_EQ(game.prefs().get_int("CameraView"), step.stored);
  }

  // The choice is kept for the next level, and a crash's end-of-level view takes over from it.
  game.prefs().set_int("CameraView", 1);
  game.reload();
  ASSERT_EQ(launch_and_start(game, 0), "");
  camera = CameraController::instance;
  ASSERT_EQ(game.script("frames 2\n"), "");
  EXPECT_EQ(camera->Target, game.engine().find_path("LevelViews/OverheadView"));
  ASSERT_EQ(game.script(kIntoTheFarWall), "");
  ASSERT_TRUE(game.active(kCrashPanel));
  EXPECT_EQ(camera->Target, camera->LoseTransform);
  // The crash panel covers the view button; the view changed from elsewhere (the C key) still
  // leaves the end-of-level view in charge.
  EXPECT_NE(game.script("press Canvas/Hud/CameraOrbitCanvas/ViewBtn\n").find("is covered by 'Canvas/LevelFailedPanel"),
            std::string::npos);
  ASSERT_EQ(game.script("call LevelViews.NextView\nframes 3\n"), "");
  EXPECT_EQ(camera->Target, camera->LoseTransform);

  game.prefs().set_int("CameraView", 77);  // tampered: the follow view
  game.reload();
  ASSERT_EQ(launch_and_start(game, 0), "");
  EXPECT_EQ(CameraController::instance->Target, game.engine().find_with_tag("PlayerCam"));
}

// The dump's sensor gaps are what the bars show: metres from the bumper that faces level 0's far
// wall (z 32), null for the bumper with nothing in range and for both out in the open lot.
TEST(LevelSensorsScenario, TheDumpGivesEachBumpersGapOrNullBeyondRange) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  struct Case {
    const char* where;
    const char* place;  // z and yaw of the car
    bool front_reads, rear_reads;
  };
  for (const Case& c : {Case{"nose to the wall", "29.5 0", true, false}, Case{"tail to the wall", "29.5 180", false, true},
                        Case{"open lot", "10 0", false, false}}) {
    ASSERT_EQ(game.script(std::string("place Showroom/Car0 0 0 ") + c.place + "\nframes 2\n"), "");
    const nlohmann::json sensors = game.dump()["level"]["sensors"];
    const ParkingSensors* live = game.engine().find_component<ParkingSensors>();
    ASSERT_NE(live, nullptr);
    for (const auto& [key, reads, gap] : {std::tuple{"front", c.front_reads, live->front()},
                                         std::tuple{"rear", c.rear_reads, live->rear()}}) {
      ASSERT_EQ(!sensors[key].is_null(), reads) << c.where << " " << key << ": " << sensors.dump();
      if (!reads) continue;
      EXPECT_GT(sensors[key].get<double>(), 0.0) << c.where;
      EXPECT_LT(sensors[key].get<double>(), ParkingSensors::kRange) << c.where;
      EXPECT_NEAR(sensors[key].get<double>(), *gap, 0.001) << c.where << " " << key;
    }
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The bay as the main camera shows it: the screen box round its four corners.
ScreenRect bay_on_screen(Game& game) {
  const Object& placing = *game.engine().find_with_tag("Placing");
  const Camera& camera = *Camera::main(game.engine());
  const Vec3 half_x = placing.right() * (placing.local_scale().x * 0.5f);
  const Vec3 half_z = placing.forward() * (placing.local_scale().z * 0.5f);
  ScreenRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const float sx : {-1.f, 1.f})
    for (const float sz : {-1.f, 1.f}) {
      const Vec3 s = camera.world_to_screen(placing.position() + half_x * sx + half_z * sz);
      box.min = glm::min(box.min, glm::vec2(s.x, s.y));
      box.max = glm::max(box.max, glm::vec2(s.x, s.y));
    }
  return box;
}

// The "Shift to D" hint shows at the start of a level, while the bay lies ahead near the horizon:
// in the view from the bumper it stands clear of the bay in every level.
TEST(ShiftHintScenario, FromTheBumperTheHintLeavesTheBayInView) {
  for (int level = 0; level < int(game_content().levels.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Game game;
    game.prefs().set_int("CameraView", 2);
    game.boot();
    ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                          "pref-int SelectedCar " + std::to_string(3 * (level / 10)) +
                          "\nframes 1\ncall CanvasManager.SetLevel " + std::to_string(level) + "\nseconds 3.5\n"),
              "");
    const Object* hint = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/BumperShiftHint");
    ASSERT_TRUE(hint && hint->active_in_hierarchy());
    EXPECT_FALSE(game.active("Canvas/Hud/VantorCanvas/Driving/ShiftHint")) << "one hint at a time";
    const ScreenRect h = *screen_rect(*hint), b = bay_on_screen(game);
    const bool meet = h.min.x < b.max.x && b.min.x < h.max.x && h.min.y < b.max.y && b.min.y < h.max.y;
    EXPECT_FALSE(meet) << "the bay at (" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y
                       << ") under the hint at (" << h.min.x << ", " << h.min.y << ")-(" << h.max.x << ", " << h.max.y << ")";
  }
}

}  // namespace
}  // namespace bl::test

// CameraController: the level camera's start point, 2 s intro, follow glide, settled rate and
// end-of-level view.
#include "level/camera_controller.h"

#include <string>

#include "cameras/camera_world.h"
#include "garage/mouse_orbit.h"
#include "level/rota.h"
#include "platform/render/camera.h"

namespace bl::test {
namespace {

// Drives a level camera through a launch in a headless scene and checks its pose, flags and follow
// rate after exact frame counts. A test calls build_level, then usually launch, which saves the
// keys before the controller starts and reads them, then finish_intro to reach the release. Frames
// last 0.02 s, so the 2 s intro is 100 frames and the 5 s wait for the settled rate is 250. Once
// released, the camera closes a fixed share of the gap to Target per frame, so many checks compare
// the distance before and after a single frame.
constexpr int kStartPoints = 5;
// Height 50 is far from the start points, which stand at world height 2, so a camera that stayed
// put cannot be mistaken for one that was placed.
const Vec3 kScenePose{0.f, 50.f, 0.f};

class CameraControllerTest : public CameraWorld {
 protected:
  // The main scene as far as the level camera sees it, with the controller switched off as the
  // scene builds it. Start points hang under a moved and turned parent, so only world poses
  // match the expectations.
  void build_level(float smooth_time = 2.f, bool with_anchor = true) {
    build([&] {
      Object& points = make("StartPoints", {10.f, 0.f, 10.f});
      points.set_rotation(angle_axis(90.f, kUp));
      Object& cam_obj = make("Camera", kScenePose);
      cam_obj.set_tag("Cam");
      cam_obj.add<Camera>().set_enabled(false);
      cc = &cam_obj.add<CameraController>();
      cc->set_enabled(false);
      cc->smoothTime = smooth_time;
      for (int k = 0; k < kStartPoints; ++k) {
        Object& p = make(("Start" + std::to_string(k)).c_str(), {0.f, 2.f, float(k)}, &points);
        // Each point gets its own heading on top of the parent's 90 degrees: entry 3 faces 90 + 30
        // = 120 degrees, so a wrong entry shows in the rotation as well.
        p.set_local_rotation(angle_axis(10.f * float(k), kUp));
        cc->StartPos.push_back(&p);
      }
      Object& car = make("Car", {100.f, 0.f, 0.f});
      car.set_tag("Player");
      if (with_anchor) {
        anchor = &make("Anchor", {0.f, 3.f, -8.f}, &car);
        anchor->set_tag("PlayerCam");
        // Turned away from the car's heading, so that taking over the target's rotation is visible
        // and not just its position.
        anchor->set_local_rotation(angle_axis(-30.f, kUp));
        anchor_orbit = &anchor->add<Mouse_Orbit>();
        anchor_orbit->target = &car;
        anchor_orbit->set_enabled(false);
      }
      // The view starts 30 units along +z from this centre, at angle 0 as atan2(x, z) measures it,
      // so its later angle is the arc it has travelled.
      Object& centre = make("LoseCentre", {0.f, 0.f, -60.f});
      lose = &make("LoseView", {0.f, 20.f, -30.f});
      lose_rota = &lose->add<Rota>();
      lose_rota->target = &centre;
      // Stays off until a test switches it on next to its SetTarget call; until then the view
      // stands still.
      lose_rota->set_enabled(false);
      cc->LoseTransform = lose;
    });
  }

  // The level launch: the key is written first, then the component is switched on; its start
  // runs at the beginning of the next frame.
  void launch(int mode = 0, int level = 0, int imp_level = 0) {
    store->set_int("Mod", mode);
    store->set_int("Levels", level);
    store->set_int("ImpLevels", imp_level);
    cc->set_enabled(true);
    frames(1);
  }

  // From launch through the intro: 99 more frames stand still, the 100th (2 s) ends it.
  void finish_intro() {
    // The launch frame is not part of the count: 99 x 0.02 = 1.98 s is still short of the 2 s.
    frames(99);
    ASSERT_FALSE(cc->LetsGo);
    frames(1);
    ASSERT_TRUE(cc->LetsGo);
  }

  Vec3 cam_position() const { return cc->object().position(); }
  // The length alone is enough for the glide checks: with a target at rest, a frame scales the
  // whole gap by one factor.
  float distance_to(const Object& o) const { return glm::length(o.position() - cam_position()); }

  // Filled by build_level, so null before it; the anchor and its orbit stay null when it is called
  // without an anchor.
  CameraController* cc = nullptr;
  Object* anchor = nullptr;
  Mouse_Orbit* anchor_orbit = nullptr;
  Object* lose = nullptr;
  Rota* lose_rota = nullptr;
};

TEST_F(CameraControllerTest, StaysIdleUntilTheLaunchSwitchesItOn) {
  build_level();
  // 200 frames are 4 s, twice the intro, so a clock running in the switched-off controller would
  // show.
  frames(200);
  EXPECT_EQ(CameraController::instance, nullptr);
  expect_vec_near(cam_position(), kScenePose);
  EXPECT_FALSE(cc->LetsGo);
  EXPECT_EQ(cc->Target, nullptr);
}

TEST_F(CameraControllerTest, TheIntroHoldsTheCameraForTwoSecondsThenReleasesTheCarAndTheClock) {
  build_level();
  launch(0, 2);
  EXPECT_EQ(CameraController::instance, cc);
  EXPECT_EQ(cc->Target, anchor);
  const Vec3 start = cc->StartPos[2]->position();
  for (int i = 0; i < 99; ++i) {
    frames(1);
    ASSERT_FALSE(cc->LetsGo) << "frame " << i;
    ASSERT_FALSE(cc->EngineStart) << "frame " << i;
    expect_vec_near(cam_position(), start);
  }
  frames(1);
  EXPECT_TRUE(cc->LetsGo);
  EXPECT_TRUE(cc->EngineStart);
  expect_vec_near(cam_position(), start);  // the glide starts with the next frame
  // Taken after the releasing frame, which does not move the camera. The car is at rest, so the
  // next frame leaves 1 - 2 x 0.02 = 0.96 of this gap.
  const float before = distance_to(*anchor);
  frames(1);
  EXPECT_NEAR(distance_to(*anchor), before * 0.96f, 1e-3f) << "smoothTime 2 at 50 fps: 4 % of the way";
}

// Mode 0 takes the entry from levels and mode 1 from imp_levels. Rows with these modes give the
// two keys different values, so reading the wrong key lands on another pose and fails.
struct StartPointCase {
  const char* name;
  int mode, levels, imp_levels;
  int entry;  // -1: the scene pose
};

class CameraStartPointTest : public CameraControllerTest, public ::testing::WithParamInterface<StartPointCase> {};

TEST_P(CameraStartPointTest, TheSavedModeAndLevelChooseTheStartPoint) {
  const StartPointCase& p = GetParam();
  build_level();
  launch(p.mode, p.levels, p.imp_levels);
  if (p.entry >= 0) {
    expect_vec_near(cam_position(), cc->StartPos[std::size_t(p.entry)]->position());
    EXPECT_LT(rotation_gap(cc->object().rotation(), cc->StartPos[std::size_t(p.entry)]->rotation()), 1e-3f);
  } else {
    expect_vec_near(cam_position(), kScenePose);
    // The camera object is built without a turn, so keeping the scene pose means the identity
    // rotation.
    EXPECT_LT(rotation_gap(cc->object().rotation(), Quat(1.f, 0.f, 0.f, 0.f)), 1e-3f);
  }
  // Wherever it stood, the intro runs and the camera then follows as usual.
  finish_intro();
  const float before = distance_to(*anchor);
  frames(1);
  EXPECT_LT(distance_to(*anchor), before);
}

// Entry 4 is the last valid index and 5 the first past the table, so the rows cover both sides of
// the upper bound as well as negative values. The names become test name suffixes and must stay
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Saved, CameraStartPointTest,
    ::testing::Values(StartPointCase{"NormalLevel2", 0, 2, 4, 2},
                      StartPointCase{"ImpossibleLevel3UsesEntry3", 1, 1, 3, 3},
                      StartPointCase{"NormalLevel0", 0, 0, 4, 0},
                      StartPointCase{"LastEntry", 0, kStartPoints - 1, 0, kStartPoints - 1},
                      StartPointCase{"Mode2KeepsTheScenePose", 2, 1, 1, -1},
                      StartPointCase{"NegativeModeKeepsTheScenePose", -1, 1, 1, -1},
                      StartPointCase{"LevelPastTheTableKeepsTheScenePose", 0, kStartPoints, 0, -1},
                      StartPointCase{"NegativeLevelKeepsTheScenePose", 1, 0, -3, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraControllerTest, AModeAndLevelNeverSavedReadAsNormalLevel0) {
  build_level();
  // Switched on directly instead of through launch, which would write the keys; the fixture's
  // fresh in-memory store holds none.
  cc->set_enabled(true);
  frames(1);
  expect_vec_near(cam_position(), cc->StartPos[0]->position());
}

TEST_F(CameraControllerTest, ALevelWithoutAStartPointIsLoggedOnce) {
  build_level();
  launch(0, 40);
  // Looks at the last log line after the launch frame; 40 is far past the five entries.
  EXPECT_NE(std::string(log_last_line()).find("no start point for level 40"), std::string::npos);
}

TEST_F(CameraControllerTest, TheFollowRateSettlesAtFiveFiveSecondsAfterFollowingStarts) {
  build_level(2.f);
  launch();
  finish_intro();
  frames(1);  // the first following frame schedules the switch
  // 249 x 0.02 = 4.98 s after scheduling, one frame short of the switch.
  frames(249);
  EXPECT_EQ(cc->smoothTime, 2.f);
  EXPECT_FALSE(anchor_orbit->enabled());
  frames(1);
  EXPECT_EQ(cc->smoothTime, CameraController::kSettledFollowRate);
  frames(1);
  EXPECT_TRUE(anchor_orbit->enabled()) << "the anchor's orbit goes on once the rate is 5";
  frames(1);  // the orbit starts and swings the anchor to its own place
  // Measured after the orbit has placed the anchor; taken earlier, the anchor's own jump would be
  // mixed into the camera's step.
  const float before = distance_to(*anchor);
  frames(1);
  EXPECT_NEAR(distance_to(*anchor), before * 0.9f, 1e-3f) << "5 x 0.02: a tenth of the way per frame";
}

TEST_F(CameraControllerTest, APauseHoldsTheCameraAndDelaysTheSwitchByItsLength) {
  build_level(2.f);
  launch();
  finish_intro();
  frames(1);
  // 100 frames before the pause and 149 after it make 249, so the next frame is the 250th that
  // counts.
  frames(100);
  engine.set_time_scale(0.f);
  const Vec3 held = cam_position();
  frames(60);
  expect_vec_near(cam_position(), held);
  EXPECT_EQ(cc->smoothTime, 2.f);
  engine.set_time_scale(1.f);
  frames(149);
  EXPECT_EQ(cc->smoothTime, 2.f) << "the 60 paused frames do not count";
  frames(1);
  EXPECT_EQ(cc->smoothTime, 5.f);
}

TEST_F(CameraControllerTest, APauseDuringTheIntroDelaysItToo) {
  build_level();
  launch();
  frames(50);
  engine.set_time_scale(0.f);
  // Ten seconds of frames at time scale 0 add nothing; 50 before and 49 after leave the intro one
  // frame short.
  frames(500);
  EXPECT_FALSE(cc->LetsGo);
  engine.set_time_scale(1.f);
  frames(49);
  EXPECT_FALSE(cc->LetsGo);
  frames(1);
  EXPECT_TRUE(cc->LetsGo);
}

// Starting at 5 shows that the orbit depends on the rate's value and not on the 5 s switch having
// happened.
TEST_F(CameraControllerTest, ASceneRateOfExactlyFiveSwitchesTheOrbitOnFromTheFirstFollowingFrame) {
  build_level(5.f);
  launch();
  finish_intro();
  EXPECT_FALSE(anchor_orbit->enabled());
  frames(1);
  EXPECT_TRUE(anchor_orbit->enabled());
}

// 60 x 0.02 = 1.2 would overshoot by a fifth of the gap; the share has to be capped at 1 to land
// on the target.
TEST_F(CameraControllerTest, ARateTimesFrameTimeOfOneOrMoreJumpsOntoTheTarget) {
  build_level(60.f);
  launch();
  finish_intro();
  frames(1);
  expect_vec_near(cam_position(), anchor->position(), 1e-3f);
  EXPECT_LT(rotation_gap(cc->object().rotation(), anchor->rotation()), 0.01f);
}

TEST_F(CameraControllerTest, SetTargetDuringTheIntroSwitchesAtOnceButMovesOnlyAfterIt) {
  build_level(2.f);
  launch(0, 1);
  frames(30);
  cc->SetTarget();  // a crash in the intro
  lose_rota->set_enabled(true);
  EXPECT_EQ(cc->Target, lose);
  const Vec3 start = cc->StartPos[1]->position();
  // 30 + 69 = 99 frames, so the new target has not shortened or restarted the intro.
  frames(69);
  expect_vec_near(cam_position(), start);
  EXPECT_FALSE(cc->LetsGo);
  frames(1);
  const float before = distance_to(*lose);
  frames(1);
  // The tolerance is wide because the view moves too: 0.2 degrees a frame at radius 30 is about
  // 0.1 units.
  EXPECT_NEAR(distance_to(*lose), before * 0.96f, 0.05f) << "gliding toward the end-of-level view";
  EXPECT_EQ(cc->smoothTime, 2.f) << "SetTarget leaves the rate alone";
}

TEST_F(CameraControllerTest, TheEndOfLevelViewCirclesAndTheCameraCirclesWithIt) {
  build_level(5.f);
  launch();
  finish_intro();
  frames(5);
  ASSERT_TRUE(anchor_orbit->enabled());
  cc->SetTarget();
  lose_rota->set_enabled(true);
  frames(500);  // 10 s: 100 degrees around the centre
  const Vec3 centre{0.f, 0.f, -60.f};
  const Vec3 arm = lose->position() - centre;
  EXPECT_NEAR(glm::degrees(std::atan2(arm.x, arm.z)), 100.f, 0.1f) << "clockwise from above";
  // Moving about 0.105 a frame while the camera closes a tenth of the gap, the view keeps a steady
  // lead of about 0.105 / 0.1, roughly 1 unit.
  EXPECT_LT(distance_to(*lose), 2.f) << "the camera keeps up with the circling view";
  EXPECT_GT(distance_to(*anchor), 10.f) << "and no longer follows the anchor";
  EXPECT_TRUE(anchor_orbit->enabled()) << "whose orbit stays on";
}

TEST_F(CameraControllerTest, WithoutAFollowAnchorTheIntroStillRunsAndTheCameraHolds) {
  build_level(2.f, /*with_anchor=*/false);
  launch(0, 3);
  finish_intro();
  frames(10);
  EXPECT_TRUE(cc->EngineStart);
  expect_vec_near(cam_position(), cc->StartPos[3]->position());
}

TEST_F(CameraControllerTest, InstanceIsClearedWhenItsCameraIsDestroyed) {
  build_level();
  launch();
  ASSERT_EQ(CameraController::instance, cc);
  // From here on cc must not be dereferenced, only compared. The static instance outlives the
  // engine, so a pointer left in it would dangle into later tests.
  engine.destroy(cc->object());
  frames(1);
  EXPECT_EQ(CameraController::instance, nullptr);
}

}  // namespace
}  // namespace bl::test

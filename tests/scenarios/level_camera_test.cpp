// The level camera in the real main scene: once it has settled, dragging swings it around the car
// without losing it or going under the lot, and the moment the orbit takes over is not seen.
#include "game_fixture.h"

#include <algorithm>

#include "garage/mouse_orbit.h"
#include "level/view_line.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace bl::test {
namespace {

// Into Normal level 0 and on until the camera has followed for `after_launch` seconds.
void launch_level_zero(Game& game, float after_launch) {
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\nframes 1\npress " +
                        level_button(kNormalPage, 0) + "\n"),
            "");
  ASSERT_TRUE(game.active("Levels/Level0"));
  game.seconds(after_launch);
}

// Where the middle of the car's body lies on screen as the main camera sees it, and the camera's
// height.
struct View {
  Vec3 screen{0.f};  // pixels, and depth along the camera's forward
  float camera_height = 0.f;
  bool car_on_screen = false;
};
View view_of(Game& game) {
  View v;
  const Camera* camera = Camera::main(game.engine());
  const Object* car = game.engine().find_with_tag("PlayerCol");
  if (!camera || !car) return v;
  v.screen = camera->world_to_screen(car_body_centre(*car));
  v.camera_height = camera->object().position().y;
  const AppServices& app = game.engine().app();
  v.car_on_screen = v.screen.z > camera->near_clip_plane && v.screen.x >= 0.f && v.screen.y >= 0.f &&
                    v.screen.x <= float(app.screen_width()) && v.screen.y <= float(app.screen_height());
  return v;
}

// A full turn of yaw, then up to the highest pitch and down to the lowest, dragging as fast as a
// finger does: every frame the car's centre is on screen and the camera above the lot.
TEST(LevelCamera, OrbitingAFullTurnAndBothPitchLimitsKeepsTheCarInViewAndTheCameraAboveTheLot) {
  Game game;
  launch_level_zero(game, 8.f);
  const float ground = game.engine().find_with_tag("Player")->position().y;
  ASSERT_TRUE(view_of(game).car_on_screen) << "settled behind the car";

  struct Drag {
    const char* what;
    const char* axis;
    float value;
    int frames;
  };
  // Yaw turns 250 x 0.02 = 5 degrees a frame at a reading of 1, pitch 120 x 0.02 = 2.4.
  const Drag drags[] = {
      {"a full turn to the right", "Mouse X", 1.f, 72},
      {"up past the highest pitch", "Mouse Y", -1.f, 40},
      {"half a turn at the top", "Mouse X", -1.f, 36},
      {"down past the lowest pitch", "Mouse Y", 1.f, 50},
      {"a full turn at the bottom", "Mouse X", 1.f, 72},
  };
  Input& input = game.runtime().input();
  float lowest = 1e9f;
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.what);
    input.set_axis(d.axis, d.value);
    for (int k = 0; k < d.frames + 60; ++k) {  // the drag, then a second to let the camera settle
      if (k == d.frames) input.set_axis(d.axis, 0.f);
      game.frames(1);
      const View v = view_of(game);
      ASSERT_TRUE(v.car_on_screen) << "frame " << k << ": the car's centre at (" << v.screen.x << ", " << v.screen.y
                                   << ") depth " << v.screen.z;
      ASSERT_GT(v.camera_height, ground + 0.3f) << "frame " << k;
      lowest = std::min(lowest, v.camera_height);
    }
  }
  EXPECT_LT(lowest, ground + 1.5f) << "the lowest pitch was reached";

  // The dump says the same.
  ASSERT_EQ(game.script("dump\n"), "");
  const nlohmann::json d = nlohmann::json::parse(game.last_output());
  const nlohmann::json& cam = d["camera"];
  EXPECT_EQ(cam["object"], "Camera");
  EXPECT_EQ(cam["car"]["in_view"], true);
  const View v = view_of(game);
  EXPECT_NEAR(cam["car"]["screen"][0].get<double>(), v.screen.x, 0.01);
  EXPECT_NEAR(cam["car"]["screen"][1].get<double>(), v.screen.y, 0.01);
  EXPECT_NEAR(cam["position"][1].get<double>(), v.camera_height, 0.01);
}

// The wheel turned as far as it goes either way: the view comes in no nearer than 4 m and goes
// out no farther than 20 m, the car on screen and in front of the camera all the while (before,
// the wheel could take the camera through the car and out the far side).
TEST(LevelCamera, TheWheelZoomsWithinARangeThatKeepsTheCarInView) {
  Game game;
  launch_level_zero(game, 8.f);
  Input& input = game.runtime().input();
  const Object& car = *game.engine().find_with_tag("Player");
  const Object& anchor = *game.engine().find_with_tag("PlayerCam");
  const Mouse_Orbit& orbit = *anchor.get<Mouse_Orbit>();
  struct Zoom {
    const char* what;
    float notch;
    float distance;
  };
  for (const Zoom& z : {Zoom{"all the way in", -1.f, 4.f}, Zoom{"all the way out", 1.f, 20.f}}) {
    SCOPED_TRACE(z.what);
    // 20 m out from the start would reach past the lot's rear wall, and the view would come in
    // short of it: the car first goes 10 m up the lot.
    if (z.notch > 0.f) {
      ASSERT_EQ(game.script("place Showroom/Car0 0 0 10 0\nframes 1\n"), "");
    }
    for (int k = 0; k < 120; ++k) {  // a notch a frame for 30 frames, then the camera settles
      if (k < 30) input.add_scroll(z.notch);
      game.frames(1);
      ASSERT_TRUE(view_of(game).car_on_screen) << "frame " << k;
    }
    EXPECT_EQ(orbit.distance, z.distance);
    EXPECT_NEAR(glm::length(anchor.position() - car.position()), z.distance, 0.05f);
  }
}

// Five seconds after the intro the orbit takes the anchor over: it starts where the anchor
// already is, so neither the anchor nor the camera hops.
TEST(LevelCamera, TheOrbitTakesOverWithoutAHop) {
  Game game;
  launch_level_zero(game, 6.5f);
  const Object& anchor = *game.engine().find_with_tag("PlayerCam");
  const Object& camera = *game.engine().find_with_tag("Cam");
  Vec3 anchor_at = anchor.position(), camera_at = camera.position();
  float anchor_step = 0.f, camera_step = 0.f;
  for (int k = 0; k < 60; ++k) {  // 6.5 s to 7.5 s: the switch comes at 7 s
    game.frames(1);
    anchor_step = std::max(anchor_step, glm::length(anchor.position() - anchor_at));
    camera_step = std::max(camera_step, glm::length(camera.position() - camera_at));
    anchor_at = anchor.position();
    camera_at = camera.position();
  }
  EXPECT_TRUE(game.engine().find_with_tag("PlayerCam")->get<Mouse_Orbit>()->enabled()) << "the orbit took over";
  EXPECT_LT(anchor_step, 0.005f);
  EXPECT_LT(camera_step, 0.005f);
}

// The dump's camera section names the camera the player looks through: the showroom's in the
// menus, the level camera once a level runs, and where the car on show or in play appears.
TEST(LevelCamera, TheDumpsCameraSectionFollowsTheMainCamera) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("dump\n"), "");
  nlohmann::json cam = nlohmann::json::parse(game.last_output())["camera"];
  EXPECT_EQ(cam["object"], "CanvasCam");
  EXPECT_EQ(cam["car"]["object"], "Showroom/Car0/PlayerCol");
  EXPECT_EQ(cam["car"]["in_view"], true);
  const Camera& showroom = *Camera::main(game.engine());
  EXPECT_NEAR(cam["forward"][2].get<double>(), showroom.object().forward().z, 1e-3);

  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\nframes 1\npress " +
                        level_button(kNormalPage, 0) + "\nframes 1\ndump\n"),
            "");
  cam = nlohmann::json::parse(game.last_output())["camera"];
  EXPECT_EQ(cam["object"], "Camera");
  EXPECT_EQ(cam["car"]["in_view"], true) << "the level's start point shows the car";
  EXPECT_GT(cam["car"]["depth"].get<double>(), 0.0);
}

}  // namespace
}  // namespace bl::test

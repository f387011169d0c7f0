// The level's views keep the car in sight: the intro, the follow view and the view from above in
// every level show it from inside the lot, with nothing in between and no part of the HUD drawn
// over its middle, and the
// follow view keeps out of walls, coming in and up when one stands behind the car and going back
// out when the way is clear.
#include "level_fixture.h"

#include <algorithm>

#include "garage/mouse_orbit.h"
#include "level/follow_clearance.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl::test {
namespace {

struct Seen {
  bool in_view = false;
  bool occluded = true;
  glm::vec2 screen{0.f};
};

Seen car_as_seen(Game& game) {
  const nlohmann::json car = game.dump()["camera"]["car"];
  Seen s;
  if (car.is_null()) return s;
  s.in_view = car["in_view"].get<bool>();
  s.occluded = car["occluded"].get<bool>();
  s.screen = {car["screen"][0].get<float>(), car["screen"][1].get<float>()};
  return s;
}

// The HUD's drawn parts (labels and images) that lie over a screen point, or within `margin` of it.
void hud_over(const Object& o, glm::vec2 at, float margin, std::string& out) {
  if (!o.active_in_hierarchy()) return;
  if (o.get<Image>() || o.get<Text>())
    if (const auto r = screen_rect(o);
        r && at.x > r->min.x - margin && at.x < r->max.x + margin && at.y > r->min.y - margin && at.y < r->max.y + margin)
      out += (out.empty() ? "" : ", ") + o.path();
  for (const Object* child : o.children()) hud_over(*child, at, margin, out);
}

// A level launched with a car its season admits (the seasons' first cars are 0, 3 and 6).
std::string launch_with_season_car(Game& game, int level) {
  return game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                     "pref-int SelectedCar " + std::to_string(3 * (level / 10)) +
                     "\nframes 1\ncall CanvasManager.SetLevel " + std::to_string(level) + "\nframes 2\n");
}

TEST(CarInSight, EveryLevelShowsTheCarAtTheIntroBehindItAndFromAbove) {
  for (int level = 0; level < int(game_content().levels.size()); ++level) {
    const LevelDef& def = game_content().levels[std::size_t(level)];
    SCOPED_TRACE("level " + std::to_string(level) + " " + def.name);
    Game game;
    game.boot();
    ASSERT_EQ(launch_with_season_car(game, level), "");
    ASSERT_TRUE(game.active("Levels/Level" + std::to_string(level)));
    struct Moment {
      const char* what;
      const char* script;
    };
    for (const Moment& m : {Moment{"the intro", ""}, Moment{"following", "seconds 4.5\n"},
                            Moment{"from above", "press Canvas/Hud/CameraOrbitCanvas/ViewBtn\nseconds 2.5\n"}}) {
      SCOPED_TRACE(m.what);
      ASSERT_EQ(game.script(m.script), "");
      const Seen s = car_as_seen(game);
      EXPECT_TRUE(s.in_view) << "at (" << s.screen.x << ", " << s.screen.y << ")";
      EXPECT_FALSE(s.occluded);
      std::string over;
      hud_over(*game.engine().find_path("Canvas/Hud"), s.screen, 30.f, over);
      EXPECT_EQ(over, "") << "the car's middle at (" << s.screen.x << ", " << s.screen.y << ")";
      if (std::string(m.what) == "from above") continue;  // high over the lot, wherever it stands
      const Vec3 at = game.engine().find_with_tag("Cam")->position();
      EXPECT_LT(std::abs(at.x - def.lot_center.x), def.lot_size.x * 0.5f) << "the camera stands inside the lot";
      EXPECT_LT(std::abs(at.z - def.lot_center.z), def.lot_size.y * 0.5f) << "the camera stands inside the lot";
    }
  }
}

// Reversing hard toward the wall behind the start of the kerbside level: all the way to the
// crash, the camera stays on the lot's side of the wall (before, it stood outside the lot and the
// wall filled the lower half of the screen), and nothing comes between it and the car.
TEST(CarInSight, ReversingTowardTheRearWallKeepsTheCameraInsideTheLot) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 9), "");
  ASSERT_EQ(game.script("seconds 3\ngear R\ninput Vertical 1\n"), "");  // settled behind the car first
  const LevelDef& def = game_content().levels[9];
  const float inner_face = def.lot_center.x - def.lot_size.x * 0.5f;  // the rear wall stands just outside
  const Object& camera = *game.engine().find_with_tag("Cam");
  float fastest = 0.f;
  for (int k = 0; k < 240 && !game.active(kCrashPanel); ++k) {
    game.frames(1);
    fastest = std::max(fastest, std::abs(car_of(game).speed_kmh()));
    const Seen s = car_as_seen(game);
    ASSERT_TRUE(s.in_view) << "frame " << k;
    ASSERT_FALSE(s.occluded) << "frame " << k;
    ASSERT_GT(camera.position().x, inner_face) << "frame " << k;
  }
  EXPECT_TRUE(game.active(kCrashPanel)) << "it reached the wall";
  EXPECT_GT(fastest, 12.f) << "and went at it at speed";
}

// A wall set down between the settled follow camera and the car: the view comes in (or up) to
// the car's side of it at once, keeps the car unhidden, and once the wall is gone goes back out
// to where the orbit wants it.
TEST(CarInSight, AWallBetweenCameraAndCarBringsTheViewInAndItGoesBackOut) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script("seconds 7\n"), "");  // settled, the orbit on
  Engine& engine = game.engine();
  const Object& car = *engine.find_with_tag("Player");
  const Object& anchor = *engine.find_with_tag("PlayerCam");
  const Object& camera = *engine.find_with_tag("Cam");
  const Mouse_Orbit& orbit = *anchor.get<Mouse_Orbit>();
  ASSERT_NEAR(glm::length(anchor.position() - car.position()), orbit.distance, 0.05f) << "clear to start with";

  // Three metres behind the car, taller than the camera stands, across its whole view.
  Vec3 back = -car.forward();
  back.y = 0.f;
  back = glm::normalize(back);
  Object* wall = nullptr;
  engine.build_scene([&](Engine& e) {
    wall = &e.create("TestWall");
    wall->set_position(car.position() + back * 3.f + Vec3(0.f, 2.f, 0.f));
    wall->set_rotation(car.rotation());
    wall->add<BoxCollider>().size = {12.f, 4.f, 0.3f};
  });
  const auto behind_wall = [&](const Vec3& p) { return glm::dot(p - wall->position(), back) > 0.f; };
  for (int k = 0; k < 60; ++k) {
    game.frames(1);
    ASSERT_FALSE(behind_wall(anchor.position())) << "frame " << k;
    ASSERT_FALSE(behind_wall(camera.position())) << "frame " << k;
    ASSERT_FALSE(car_as_seen(game).occluded) << "frame " << k;
  }
  EXPECT_TRUE(car_as_seen(game).in_view);
  const FollowClearance& clearance = *camera.get<FollowClearance>();
  EXPECT_GT(clearance.lift(), 10.f) << "it went up over the car";

  wall->set_active(false);
  game.seconds(4.f);
  EXPECT_NEAR(glm::length(anchor.position() - car.position()), orbit.distance, 0.05f) << "back out";
  EXPECT_NEAR(clearance.lift(), 0.f, 0.5f);
  EXPECT_FALSE(car_as_seen(game).occluded);
}

// The bumper view with the car's nose a hand's width from the first level's far wall: its eye,
// which stands just ahead of the bumper, stays on the car's side of the wall's face instead of
// looking out through it.
TEST(CarInSight, TheBumperViewDrawsBackFromAWallJustAhead) {
  Game game;
  game.boot();
  game.prefs().set_int("CameraView", 2);  // the bumper view
  ASSERT_EQ(launch_and_start(game, 0), "");
  const Object& car = *game.engine().find_with_tag("Player");
  const BoxCollider& body = *car.get_in_children<BoxCollider>();
  const float nose = body.center.z + body.size.z * 0.5f;
  constexpr float kFace = 32.f;  // the far wall's face
  ASSERT_EQ(game.script("place " + car_path(game) + " 0 0 " + std::to_string(kFace - 0.1f - nose) + " 0\nseconds 1\n"),
            "");
  ASSERT_FALSE(game.active(kCrashPanel));
  const Object& camera = *game.engine().find_with_tag("Cam");
  EXPECT_LT(camera.position().z, kFace);
  EXPECT_FALSE(car_as_seen(game).occluded);
}

}  // namespace
}  // namespace bl::test

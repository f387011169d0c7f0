// A level in the window: the bay marker as the player sees it, and two fingers on the dashboard.
#include "window/window_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

// Into level 1 without drawing: menus by operation, the camera's intro, the lever to D.
void to_level(WindowGame& game) {
  ASSERT_EQ(game.script("seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                        "call CanvasManager.SetLevel 0\nseconds 2.3\ngear D\n"),
            "");
}

// Where the middle of the left edge of the bay's marker (its painted border, clear of a car
// parked in it) shows on screen, origin bottom left.
glm::vec2 marker_front_on_screen(Engine& e) {
  Object* placing = e.find_with_tag("Placing");
  EXPECT_NE(placing, nullptr);
  const Camera* camera = Camera::main(e);
  EXPECT_NE(camera, nullptr);
  if (!placing || !camera) return {};
  const Vec3 front = placing->position() - placing->right() * (placing->local_scale().x * 0.5f - 0.06f) +
                     Vec3(0.f, 0.02f, 0.f);
  const Vec3 s = camera->world_to_screen(front);
  return {s.x, s.y};
}

bool yellow(Pixel p) { return p.r > 150 && p.g > 120 && p.b * 10 < std::min(p.r, p.g) * 6 && std::abs(p.r - p.g) < 80; }
bool green(Pixel p) { return p.g > 120 && p.g > p.r + 60 && p.g > p.b + 60; }

TEST(WindowLevel, TheBayMarkerShowsYellowThenGreenOnceTheCarStandsInTheBay) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  to_level(game);
  game.attach();
  game.frames(1);
  game.grab();
  const glm::vec2 at = marker_front_on_screen(game.engine());
  ASSERT_GT(at.x, 0.f);
  ASSERT_GT(at.y, 0.f);
  const Pixel before = game.pixel_at(at);
  EXPECT_TRUE(yellow(before)) << before.r << "," << before.g << "," << before.b;

  // The car in the middle of the bay; a few frames for the corners to hold it and the colour to ease.
  Object* bay = game.engine().find_with_tag("Placing")->parent();
  const Vec3 p = bay->position();
  ASSERT_EQ(game.script("place Showroom/Car0 " + std::to_string(p.x) + " 0 " + std::to_string(p.z) + " " +
                        std::to_string(euler_from_quat(bay->rotation()).y) + "\nframes 8\n"),
            "");
  game.grab();
  const glm::vec2 at_after = marker_front_on_screen(game.engine());
  const Pixel after = game.pixel_at(at_after);
  EXPECT_TRUE(green(after)) << after.r << "," << after.g << "," << after.b << " at " << at_after.x << "," << at_after.y;
}

TEST(WindowLevel, AFingerOnTheGasWhileAnotherHoldsSteeringMovesAndTurnsTheCar) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  to_level(game);
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->engine_running());
  const Vec3 start = car->object().position();
  const float start_yaw = euler_from_quat(car->object().rotation()).y;

  Object* gas = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Gas");
  Object* right = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Right");
  ASSERT_NE(gas, nullptr);
  ASSERT_NE(right, nullptr);
  game.attach();
  game.frames(1);
  game.finger(1, screen_rect(*right)->centre(), SDL_FINGERDOWN);
  game.finger(2, screen_rect(*gas)->centre(), SDL_FINGERDOWN);
  game.frames(1);
  EXPECT_TRUE(right->get<Vantor_UIDashboardButton>()->held());
  EXPECT_TRUE(gas->get<Vantor_UIDashboardButton>()->held());
  EXPECT_EQ(game.window().pointer().fingers_on_controls(), 2);

  // Both fingers stay down; the drive itself needs no drawing.
  game.window().detach();
  game.frames(90);
  game.attach();
  game.finger(2, screen_rect(*gas)->centre(), SDL_FINGERUP);
  game.frames(1);
  EXPECT_FALSE(gas->get<Vantor_UIDashboardButton>()->held());
  EXPECT_TRUE(right->get<Vantor_UIDashboardButton>()->held());
  game.finger(1, screen_rect(*right)->centre(), SDL_FINGERUP);
  game.frames(1);
  EXPECT_FALSE(right->get<Vantor_UIDashboardButton>()->held());

  const Vec3 moved = car->object().position() - start;
  EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 1.f);
  float turned = euler_from_quat(car->object().rotation()).y - start_yaw;
  turned = std::remainder(turned, 360.f);
  EXPECT_GT(turned, 5.f);  // to the right: yaw grows clockwise seen from above
}

// A tall phone's 9:19.5 and a letterbox-shaped window: the whole HUD stays in the window, the
// pads and the pause button are drawn where the hit test and the pads' own fingers find them, at
// a size a thumb can use (at least 48 pixels a side at these sizes); on the tall one the pads
// keep to the bottom, under the thumbs, and the pause button to the top.
TEST(WindowLevel, TallAndWideWindowsKeepTheDashboardWholeAndUsable) {
  // Opened as large as both, as the offscreen driver draws no more than the window it first made.
  WindowGame game(1600, 1560);
  ASSERT_TRUE(game.opened()) << game.error();
  to_level(game);
  game.attach();
  static const char* const kPads[] = {"Left", "Right", "Gas", "Brake", "Handbrake", "StartEngine"};
  for (glm::ivec2 size : {glm::ivec2(720, 1560), glm::ivec2(1600, 500)}) {
    game.window().set_size(size.x, size.y);
    game.frames(2);
    ASSERT_EQ(game.window().width(), size.x);
    game.grab();
    for (const char* name : kPads) {
      Object* pad = game.engine().find_path(std::string("Canvas/Hud/VantorCanvas/Driving/") + name);
      ASSERT_NE(pad, nullptr) << name;
      const ScreenRect r = *screen_rect(*pad);
      EXPECT_GE(r.min.x, 0.f) << name << " at " << size.x << "x" << size.y;
      EXPECT_GE(r.min.y, 0.f) << name;
      EXPECT_LE(r.max.x, float(size.x)) << name;
      EXPECT_LE(r.max.y, float(size.y)) << name;
      EXPECT_GE(std::min(r.max.x - r.min.x, r.max.y - r.min.y), 48.f) << name << " at " << size.x << "x" << size.y;
      // Drawn there: the pad's light translucent face, not the dark asphalt beside it.
      // (Near its left edge, clear of the Engine pad's two lines of label.)
      const Pixel face = game.pixel_at({r.min.x + (r.max.x - r.min.x) * 0.1f, r.max.y - (r.max.y - r.min.y) * 0.3f});
      EXPECT_GT(face.r + face.g + face.b, 200) << name << " at " << size.x << "x" << size.y;
      if (size.y > size.x) {
        EXPECT_LT(r.max.y, float(size.y) * 0.15f) << name << " keeps to the bottom";
      }
    }
    Object* pause = game.engine().find_path("Canvas/Hud/CameraOrbitCanvas/PauseBtn");
    const ScreenRect p = *screen_rect(*pause);
    EXPECT_LE(p.max.y, float(size.y));
    EXPECT_LE(p.max.x, float(size.x));
    EXPECT_EQ(resolve_tap(game.engine(), p.centre()).button, pause->get<Button>());
    if (size.y > size.x) {
      EXPECT_GT(p.min.y, float(size.y) * 0.9f) << "the pause button keeps to the top";
    }
  }
  // A finger on the gas in the wide window holds it.
  Object* gas = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Gas");
  game.finger(1, screen_rect(*gas)->centre(), SDL_FINGERDOWN);
  game.frames(1);
  EXPECT_TRUE(gas->get<Vantor_UIDashboardButton>()->held());
  game.finger(1, screen_rect(*gas)->centre(), SDL_FINGERUP);
  game.frames(1);
}

// A held pad is drawn sunk (darker, with an accent edge), whether the keyboard, a finger or the
// mouse holds it, and comes back up once let go.
TEST(WindowLevel, HeldPadsLookPressedForKeysAndFingers) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  to_level(game);
  Object* gas = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Gas");
  Object* left = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Left");
  ASSERT_NE(gas, nullptr);
  ASSERT_NE(left, nullptr);
  game.attach();
  game.frames(1);
  const auto edge_lit = [&](const Object& pad) {
    const ScreenRect r = *screen_rect(pad);
    const Pixel p = game.pixel_at({r.min.x + 1.f, r.centre().y});
    return p.r > p.b + 90 && p.g > p.b + 60;  // the accent's yellow, not the pad's grey
  };
  const auto face = [&](const Object& pad) {
    const ScreenRect r = *screen_rect(pad);
    const Pixel p = game.pixel_at({r.min.x + (r.max.x - r.min.x) * 0.2f, r.max.y - (r.max.y - r.min.y) * 0.3f});
    return p.r + p.g + p.b;
  };
  game.grab();
  EXPECT_FALSE(edge_lit(*gas));
  EXPECT_FALSE(edge_lit(*left));
  const int gas_up = face(*gas);

  game.key(SDLK_w, true);
  game.finger(1, screen_rect(*left)->centre(), SDL_FINGERDOWN);
  game.frames(1);
  game.grab();
  EXPECT_TRUE(edge_lit(*gas)) << "W holds the gas";
  EXPECT_TRUE(edge_lit(*left)) << "a finger holds the left pad";
  EXPECT_LT(face(*gas), gas_up - 40) << "the held face is darker";

  game.key(SDLK_w, false);
  game.finger(1, screen_rect(*left)->centre(), SDL_FINGERUP);
  game.frames(1);
  game.grab();
  EXPECT_FALSE(edge_lit(*gas));
  EXPECT_FALSE(edge_lit(*left));
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// Once the orbit is on (5 s into the follow), a finger dragged across the open view turns the
// follow anchor round the car; the same drag starting on the gas pad only holds the pedal.
TEST(WindowLevel, ADragOnTheViewLooksAroundAndOneFromAPadDoesNot) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  to_level(game);
  ASSERT_EQ(game.script("seconds 5.5\n"), "");
  Object* anchor = game.engine().find_with_tag("PlayerCam");
  Object* gas = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Gas");
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(gas, nullptr);
  game.attach();
  game.frames(1);

  auto drag = [&](glm::vec2 from) {
    const Vec3 before = anchor->local_position();
    game.finger(1, from, SDL_FINGERDOWN);
    game.frames(1);
    for (int k = 1; k <= 6; ++k) {
      game.finger(1, from + glm::vec2(-40.f * float(k), 0.f), SDL_FINGERMOTION);
      game.frames(1);
    }
    game.finger(1, from + glm::vec2(-240.f, 0.f), SDL_FINGERUP);
    game.frames(1);
    return glm::length(anchor->local_position() - before);
  };
  EXPECT_GT(drag({700.f, 450.f}), 0.5f) << "a drag on the open view turns the anchor round the car";
  EXPECT_LT(drag(screen_rect(*gas)->centre()), 0.01f) << "a drag from the gas pad is the pedal's";
}

}  // namespace
}  // namespace bl::test

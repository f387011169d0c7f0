// A phone has no mouse and no keys: the game played from the main menu to a parked level with
// finger events alone, as SDL delivers them from a touch screen, and not one mouse event (SDL is
// told not to make any from touches; a watch here counts them). The menus, the showroom and the
// garage by taps; in the level two fingers at once, a pedal held while steering; the orbit drag
// on the view; the lever dragged from P to D and, in the bay, back to P.
#include "window/window_fixture.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

int count_mouse_events(void* counter, SDL_Event* e) {
  if (e->type == SDL_MOUSEMOTION || e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP ||
      e->type == SDL_MOUSEWHEEL)
    ++*static_cast<int*>(counter);
  return 1;
}

class TouchOnly {
 public:
  explicit TouchOnly(WindowGame& game) : game_(game) { SDL_AddEventWatch(count_mouse_events, &mouse_events_); }
  ~TouchOnly() { SDL_DelEventWatch(count_mouse_events, &mouse_events_); }
  int mouse_events() const { return mouse_events_; }

  ScreenRect rect(const std::string& path) {
    Object* o = game_.engine().find_path(path);
    EXPECT_TRUE(o && o->active_in_hierarchy()) << path;
    return o ? *screen_rect(*o) : ScreenRect{};
  }
  // A finger down and up on the button, a frame apart, as a tap is.
  void tap(const std::string& path) {
    const glm::vec2 at = rect(path).centre();
    game_.finger(finger_, at, SDL_FINGERDOWN);
    game_.frames(1);
    game_.finger(finger_, at, SDL_FINGERUP);
    game_.frames(2);
    ++finger_;
  }
  // One finger from `from` to `to` in a few moves, a frame each.
  void drag(glm::vec2 from, glm::vec2 to) {
    game_.finger(finger_, from, SDL_FINGERDOWN);
    game_.frames(1);
    for (int k = 1; k <= 6; ++k) {
      game_.finger(finger_, from + (to - from) * (float(k) / 6.f), SDL_FINGERMOTION);
      game_.frames(1);
    }
    game_.finger(finger_, to, SDL_FINGERUP);
    game_.frames(1);
    ++finger_;
  }
  // Frames of game time while the window draws none (the drive itself needs no drawing); the
  // fingers stay down meanwhile.
  void seconds_undrawn(float s) {
    game_.window().detach();
    game_.frames(int(std::lround(s * 60.f)));
    game_.attach();
  }

 private:
  WindowGame& game_;
  int mouse_events_ = 0;
  std::int64_t finger_ = 10;
};

bool active(WindowGame& game, const std::string& path) {
  const Object* o = game.engine().find_path(path);
  return o && o->active_in_hierarchy();
}

TEST(WindowTouch, FromTheMainMenuToAParkedLevelWithFingersAlone) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.runtime().prefs().set_int("HelpSeen", 1);
  game.frames_headless(int(2.3f * 60.f) + 1);
  game.attach();
  game.frames(2);
  TouchOnly touch(game);

  // The menus, the showroom and the garage.
  touch.tap("Canvas/MainPanel/PlayBtn");
  ASSERT_TRUE(active(game, "Canvas/GaragePanel"));
  touch.tap("Canvas/GaragePanel/CustomizeBtn");
  touch.seconds_undrawn(0.5f);
  game.frames(1);
  const std::string garage = "Canvas/Hud/VantorCanvas/Customization/GarageScreen/";
  ASSERT_TRUE(active(game, garage + "GarageBackBtn")) << "the garage is open";
  touch.tap(garage + "GarageBackBtn");
  touch.seconds_undrawn(0.5f);
  game.frames(1);
  ASSERT_TRUE(active(game, "Canvas/GaragePanel")) << "back in the showroom";
  touch.tap("Canvas/GaragePanel/CustomizeBtn/DriveBtn");
  ASSERT_TRUE(active(game, "Canvas/ModePanel"));
  touch.tap("Canvas/ModePanel/NormalBtn");
  touch.seconds_undrawn(0.5f);
  touch.tap("Canvas/LevelPanel/Points/Page0/LevelBtn0");
  touch.seconds_undrawn(2.3f);  // the level camera's intro, which starts the engine
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  ASSERT_NE(car, nullptr);

  // The lever dragged from P down to D.
  const std::string driving = "Canvas/Hud/VantorCanvas/Driving/";
  const ScreenRect lever = touch.rect(driving + "Gear/Lever");
  const glm::vec2 p_at{lever.centre().x, lever.max.y - (lever.max.y - lever.min.y) / 6.f};
  const glm::vec2 d_at = lever.centre();
  touch.drag(p_at, d_at);
  ScrollBar* bar = game.engine().find_path(driving + "Gear/Lever")->get<ScrollBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f) << "in drive";

  // Two fingers at once: the gas held while the other steers right.
  const Vec3 start = car->object().position();
  const float start_yaw = euler_from_quat(car->object().rotation()).y;
  const glm::vec2 gas = touch.rect(driving + "Gas").centre(), right = touch.rect(driving + "Right").centre();
  game.finger(1, gas, SDL_FINGERDOWN);
  game.finger(2, right, SDL_FINGERDOWN);
  game.frames(1);
  EXPECT_TRUE(game.engine().find_path(driving + "Gas")->get<Vantor_UIDashboardButton>()->held());
  EXPECT_TRUE(game.engine().find_path(driving + "Right")->get<Vantor_UIDashboardButton>()->held());
  touch.seconds_undrawn(1.2f);
  game.finger(2, right, SDL_FINGERUP);
  game.finger(1, gas, SDL_FINGERUP);
  game.frames(1);
  const Vec3 moved = car->object().position() - start;
  EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 1.f) << "driven";
  EXPECT_GT(std::remainder(euler_from_quat(car->object().rotation()).y - start_yaw, 360.f), 2.f) << "turned right";

  // The orbit: once on (5 s into the follow), a drag across the open view turns the anchor round the car.
  touch.seconds_undrawn(4.f);
  Object* anchor = game.engine().find_with_tag("PlayerCam");
  ASSERT_NE(anchor, nullptr);
  const Vec3 anchor_before = anchor->local_position();
  touch.drag({float(game.window().width()) * 0.55f, float(game.window().height()) * 0.6f},
             {float(game.window().width()) * 0.35f, float(game.window().height()) * 0.6f});
  EXPECT_GT(glm::length(anchor->local_position() - anchor_before), 0.5f) << "the view turned";

  // In the bay (put there: steering into it by finger is the player's art, not this test's), the
  // lever dragged back up to P parks.
  Object* bay = game.engine().find_with_tag("Placing")->parent();
  const Vec3 b = bay->position();
  ASSERT_EQ(game.script("place Showroom/Car0 " + std::to_string(b.x) + " 0 " + std::to_string(b.z) + " " +
                        std::to_string(euler_from_quat(bay->rotation()).y) + "\nframes 8\n"),
            "");
  touch.drag(d_at, {p_at.x, lever.max.y - 2.f});
  EXPECT_FLOAT_EQ(bar->value(), 0.f) << "in park";
  touch.seconds_undrawn(2.5f);
  EXPECT_TRUE(active(game, "Canvas/LevelCompletePanel")) << "parked";
  touch.tap("Canvas/LevelCompletePanel/HomeBtn");
  touch.seconds_undrawn(3.f);
  EXPECT_TRUE(active(game, "Canvas/MainPanel")) << "home again, by a tap";

  EXPECT_EQ(touch.mouse_events(), 0) << "no mouse events, not even made up from the fingers";
}

}  // namespace
}  // namespace bl::test

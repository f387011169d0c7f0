// A phone has no mouse and no keys: the game played from the main menu to a parked level with
// finger events alone, as SDL delivers them from a touch screen, and not one mouse event (SDL is
// told not to make any from touches; a watch here counts them). The menus, the showroom and the
// garage by taps (a paint tried on there); in the level the lever dragged from P to D, then two
// fingers at once, a pedal held while an arrow steers, all the way into the first level's bay,
// where the brake finger stays down while the view is orbited and the lever is dragged back to
// P, and the game says the level is parked. Nothing puts the car anywhere: the fingers drive it,
// moved each frame by where the car stands, as a player watching the screen moves them.
#include "window/window_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "autodrive/player_seat.h"
#include "autodrive/scene_problem.h"
#include "garage/vantor_customizer_example.h"
#include "level/steering_wheel.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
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
  // fingers stay down meanwhile and every event still reaches the game.
  void seconds_undrawn(float s) { frames_undrawn(int(std::lround(s * 60.f))); }
  void frames_undrawn(int n) {
    game_.engine().set_drawer(nullptr);
    game_.frames(n);
    game_.engine().set_drawer(&game_.window());
  }

 private:
  WindowGame& game_;
  int mouse_events_ = 0;
  std::int64_t finger_ = 10;
};

// A player's two thumbs on the dashboard, driving into the bay: one on a pedal, the other on an
// arrow pad or on the steering wheel, lifted and put down (or, on the wheel, turned) as the car's
// place on screen asks. It steers the rear axle toward a point a few metres ahead on the bay's
// long axis: with the arrows it holds the one that turns the steering toward the bend that reaches
// it, with the wheel it turns the wheel to that bend. It holds the gas or the brake to a speed
// that falls off toward the bay's middle, where it stops on the brake (and keeps that finger
// down).
class FingerDriver {
 public:
  enum class Steering { Arrows, Wheel };

  FingerDriver(WindowGame& game, Vantor_CarControllerV3& car, const Object& bay, Steering steering = Steering::Arrows)
      : game_(game), car_(car), bay_(bay), shape_(autodrive::car_shape_of(car)), steering_(steering) {
    const std::string driving = "Canvas/Hud/VantorCanvas/Driving/";
    for (const char* pad : {"Gas", "Brake", "Left", "Right"}) {
      const Object* o = game.engine().find_path(driving + pad);
      at_[pad] = o ? screen_rect(*o)->centre() : glm::vec2{};
    }
    if (const Object* o = game.engine().find_path(driving + "SteeringWheel")) {
      const ScreenRect r = *screen_rect(*o);
      hub_ = r.centre();
      rim_ = 0.35f * std::min(r.max.x - r.min.x, r.max.y - r.min.y);
      if ((wheel_ = o->get<SteeringWheel>())) wheel_lock_ = wheel_->max_angle;
    }
  }

  // One frame: the fingers as the car asks, then the game's frame. True once the car stands still
  // in the bay's middle.
  bool step() {
    const Vec3 fwd = car_.object().forward(), right = car_.object().right();
    const glm::vec2 f{fwd.x, fwd.z}, r{right.x, right.z};
    const glm::vec2 centre{car_.object().position().x, car_.object().position().z};
    const glm::vec2 axle = centre - f * shape_.rear_axle_behind_centre;
    const Vec3 bf = bay_.forward();
    const glm::vec2 bay_fwd = glm::normalize(glm::vec2{bf.x, bf.z});
    const glm::vec2 bay{bay_.position().x, bay_.position().z};
    const float speed = car_.forward_speed_kmh() / 3.6f;
    const float to_go = glm::dot(bay - centre, bay_fwd);  // along the bay, to its middle

    // The pedal.
    if (to_go < 0.2f) stopping_ = true;
    const char* pedal = nullptr;
    if (stopping_) {
      pedal = "Brake";
    } else {
      const float wanted = std::clamp(std::sqrt(2.f * 0.8f * std::max(to_go - 0.2f, 0.f)), 0.5f, 2.8f);
      if (speed < wanted - 0.25f) pedal = "Gas";
      else if (speed > wanted + 0.25f) pedal = "Brake";
    }
    // The steering: the bend through a point on the bay's axis ahead of the rear axle.
    const float ahead = 2.f + 0.5f * std::abs(speed);
    const glm::vec2 aim = bay + bay_fwd * (glm::dot(axle - bay, bay_fwd) + ahead);
    const glm::vec2 to_aim = aim - axle;
    const float side = glm::dot(to_aim, r), along = glm::dot(to_aim, f);
    const float bend = 2.f * side / (side * side + along * along);
    const float wanted_steer = std::clamp(glm::degrees(std::atan(shape_.wheel_base * bend)) /
                                              shape_.steer_limit_degrees(std::abs(speed)), -1.f, 1.f);
    put(pedal_, pedal);
    if (steering_ == Steering::Arrows) {
      const float steer = car_.steer_input();
      const char* arrow = nullptr;
      if (!stopping_) {
        if (steer < wanted_steer - 0.06f) arrow = "Right";
        else if (steer > wanted_steer + 0.06f) arrow = "Left";
      }
      put(arrow_, arrow);
    } else {
      turn_wheel(stopping_ ? std::optional<float>() : wanted_steer);
    }
    if (pedal_.pad && (arrow_.pad || on_wheel_)) ++two_finger_frames_;
    game_.frames(1);
    still_ = stopping_ && std::abs(speed) < 0.02f ? still_ + 1 : 0;
    return still_ >= 10;
  }

  int two_finger_frames() const { return two_finger_frames_; }
  void lift_pedal() { put(pedal_, nullptr); }

 private:
  struct Finger {
    std::int64_t id = 0;
    const char* pad = nullptr;
  };
  // A finger on the wheel's rim, from the top, turned round the hub toward the bearing that gives
  // `steer` (clockwise steers right) a little each frame, as a thumb turns it; lifted for none.
  void turn_wheel(std::optional<float> steer) {
    const auto at = [&](float turned) {
      const float b = glm::radians(90.f - turned);
      return hub_ + rim_ * glm::vec2{std::cos(b), std::sin(b)};
    };
    if (!steer) {
      if (on_wheel_) game_.finger(wheel_finger_, at(turned_), SDL_FINGERUP);
      on_wheel_ = false;
      return;
    }
    if (!on_wheel_) {
      turned_ = 0.f;
      game_.finger(wheel_finger_ = next_id_++, at(turned_), SDL_FINGERDOWN);
      on_wheel_ = true;
      return;
    }
    turned_ += std::clamp(*steer * wheel_lock_ - (wheel_ ? wheel_->angle() : turned_), -20.f, 20.f);
    game_.finger(wheel_finger_, at(turned_), SDL_FINGERMOTION);
  }

  // Lifts the finger off its pad and puts one on `pad`, when they differ.
  void put(Finger& finger, const char* pad) {
    if (finger.pad == pad) return;
    if (finger.pad) game_.finger(finger.id, at_[finger.pad], SDL_FINGERUP);
    finger.pad = pad;
    if (pad) game_.finger(finger.id = next_id_++, at_[pad], SDL_FINGERDOWN);
  }

  WindowGame& game_;
  Vantor_CarControllerV3& car_;
  const Object& bay_;
  autodrive::CarShape shape_;
  std::map<std::string, glm::vec2> at_;
  Steering steering_;
  Finger pedal_, arrow_;
  const SteeringWheel* wheel_ = nullptr;
  glm::vec2 hub_{0.f};
  float rim_ = 0.f, wheel_lock_ = 135.f;
  bool on_wheel_ = false;
  float turned_ = 0.f;  // degrees the wheel finger went round, clockwise
  std::int64_t wheel_finger_ = 0;
  std::int64_t next_id_ = 100;
  bool stopping_ = false;
  int still_ = 0;
  int two_finger_frames_ = 0;
};

bool active(WindowGame& game, const std::string& path) {
  const Object* o = game.engine().find_path(path);
  return o && o->active_in_hierarchy();
}

TEST(WindowTouch, FromTheMainMenuToAParkedLevelWithFingersAlone) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.runtime().prefs().set_int("HelpSeen", 1);
  game.to_main_menu();
  TouchOnly touch(game);

  // The menus, the showroom and the garage.
  touch.tap("Canvas/MainPanel/PlayBtn");
  ASSERT_TRUE(active(game, "Canvas/GaragePanel"));
  touch.tap("Canvas/GaragePanel/CustomizeBtn");
  touch.seconds_undrawn(0.5f);
  game.frames(1);
  const std::string garage = "Canvas/Hud/VantorCanvas/Customization/GarageScreen/";
  ASSERT_TRUE(active(game, garage + "GarageBackBtn")) << "the garage is open";
  // A paint tried on by taps: the car wears the swatch's colour.
  const MeshRenderer* body = Vantor_CustomizerExample::Instance(game.engine())->body_renderer();
  ASSERT_NE(body, nullptr);
  const Color paint_before = body->material.color;
  for (const char* step : {"MainButtons/PaintBtn", "ColorButtons/BasicBtn", "MainColorPanel/BasicColorPanel/Swatch3"}) {
    touch.tap(garage + step);
    touch.seconds_undrawn(0.5f);
  }
  EXPECT_NE(body->material.color, paint_before) << "the swatch's colour on the car";
  for (int k = 0; k < 4 && !active(game, "Canvas/GaragePanel") && active(game, garage + "GarageBackBtn"); ++k) {
    touch.tap(garage + "GarageBackBtn");  // out of the colours, then out of the garage
    touch.seconds_undrawn(0.5f);
  }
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

  // Into the bay: a pedal finger and a steering finger, put down and lifted as the car goes.
  Object* bay = game.engine().find_with_tag("Placing")->parent();
  FingerDriver driver(game, *car, *bay);
  int frames = 0;
  game.engine().set_drawer(nullptr);  // the drive needs no drawing, only the fingers' events
  while (!driver.step() && ++frames < 60 * 40) {
  }
  game.engine().set_drawer(&game.window());
  const Vec3 stopped = car->object().position();
  ASSERT_LT(frames, 60 * 40) << "the car stopped in the bay's middle, not at " << stopped.x << " " << stopped.z;
  EXPECT_GT(driver.two_finger_frames(), 30) << "a pedal held while steering";
  EXPECT_TRUE(autodrive::bay_holds_player_car(game.engine())) << "the bay holds the car";

  // The orbit, the brake still held: a drag across the open view turns the anchor round the car.
  Object* anchor = game.engine().find_with_tag("PlayerCam");
  ASSERT_NE(anchor, nullptr);
  const Vec3 anchor_before = anchor->local_position();
  touch.drag({float(game.window().width()) * 0.55f, float(game.window().height()) * 0.6f},
             {float(game.window().width()) * 0.35f, float(game.window().height()) * 0.6f});
  EXPECT_GT(glm::length(anchor->local_position() - anchor_before), 0.5f) << "the view turned";

  // The lever dragged back up to P parks, by the game's own judgement.
  touch.drag(d_at, {p_at.x, lever.max.y - 2.f});
  EXPECT_FLOAT_EQ(bar->value(), 0.f) << "in park";
  driver.lift_pedal();
  touch.seconds_undrawn(2.5f);
  EXPECT_TRUE(active(game, "Canvas/LevelCompletePanel")) << "parked";
  touch.tap("Canvas/LevelCompletePanel/HomeBtn");
  touch.seconds_undrawn(3.f);
  EXPECT_TRUE(active(game, "Canvas/MainPanel")) << "home again, by a tap";

  EXPECT_EQ(touch.mouse_events(), 0) << "no mouse events, not even made up from the fingers";
}

// The same drive with the steering wheel, chosen on the pause panel by taps: one finger holds a
// pedal while the other turns the wheel round its hub.
TEST(WindowTouch, ALevelParkedWithAPedalHeldWhileTheOtherFingerTurnsTheWheel) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.runtime().prefs().set_int("HelpSeen", 1);
  game.to_main_menu();
  TouchOnly touch(game);
  touch.tap("Canvas/MainPanel/PlayBtn");
  touch.tap("Canvas/GaragePanel/CustomizeBtn/DriveBtn");
  touch.tap("Canvas/ModePanel/NormalBtn");
  touch.seconds_undrawn(0.5f);
  touch.tap("Canvas/LevelPanel/Points/Page0/LevelBtn0");
  touch.seconds_undrawn(2.3f);
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  ASSERT_NE(car, nullptr);

  const std::string driving = "Canvas/Hud/VantorCanvas/Driving/";
  touch.tap("Canvas/Hud/CameraOrbitCanvas/PauseBtn");
  touch.tap("Canvas/PausePanel/SteeringBtn");
  touch.tap("Canvas/PausePanel/ResumeBtn");
  ASSERT_TRUE(active(game, driving + "SteeringWheel")) << "the wheel where the arrows were";
  ASSERT_FALSE(active(game, driving + "Left"));

  const ScreenRect lever = touch.rect(driving + "Gear/Lever");
  const glm::vec2 p_at{lever.centre().x, lever.max.y - (lever.max.y - lever.min.y) / 6.f};
  touch.drag(p_at, lever.centre());

  // Off the line first: the gas held while the wheel is turned a quarter round to the right.
  const SteeringWheel* wheel = game.engine().find_path(driving + "SteeringWheel")->get<SteeringWheel>();
  const ScreenRect w = touch.rect(driving + "SteeringWheel");
  const float rim = 0.35f * (w.max.y - w.min.y);
  const glm::vec2 gas = touch.rect(driving + "Gas").centre();
  game.finger(1, gas, SDL_FINGERDOWN);
  game.finger(2, w.centre() + glm::vec2{0.f, rim}, SDL_FINGERDOWN);
  game.frames(1);
  for (int k = 1; k <= 6; ++k) {
    const float b = glm::radians(90.f - 15.f * float(k));
    game.finger(2, w.centre() + rim * glm::vec2{std::cos(b), std::sin(b)}, SDL_FINGERMOTION);
    game.frames(1);
  }
  EXPECT_NEAR(wheel->angle(), 90.f, 1.f) << "turned clockwise, a quarter round";
  EXPECT_GT(car->steer_input(), 0.2f) << "steering right";
  touch.seconds_undrawn(1.f);
  game.finger(2, w.centre() + glm::vec2{rim, 0.f}, SDL_FINGERUP);
  game.finger(1, gas, SDL_FINGERUP);
  game.frames(1);

  Object* bay = game.engine().find_with_tag("Placing")->parent();
  FingerDriver driver(game, *car, *bay, FingerDriver::Steering::Wheel);
  int frames = 0;
  game.engine().set_drawer(nullptr);
  float leftmost = 0.f;  // degrees the driver turned the wheel anticlockwise, back toward the bay
  while (!driver.step() && ++frames < 60 * 40) leftmost = std::min(leftmost, wheel->angle());
  game.engine().set_drawer(&game.window());
  const Vec3 stopped = car->object().position();
  ASSERT_LT(frames, 60 * 40) << "the car stopped in the bay's middle, not at " << stopped.x << " " << stopped.z;
  EXPECT_GT(driver.two_finger_frames(), 30) << "a pedal held while the wheel is turned";
  EXPECT_LT(leftmost, -5.f) << "the wheel turned back left";
  EXPECT_TRUE(autodrive::bay_holds_player_car(game.engine())) << "the bay holds the car";

  touch.drag(lever.centre(), {p_at.x, lever.max.y - 2.f});
  driver.lift_pedal();
  touch.seconds_undrawn(2.5f);
  EXPECT_TRUE(active(game, "Canvas/LevelCompletePanel")) << "parked";
  EXPECT_EQ(touch.mouse_events(), 0);
}

}  // namespace
}  // namespace bl::test

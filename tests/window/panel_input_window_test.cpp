// A panel over a level (pause, crash, time up, parked) takes the screen: the HUD under it, drawn
// and still in view, answers no finger, no mouse, no key and no gamepad until the panel goes.
#include "window/window_fixture.h"

#include "level/level_views.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

const std::string kDriving = "Canvas/Hud/VantorCanvas/Driving/";
const std::string kPauseBtn = "Canvas/Hud/CameraOrbitCanvas/PauseBtn";

// Into level 1 without drawing, the engine running and the lever in D.
void into_running_level(WindowGame& game) {
  ASSERT_EQ(game.script("seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                        "call CanvasManager.SetLevel 0\nseconds 2.3\ngear D\n"),
            "");
}

glm::vec2 centre_of(WindowGame& game, const std::string& path) {
  Object* o = game.engine().find_path(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? screen_rect(*o)->centre() : glm::vec2{};
}

// One finger from the lever's D up to its P, a frame a move, as a thumb pushes it.
void finger_lever_to_park(WindowGame& game, std::int64_t finger) {
  Object* lever = game.engine().find_path(kDriving + "Gear/Lever");
  const ScreenRect r = *screen_rect(*lever);
  const glm::vec2 d = r.centre(), p{r.centre().x, r.max.y - 10.f};
  game.finger(finger, d, SDL_FINGERDOWN);
  game.frames(1);
  for (int k = 1; k <= 4; ++k) {
    game.finger(finger, d + (p - d) * (float(k) / 4.f), SDL_FINGERMOTION);
    game.frames(1);
  }
  game.finger(finger, p, SDL_FINGERUP);
  game.frames(1);
}

void mouse_lever_to_park(WindowGame& game) {
  Object* lever = game.engine().find_path(kDriving + "Gear/Lever");
  const ScreenRect r = *screen_rect(*lever);
  game.mouse(r.centre(), true);
  game.frames(1);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = int(r.centre().x);
  e.motion.y = game.window().height() - int(r.max.y - 10.f);
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.windowID = SDL_GetWindowID(game.window().sdl_window());
  SDL_PushEvent(&e);
  game.frames(1);
  game.mouse({r.centre().x, r.max.y - 10.f}, false);
  game.frames(1);
}

void tap_at(WindowGame& game, glm::vec2 at, bool finger) {
  if (finger) game.finger(7, at, SDL_FINGERDOWN);
  else game.mouse(at, true);
  game.frames(1);
  if (finger) game.finger(7, at, SDL_FINGERUP);
  else game.mouse(at, false);
  game.frames(1);
}

float lever_value(WindowGame& game) {
  return game.engine().find_path(kDriving + "Gear/Lever")->get<ScrollBar>()->value();
}

TEST(WindowPanels, ThePausedHudTakesNoFingerMouseKeyOrPad) {
  for (const bool finger : {true, false}) {
    SCOPED_TRACE(finger ? "finger" : "mouse");
    WindowGame game;
    ASSERT_TRUE(game.opened()) << game.error();
    into_running_level(game);
    game.attach();
    game.frames(1);
    Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->engine_running());
    ASSERT_FLOAT_EQ(lever_value(game), 0.5f);

    tap_at(game, centre_of(game, kPauseBtn), finger);
    ASSERT_TRUE(game.engine().find_path("Canvas/PausePanel")->active_in_hierarchy()) << "the pause button pauses";

    if (finger) finger_lever_to_park(game, 3);
    else mouse_lever_to_park(game);
    EXPECT_FLOAT_EQ(lever_value(game), 0.5f) << "the lever stays in D under the pause panel";
    EXPECT_FALSE(car->neutral);

    tap_at(game, centre_of(game, kDriving + "StartEngine"), finger);
    EXPECT_TRUE(car->engine_running()) << "the Engine pad under the pause panel leaves the engine running";

    game.key(SDLK_i, true);
    game.frames(1);
    game.key(SDLK_i, false);
    game.frames(1);
    EXPECT_TRUE(car->engine_running()) << "nor does the engine key";
    // The pad as SDL's controller events leave it in the input: Y starts and stops the engine,
    // the right trigger is the gas.
    Input& in = game.runtime().input();
    in.set_pad_connected(true);
    in.set_pad_button(Input::PadButton::North, true);
    in.set_pad_axis(Input::PadAxis::RightTrigger, 1.f);
    game.frames(1);
    in.set_pad_button(Input::PadButton::North, false);
    game.frames(1);
    EXPECT_TRUE(car->engine_running()) << "nor does the pad's Y";
    EXPECT_EQ(car->throttle_input(), 0.f) << "nor the pad's gas";
    in.set_pad_axis(Input::PadAxis::RightTrigger, 0.f);

    // Resumed, the same pad and lever answer again.
    ASSERT_EQ(game.script("press Canvas/PausePanel/ResumeBtn\n"), "");
    tap_at(game, centre_of(game, kDriving + "StartEngine"), finger);
    EXPECT_FALSE(car->engine_running()) << "the Engine pad stops the engine once the level runs";
    if (finger) finger_lever_to_park(game, 4);
    else mouse_lever_to_park(game);
    EXPECT_FLOAT_EQ(lever_value(game), 0.f) << "the lever moves to P once the level runs";
  }
}

// Also on a wide phone, where the pause button stands beside the reference canvas.
TEST(WindowPanels, ThePauseButtonUnderTheCrashPanelDoesNotPause) {
  const struct {
    bool finger;
    int width, height;
  } cases[] = {{true, 1280, 720}, {false, 1280, 720}, {true, 2400, 1080}};
  for (const auto& c : cases) {
    const bool finger = c.finger;
    SCOPED_TRACE(std::string(finger ? "finger " : "mouse ") + std::to_string(c.width));
    WindowGame game(c.width, c.height);
    ASSERT_TRUE(game.opened()) << game.error();
    into_running_level(game);
    // Level 0's far wall stands across the lot at z 32.
    ASSERT_EQ(game.script("place Showroom/Car0 0 0 26 0\nframes 1\ninput Vertical 1\nseconds 4\ninput Vertical 0\n"
                          "expect active Canvas/LevelFailedPanel\n"),
              "");
    game.attach();
    game.frames(1);
    tap_at(game, centre_of(game, kPauseBtn), finger);
    EXPECT_FALSE(game.engine().find_path("Canvas/PausePanel")->active_in_hierarchy());
    EXPECT_NE(game.script("press " + kPauseBtn + "\n").find("is covered by 'Canvas/LevelFailedPanel"), std::string::npos)
        << "a scripted press fails where the finger does";
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

bool rects_meet(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void controls_under(Object& o, std::vector<Object*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (o.get<Button>() || o.get<Slider>()) out.push_back(&o);
  for (Object* child : o.children()) controls_under(*child, out);
}

// The pause panel stands clear of the HUD it covers, and its own buttons clear of one another,
// on a 16:9 screen large and small and on a wide phone's.
TEST(WindowPanels, ThePausePanelOverlapsNothingAtSixteenByNineAndOnAWidePhone) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    WindowGame game(size.x, size.y);
    ASSERT_TRUE(game.opened()) << game.error();
    into_running_level(game);
    ASSERT_EQ(game.script("call CanvasManager.Pause\nframes 2\n"), "");
    Object* panel = game.engine().find_path("Canvas/PausePanel");
    ASSERT_TRUE(panel->active_in_hierarchy());
    const ScreenRect area = *screen_rect(*panel);
    EXPECT_GE(area.min.y, 0.f);
    EXPECT_LE(area.max.y, float(size.y));

    for (const char* path : {"Canvas/Hud/CameraOrbitCanvas/PauseBtn", "Canvas/Hud/CameraOrbitCanvas/ViewBtn",
                             "Canvas/Hud/StarBox/StarBox0", "Canvas/Hud/VantorCanvas/Driving/Left",
                             "Canvas/Hud/VantorCanvas/Driving/Right", "Canvas/Hud/VantorCanvas/Driving/Gas",
                             "Canvas/Hud/VantorCanvas/Driving/Brake", "Canvas/Hud/VantorCanvas/Driving/Handbrake",
                             "Canvas/Hud/VantorCanvas/Driving/StartEngine", "Canvas/Hud/VantorCanvas/Driving/Gear",
                             "Canvas/Hud/VantorCanvas/Driving/ReadoutPlate"}) {
      Object* hud = game.engine().find_path(path);
      ASSERT_NE(hud, nullptr) << path;
      EXPECT_FALSE(rects_meet(area, *screen_rect(*hud))) << "the pause panel covers part of " << path;
    }
    std::vector<Object*> controls;
    controls_under(*panel, controls);
    ASSERT_GE(controls.size(), 8u) << "steer, help, home, restart, resume, creep, sound, volume";
    for (std::size_t a = 0; a < controls.size(); ++a) {
      const ScreenRect ra = *screen_rect(*controls[a]);
      EXPECT_TRUE(ra.min.x >= area.min.x && ra.max.x <= area.max.x && ra.min.y >= area.min.y && ra.max.y <= area.max.y)
          << controls[a]->path() << " reaches out of the panel";
      for (std::size_t b = a + 1; b < controls.size(); ++b)
        EXPECT_FALSE(rects_meet(ra, *screen_rect(*controls[b]))) << controls[a]->path() << " and " << controls[b]->path();
    }
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// Each end panel leaves the clock box whole and hides the driving hints, in a 16:9 window and on a wide phone's screen.
TEST(WindowPanels, TheEndPanelsStandClearOfTheClock) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    for (const char* end : {"parked", "crashed", "time up"}) {
      SCOPED_TRACE(std::to_string(size.x) + " " + end);
      const bool timed = std::string(end) == "time up";
      WindowGame game(size.x, size.y);
      ASSERT_TRUE(game.opened()) << game.error();
      ASSERT_EQ(game.script(std::string("seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n") +
                            (timed ? "call CanvasManager.SetImpMode\ncall CanvasManager.SetImpossibleLevel 0\n"
                                   : "call CanvasManager.SetMode\ncall CanvasManager.SetLevel 0\n") +
                            "seconds 2.3\n"),
                "");
      std::string panel;
      if (std::string(end) == "parked") {
        // Level 0's bay lies straight ahead of the start, its middle at z 16.
        ASSERT_EQ(game.script("gear D\nplace Showroom/Car0 0 0 16 0\nframes 2\ngear P\nframes 2\n"), "");
        panel = "Canvas/LevelCompletePanel";
      } else if (std::string(end) == "crashed") {
        ASSERT_EQ(game.script("gear D\nplace Showroom/Car0 0 0 26 0\nframes 1\ninput Vertical 1\nseconds 4\n"), "");
        panel = "Canvas/LevelFailedPanel";
      } else {
        ASSERT_EQ(game.script("seconds 58.5\n"), "");  // held in park until the 60 s run out
        panel = "Canvas/Hud/StarBox/StarBox1/FailPanel";
      }
      Object* shown = game.engine().find_path(panel);
      ASSERT_TRUE(shown && shown->active_in_hierarchy());
      Object* clock = game.engine().find_path(timed ? "Canvas/Hud/StarBox/StarBox1" : "Canvas/Hud/StarBox/StarBox0");
      ASSERT_TRUE(clock->active_in_hierarchy());
      EXPECT_FALSE(rects_meet(*screen_rect(*shown), *screen_rect(*clock)));
      // The hint to shift to D would poke out from under the panel (time up comes in park).
      for (const char* hint : {"ShiftHint", "BumperShiftHint"})
        EXPECT_FALSE(game.engine().find_path(kDriving + hint)->active_in_hierarchy()) << hint;
    }
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// Under the crash panel the level's own keys and pad buttons wait (the view, the lever, the
// pedals' look), while the panel's keys still lead on: Tab and Enter press its buttons.
TEST(WindowPanels, UnderTheCrashPanelOnlyThePanelsKeysAct) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  into_running_level(game);
  ASSERT_EQ(game.script("place Showroom/Car0 0 0 26 0\nframes 1\ninput Vertical 1\nseconds 4\ninput Vertical 0\n"
                        "expect active Canvas/LevelFailedPanel\n"),
            "");
  game.attach();
  game.frames(2);
  LevelViews* views = game.engine().find_component<LevelViews>();
  ASSERT_NE(views, nullptr);
  const LevelViews::View before = views->view();
  const float lever = lever_value(game);

  game.key(SDLK_c, true);
  game.frames(1);
  game.key(SDLK_c, false);
  game.pad_button(SDL_CONTROLLER_BUTTON_X);
  game.pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  game.frames(2);
  EXPECT_EQ(views->view(), before) << "C and the pad's X leave the view as it was";
  EXPECT_FLOAT_EQ(lever_value(game), lever) << "the shoulders leave the lever";

  for (const SDL_Keycode held : {SDLK_s, SDLK_w, SDLK_a, SDLK_SPACE, SDLK_i}) {
    game.key(held, true);
    game.frames(2);
    EXPECT_TRUE(game.window().held_pads().empty()) << SDL_GetKeyName(held) << " lights a pad under the panel";
    game.key(held, false);
    game.frames(1);
  }

  // Every button of the crash panel (home, restart, skip) takes it away.
  for (const SDL_Keycode k : {SDLK_TAB, SDLK_RETURN}) {
    game.key(k, true);
    game.frames(1);
    game.key(k, false);
    game.frames(1);
  }
  ASSERT_EQ(game.script("seconds 3\n"), "");  // a restart loads the level anew
  EXPECT_FALSE(game.engine().find_path("Canvas/LevelFailedPanel")->active_in_hierarchy())
      << "Tab and Enter press one of the panel's buttons";
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The showroom's "Not enough coins" notice lies over the top bar's Back: a tap there or the
// scripted press is the notice's, and the showroom stays, in a 16:9 window and on a wide phone.
TEST(WindowPanels, TheShowroomsCoinsNoticeCoversTheBackButton) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x));
    WindowGame game(size.x, size.y);
    ASSERT_TRUE(game.opened()) << game.error();
    ASSERT_EQ(game.script("pref-int Coins 0\nseconds 2.3\ncall CanvasManager.Play\nframes 1\n"
                          "press Canvas/GaragePanel/NextBtn\nframes 1\npress Canvas/GaragePanel/BuyBtn\nframes 1\n"
                          "expect active Canvas/ShowroomNotices/CoinsError\n"),
              "");
    game.attach();
    game.frames(1);
    tap_at(game, centre_of(game, "Canvas/BackBtn"), true);
    EXPECT_TRUE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy()) << "Back left the showroom";
    EXPECT_TRUE(game.engine().find_path("Canvas/ShowroomNotices/CoinsError")->active_in_hierarchy());
    EXPECT_NE(game.script("press Canvas/BackBtn\n").find("is covered by"), std::string::npos);
    ASSERT_EQ(game.script("press Canvas/ShowroomNotices/CoinsError/CloseBtn\nframes 1\npress Canvas/BackBtn\nframes 1\n"), "")
        << "once the notice is closed, Back answers";
    EXPECT_FALSE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy());
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The garage shown over the Impossible page takes every tap that misses its own buttons, beside
// the reference canvas on a wide phone too, while the top bar's Back still answers.
TEST(WindowPanels, TheGarageOverALevelPageTakesTheWholeWidePhoneScreen) {
  WindowGame game(2400, 1080);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("seconds 2.3\npress Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/ImpossibleBtn\nframes 1\ncall CanvasManager.SetImpossibleLevel 12\n"
                        "press Canvas/SeasonCarSelectPanel/Season1/Ok4\nframes 1\nexpect active Canvas/GaragePanel\n"
                        "expect active Canvas/ImpLevelPanel\n"),
            "");
  const Object* backdrop = game.engine().find_path("Canvas/GaragePanel/Backdrop");
  ASSERT_NE(backdrop, nullptr);
  for (const glm::vec2 beside : {glm::vec2(40.f, 540.f), glm::vec2(2360.f, 300.f), glm::vec2(1200.f, 540.f)})
    EXPECT_EQ(tap_target(game.engine(), beside), backdrop) << beside.x << "," << beside.y;
  EXPECT_EQ(game.script("press Canvas/BackBtn\n"), "");
}

}  // namespace
}  // namespace bl::test

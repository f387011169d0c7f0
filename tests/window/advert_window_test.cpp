// The adverts in the window, as a player meets them: drawn over the game, holding it until they
// are closed, taking every tap meanwhile, and the banner clear of the buttons.
#include "window/window_fixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "flow/canvas_manager.h"
#include "platform/ads/ad_screen.h"
#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/reference_frame.h"

namespace bl::test {
namespace {

constexpr const char* kNextCar = "Canvas/GaragePanel/NextBtn";

// Boot frames a little past the boot wait: every advert has loaded by then.
constexpr int kBootWithAdverts = int(2.5f * 60.f);

// A point of the reference canvas (y down) on screen, origin bottom left.
glm::vec2 on_screen(WindowGame& game, float x, float y) {
  return reference_frame(game.engine(), game.window().width(), game.window().height()).to_pixels({x, y});
}
glm::vec2 centre_of(WindowGame& game, const char* path) {
  Object* o = game.engine().find_path(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? screen_rect(*o)->centre() : glm::vec2(0.f);
}

// A click: down and up a frame apart, as a real mouse gives them.
void click(WindowGame& game, glm::vec2 at) {
  game.mouse(at, true);
  game.frames(1);
  game.mouse(at, false);
  game.frames(2);
}
float room_above(WindowGame& game) { return EdgeAnchor::room_above(game.window().width(), game.window().height()); }
glm::vec2 close_button(WindowGame& game) {
  const AdRect r = AdScreen::close_button_rect(room_above(game));
  return on_screen(game, r.x + r.w * 0.5f, r.y + r.h * 0.5f);
}

void close_every_advert(WindowGame& game) {
  while (game.runtime().ad_screen().close_top()) {
  }
}

bool backdrop(Pixel p) { return p.r < 32 && p.g < 40 && p.b < 56; }
bool near_white(Pixel p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool accent(Pixel p) { return p.r > 200 && p.g > 150 && p.b < 80; }

const FullScreenAdvert* front(WindowGame& game) { return game.runtime().ad_screen().top(); }

TEST(WindowAdverts, AnInterstitialAtPlayCoversTheGameTakesEveryClickAndItsCloseButtonLetsTheGameGoOn) {
  WindowGame game(1280, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(2, kBootWithAdverts);
  click(game, centre_of(game, "Canvas/MainPanel/PlayBtn"));
  ASSERT_TRUE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy());
  ASSERT_NE(front(game), nullptr) << "Play asks for an interstitial";
  EXPECT_EQ(front(game)->format, AdFormat::Interstitial);

  // Drawn over everything: the backdrop where the showroom's next-car button lies, the close
  // button's white face around a dark cross.
  game.grab();
  const glm::vec2 next = centre_of(game, kNextCar);
  EXPECT_TRUE(backdrop(game.pixel_at(next)));
  const glm::vec2 close = close_button(game);
  EXPECT_TRUE(near_white(game.pixel_at(close + glm::vec2(0.f, 26.f))));
  EXPECT_FALSE(near_white(game.pixel_at(close)));

  // The game stands still and silent, and a click off the close button reaches nothing under the
  // advert.
  EXPECT_TRUE(game.runtime().audio().suspended());
  CanvasManager* cm = CanvasManager::instance;
  ASSERT_NE(cm, nullptr);
  const int car = cm->i;
  const auto frame = game.engine().time().frame_count;
  click(game, next);
  click(game, close + glm::vec2(-200.f, 0.f));
  EXPECT_EQ(game.engine().time().frame_count, frame);
  EXPECT_EQ(cm->i, car);
  ASSERT_NE(front(game), nullptr);

  // A press on the close button that slides off before the release closes nothing.
  game.mouse(close, true);
  game.frames(1);
  game.mouse(close + glm::vec2(0.f, -300.f), false);
  game.frames(2);
  ASSERT_NE(front(game), nullptr);

  click(game, close);
  EXPECT_EQ(front(game), nullptr);
  EXPECT_GT(game.engine().time().frame_count, frame);
  EXPECT_FALSE(game.runtime().audio().suspended());
  click(game, next);
  EXPECT_NE(cm->i, car) << "with the advert gone the showroom takes clicks again";
}

// On a 4:3 screen the close button keeps to the screen's top right corner, as the top bar does.
// Pause and restart ask for an interstitial; once it is closed the very next tap does what it
// says, on the pause panel as on the level that a restart brings back: by a mouse click a frame
// apart, by one whose press and release come in the same frame (as a fast click gives them), and
// by a finger.
TEST(WindowAdverts, TheFirstTapAfterAnAdvertAtPauseOrRestartWorks) {
  enum class Way { Click, FastClick, Finger };
  for (const Way way : {Way::Click, Way::FastClick, Way::Finger}) {
    SCOPED_TRACE(way == Way::Click ? "click" : way == Way::FastClick ? "fast click" : "finger");
    WindowGame game(1280, 720, true);
    ASSERT_TRUE(game.opened()) << game.error();
    const auto tap = [&](glm::vec2 at) {
      if (way == Way::Click) return click(game, at);
      if (way == Way::FastClick) {
        game.mouse(at, true);
        game.mouse(at, false);
      } else {
        game.finger(3, at, SDL_FINGERDOWN);
        game.frames(1);
        game.finger(3, at, SDL_FINGERUP);
      }
      game.frames(2);
    };
    game.to_main_menu(2, kBootWithAdverts);
    ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                          "call CanvasManager.SetLevel 0\n"),
              "");
    close_every_advert(game);
    game.frames(int(2.5f * 60.f));
    const char* pause_btn = "Canvas/Hud/CameraOrbitCanvas/PauseBtn";

    tap(centre_of(game, pause_btn));
    ASSERT_TRUE(CanvasManager::instance->PausePanel->active_in_hierarchy());
    ASSERT_NE(front(game), nullptr) << "Pause asks for an interstitial";
    tap(close_button(game));
    ASSERT_EQ(front(game), nullptr);
    tap(centre_of(game, "Canvas/PausePanel/ResumeBtn"));
    EXPECT_FALSE(CanvasManager::instance->PausePanel->active_in_hierarchy()) << "the first tap after the advert resumes";
    EXPECT_EQ(game.engine().time().time_scale, 1.f);

    tap(centre_of(game, pause_btn));
    close_every_advert(game);
    game.frames(2);
    tap(centre_of(game, "Canvas/PausePanel/RestartBtn"));
    for (int k = 0; k < 240 && !front(game); ++k) game.frames(1);
    ASSERT_NE(front(game), nullptr) << "the restart asks for an interstitial";
    for (int k = 0; k < 4 && front(game); ++k) tap(close_button(game));
    ASSERT_EQ(front(game), nullptr);
    game.frames(int(2.5f * 60.f));
    ASSERT_NE(CanvasManager::instance, nullptr);
    ASSERT_FALSE(CanvasManager::instance->PausePanel->active_in_hierarchy());
    tap(centre_of(game, pause_btn));
    EXPECT_TRUE(CanvasManager::instance->PausePanel->active_in_hierarchy()) << "the first tap after the advert pauses";
  }
}

TEST(WindowAdverts, OnATallerScreenTheCloseButtonKeepsToTheTopAndClosesThere) {
  WindowGame game(960, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(2, kBootWithAdverts);
  ASSERT_GT(room_above(game), 1.f);
  ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
  ASSERT_NE(front(game), nullptr);
  game.frames(1);
  game.grab();
  const glm::vec2 close = close_button(game);
  EXPECT_GT(close.y, float(game.height()) - 100.f) << "within the top hundred pixels";
  EXPECT_TRUE(near_white(game.pixel_at(close + glm::vec2(0.f, 20.f))));
  click(game, close);
  EXPECT_EQ(front(game), nullptr);
}

TEST(WindowAdverts, EscThePhonesBackAndTheGamepadsBCloseTheAdvertAndTheFocusKeysWaitBehindIt) {
  WindowGame game(1280, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(2, kBootWithAdverts);
  const std::vector<std::function<void()>> closers = {[&] { game.key(SDLK_ESCAPE, true); },
                                                      [&] { game.key(SDLK_AC_BACK, true); },
                                                      [&] { game.pad_button(SDL_CONTROLLER_BUTTON_B); }};
  // The focus keys wait behind the advert: Tab, the arrows and Enter press nothing under it.
  ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
  ASSERT_NE(front(game), nullptr);
  CanvasManager* cm = CanvasManager::instance;
  ASSERT_NE(cm, nullptr);
  const int car = cm->i;
  for (SDL_Keycode k : {SDLK_TAB, SDLK_RIGHT, SDLK_RETURN, SDLK_TAB, SDLK_RETURN, SDLK_RIGHT, SDLK_RETURN}) {
    game.key(k, true);
    game.key(k, false);
    game.frames(1);
  }
  ASSERT_NE(front(game), nullptr);
  game.runtime().ad_screen().close_top();
  game.frames(2);
  EXPECT_EQ(cm->i, car);
  EXPECT_TRUE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy());
  game.window().detach();
  ASSERT_EQ(game.script("call CanvasManager.Back\nseconds 1\n"), "");
  game.attach();

  for (std::size_t k = 0; k < closers.size(); ++k) {
    ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
    ASSERT_NE(front(game), nullptr) << k;
    closers[k]();
    game.frames(2);
    EXPECT_EQ(front(game), nullptr) << k;
    // Esc, Back and B are Back in the showroom; the one that closed the advert went no further.
    EXPECT_TRUE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy()) << k;
    game.window().detach();  // the interstitial reloads unseen
    ASSERT_EQ(game.script("call CanvasManager.Back\nseconds 1\n"), "");
    game.attach();
  }
}

TEST(WindowAdverts, SkipPlaysTheRewardedVideoWithItsCountdownAndTheNextLevelFollowsItsClose) {
  WindowGame game(1280, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.frames_headless(kBootWithAdverts);
  // Into level 1, closing the adverts each step asks for, then into the far wall.
  for (const char* step : {"call CanvasManager.Play", "call CanvasManager.CarSelect", "call CanvasManager.SetMode",
                           "call CanvasManager.SetLevel 0"}) {
    ASSERT_EQ(game.script(std::string(step) + "\n"), "") << step;
    close_every_advert(game);
    game.frames_headless(60);
  }
  ASSERT_EQ(game.script("seconds 2\ngear P\nplace Showroom/Car0 0 0 29.5 0\nseconds 0.5\ngear D\ninput Vertical 1\n"), "");
  Object* failed = game.engine().find_path("Canvas/LevelFailedPanel");
  ASSERT_NE(failed, nullptr);
  for (int k = 0; k < 300 && !failed->active_in_hierarchy(); ++k) {
    close_every_advert(game);  // the crash asks for one
    game.frames_headless(1);
  }
  ASSERT_TRUE(failed->active_in_hierarchy()) << "the car never reached the wall";
  ASSERT_EQ(game.script("input Vertical 0\n"), "");
  close_every_advert(game);
  game.frames_headless(60);
  const int locks = game.runtime().prefs().get_int("LevelLocks", 1);

  game.attach();
  game.frames(1);
  click(game, centre_of(game, "Canvas/LevelFailedPanel/SkipBtn"));
  ASSERT_NE(front(game), nullptr);
  ASSERT_EQ(front(game)->format, AdFormat::RewardedVideo);
  EXPECT_EQ(front(game)->service, "ad network");

  // Two seconds in, the countdown's bar has filled from the left and not to the right.
  const auto frame = game.engine().time().frame_count;
  game.window().detach();
  game.frames_headless(120);
  game.attach();
  EXPECT_EQ(game.engine().time().frame_count, frame) << "the level waits behind the video";
  game.grab();
  EXPECT_TRUE(accent(game.pixel_at(on_screen(game, 650.f, 567.f))));
  EXPECT_FALSE(accent(game.pixel_at(on_screen(game, 1090.f, 567.f))));

  // Closed early: the skip was granted at once and the next level opens once the game goes on.
  click(game, close_button(game));
  EXPECT_EQ(front(game), nullptr);
  game.window().detach();
  for (int k = 0; k < 120 && game.runtime().prefs().get_int("LevelLocks", 1) == locks; ++k) game.frames_headless(1);
  EXPECT_EQ(game.runtime().prefs().get_int("LevelLocks", 1), locks + 1);
}

// Every button showing on the game's canvases.
void visible_buttons(const Object& o, std::vector<const Object*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (const Button* b = o.get<Button>(); b && b->enabled() && screen_rect(o)) out.push_back(&o);
  for (const Object* child : o.children()) visible_buttons(*child, out);
}

// The banner's two corners on screen.
ScreenRect banner_on_screen(WindowGame& game) {
  const AdRect r = game.runtime().ad_screen().banner_rect(room_above(game));
  return {on_screen(game, r.x, r.y + r.h), on_screen(game, r.x + r.w, r.y)};
}
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(WindowAdverts, TheBannerIsDrawnAtTheTopClearOfEveryButton) {
  WindowGame game(1280, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(2, kBootWithAdverts);
  const AdScreen& ads = game.runtime().ad_screen();
  ASSERT_TRUE(ads.banner().visible);

  // The main menu, the showroom and a level's driving view, at 16:9 and 4:3.
  const std::vector<std::vector<std::string>> screens = {
      {}, {"call CanvasManager.Play"}, {"call CanvasManager.CarSelect", "call CanvasManager.SetMode", "call CanvasManager.SetLevel 0", "seconds 2.3"}};
  for (const auto& steps : screens) {
    game.window().detach();  // the way there unseen
    for (const std::string& step : steps) {
      ASSERT_EQ(game.script(step + "\n"), "");
      close_every_advert(game);
    }
    game.attach();
    for (glm::ivec2 size : {glm::ivec2(960, 720), glm::ivec2(1280, 720)}) {
      game.window().set_size(size.x, size.y);
      game.frames(2);
      ASSERT_EQ(ads.banner().position, BannerPosition::Top);
      const ScreenRect banner = banner_on_screen(game);
      std::vector<const Object*> buttons;
      for (const Object* root : game.engine().roots())
        if (root->get<Canvas>()) visible_buttons(*root, buttons);
      ASSERT_FALSE(buttons.empty());
      for (const Object* o : buttons)
        EXPECT_FALSE(overlap(*screen_rect(*o), banner)) << o->name() << " under the banner at " << size.x << "x" << size.y;
      // Drawn where it lies: its white face by the bottom right corner, clear of the text.
      const AdRect r = ads.banner_rect(room_above(game));
      game.grab();
      EXPECT_TRUE(near_white(game.pixel_at(on_screen(game, r.x + r.w - 5.f, r.y + r.h - 5.f)))) << size.x << "x" << size.y;
    }
  }
}

// Once the screen has turned, the banner stands at its custom offset (x 0, y 100), as the banner
// component places it, and there it lies over the showroom's first class tab. It takes no taps,
// so the tab under it still works.
TEST(WindowAdverts, TheTurnedBannerLiesOverTheFirstClassTabAndTapsStillReachTheTab) {
  WindowGame game(1280, 720, true);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(2, kBootWithAdverts);
  ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
  close_every_advert(game);
  ASSERT_EQ(game.script("call CanvasManager.Next\n"), "");
  game.window().set_size(360, 780);
  game.frames(2);
  game.window().set_size(1280, 720);
  game.frames(2);
  const AdScreen& ads = game.runtime().ad_screen();
  ASSERT_EQ(ads.banner().position, BannerPosition::Custom);
  const ScreenRect banner = banner_on_screen(game);
  Object* tab = game.engine().find_path("Canvas/GaragePanel/ClassTabs/ClassTab0");
  ASSERT_NE(tab, nullptr);
  const ScreenRect under = *screen_rect(*tab);
  ASSERT_TRUE(overlap(under, banner));
  game.grab();
  const AdRect r = ads.banner_rect(room_above(game));
  EXPECT_TRUE(near_white(game.pixel_at(on_screen(game, r.x + r.w - 5.f, r.y + r.h - 5.f))));

  CanvasManager* cm = CanvasManager::instance;
  ASSERT_NE(cm, nullptr);
  ASSERT_NE(cm->i, 0);
  const glm::vec2 both{(std::max(under.min.x, banner.min.x) + std::min(under.max.x, banner.max.x)) * 0.5f,
                       (std::max(under.min.y, banner.min.y) + std::min(under.max.y, banner.max.y)) * 0.5f};
  click(game, both);
  EXPECT_EQ(cm->i, 0);
}

}  // namespace
}  // namespace bl::test

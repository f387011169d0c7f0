// A phone's app events pushed into a running window, as SDL delivers them from the system: the
// background pauses the level, silences it, lifts the fingers, stops the drawing and leaves saved
// progress whole in its file; coming back draws again, still paused; low memory lets the
// renderer's meshes and textures go and the next frame makes them again, the same picture;
// terminating ends the run.
#include "window/window_fixture.h"

#include <filesystem>

#include "app/window_game.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

void to_level_in_drive(WindowGame& game) {
  ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n"
                        "call CanvasManager.SetMode\ncall CanvasManager.SetLevel 0\nseconds 2.3\ngear D\n"),
            "");
}

void push_app_event(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

std::filesystem::path prefs_file(WindowGame& game) { return game.runtime().prefs().file(); }

// What a copy of the saved-progress file alone holds for `key` (a phone's backup copies it so).
int copied_file_reads(WindowGame& game, const char* key) {
  const auto copy = prefs_file(game).parent_path() / "copy" / "progress.sqlite3";
  std::filesystem::remove_all(copy.parent_path());
  std::filesystem::create_directory(copy.parent_path());
  std::filesystem::copy_file(prefs_file(game), copy);
  return PrefStore::open(copy)->get_int(key, -1);
}

// Pixels (RGBA) whose colour differs by more than one step.
int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int differ = 0;
  for (std::size_t k = 0; k + 3 < a.size() && k + 3 < b.size(); k += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[k + c]) - int(b[k + c])) > 1) {
        ++differ;
        break;
      }
  return differ;
}

TEST(WindowLifecycle, TheBackgroundPausesSilencesAndStopsDrawingAndComingBackDrawsStillPaused) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  to_level_in_drive(game);
  game.attach();
  Object* gas = game.engine().find_path("Canvas/Hud/VantorCanvas/Driving/Gas");
  ASSERT_NE(gas, nullptr);
  game.finger(1, screen_rect(*gas)->centre(), SDL_FINGERDOWN);
  game.frames(2);
  ASSERT_TRUE(gas->get<Vantor_UIDashboardButton>()->held());
  ASSERT_TRUE(level_running(game.engine()));
  ASSERT_FALSE(level_paused(game.engine()));
  ASSERT_FALSE(game.runtime().audio().suspended());
  ASSERT_TRUE(game.runtime().prefs().set_int("Coins", 4321));

  for (const Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}) {
    push_app_event(type);
    game.frames(1);
    EXPECT_TRUE(game.window().in_background()) << type;
    EXPECT_TRUE(level_paused(game.engine())) << type;
    EXPECT_TRUE(game.runtime().audio().suspended()) << type;
    EXPECT_FALSE(gas->get<Vantor_UIDashboardButton>()->held()) << "no finger-up comes from the background";
  }
  EXPECT_EQ(std::filesystem::file_size(prefs_file(game).string() + "-wal"), 0u);
  EXPECT_EQ(copied_file_reads(game, "Coins"), 4321);

  const long long drawn = game.window().frames_drawn();
  push_app_event(SDL_APP_WILLENTERFOREGROUND);
  game.frames(5);
  EXPECT_EQ(game.window().frames_drawn(), drawn) << "nothing is drawn until the game is back";
  EXPECT_TRUE(game.runtime().audio().suspended());

  push_app_event(SDL_APP_DIDENTERFOREGROUND);
  game.frames(2);
  EXPECT_FALSE(game.window().in_background());
  // Drawn again at once, and from then on whenever it changes (a still paused level: not again).
  EXPECT_GE(game.window().frames_drawn(), drawn + 1);
  EXPECT_FALSE(game.runtime().audio().suspended());
  EXPECT_TRUE(level_paused(game.engine())) << "the player resumes";
  EXPECT_TRUE(level_running(game.engine()));
}

// A level that has ended stays on its panel through the background: no pause panel over its buttons.
TEST(WindowLifecycle, TheBackgroundPausesNothingOverACrashPanel) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  to_level_in_drive(game);
  ASSERT_EQ(game.script("place Showroom/Car0 0 0 26 0\ninput Vertical 1\nseconds 4\ninput Vertical 0\n"), "");
  const Object* crash = game.engine().find_path("Canvas/LevelFailedPanel");
  ASSERT_TRUE(crash && crash->active_in_hierarchy());
  game.attach();
  push_app_event(SDL_APP_WILLENTERBACKGROUND);
  game.frames(1);
  EXPECT_TRUE(game.window().in_background());
  EXPECT_FALSE(level_paused(game.engine()));
  push_app_event(SDL_APP_DIDENTERFOREGROUND);
  game.frames(2);
  EXPECT_FALSE(level_paused(game.engine()));
  EXPECT_TRUE(crash->active_in_hierarchy());
}

TEST(WindowLifecycle, LowMemoryLetsTheScenesMeshesAndTexturesGoAndTheNextFrameMakesThemAgain) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  to_level_in_drive(game);
  game.attach();
  // Once to the background and back: the level stands paused, the pause panel settled over it.
  push_app_event(SDL_APP_WILLENTERBACKGROUND);
  game.frames(1);
  push_app_event(SDL_APP_DIDENTERFOREGROUND);
  game.frames(60);
  std::vector<std::uint8_t> before, after;
  int w = 0, h = 0;
  ASSERT_TRUE(game.window().read_pixels(before, w, h));
  const SceneRenderer& renderer = game.window().scene_renderer();
  const int meshes = renderer.meshes_on_gpu(), textures = renderer.textures_on_gpu();
  ASSERT_GT(meshes, 0);
  ASSERT_GT(textures, 0);

  // As a phone sends it: in the background, where nothing draws them again at once.
  push_app_event(SDL_APP_WILLENTERBACKGROUND);
  push_app_event(SDL_APP_LOWMEMORY);
  game.frames(1);
  EXPECT_EQ(renderer.meshes_on_gpu(), 0);
  EXPECT_EQ(renderer.textures_on_gpu(), 0);
  push_app_event(SDL_APP_DIDENTERFOREGROUND);
  game.frames(1);
  EXPECT_EQ(renderer.meshes_on_gpu(), meshes);
  EXPECT_EQ(renderer.textures_on_gpu(), textures);
  ASSERT_TRUE(game.window().read_pixels(after, w, h));
  EXPECT_EQ(differing(before, after), 0);
}

TEST(WindowLifecycle, TerminatingEndsTheRunWithSavedProgressWholeInItsFile) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("seconds 2.3\n"), "");
  game.attach();
  ASSERT_TRUE(game.runtime().prefs().set_int("Coins", 77));
  push_app_event(SDL_APP_TERMINATING);
  game.frames(1);
  EXPECT_TRUE(game.window().close_requested());
  EXPECT_TRUE(game.runtime().quit_requested());
  EXPECT_EQ(copied_file_reads(game, "Coins"), 77);
}

}  // namespace
}  // namespace bl::test

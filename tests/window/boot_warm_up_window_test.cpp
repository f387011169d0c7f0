// The boot wait in a window gets the main scene's drawing ready: the garage's body textures are
// made and uploaded while the title shows, with the meshes that take no parameters, and the main
// scene's build makes none of the textures again.
// A headless boot makes them with the main scene, as it always did.
#include "window/window_fixture.h"

#include <map>

#include "platform/render/gl/scene_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/texture_table.h"
#include "scenes/content.h"
#include "scenes/garage_textures.h"

namespace bl::test {
namespace {

// Every garage texture's name: the content's slots and each car's default.
std::vector<std::string> garage_texture_names() {
  const GameContent& c = game_content();
  std::vector<std::string> names;
  for (const TextureSlot& slot : c.textures) names.push_back(slot.name);
  for (int n = 0; n < int(c.cars.size()); ++n) names.push_back(default_texture_name(n));
  return names;
}

// Frames until the one that loads the main scene is next (at most the boot wait).
void to_last_boot_frame(WindowGame& game, bool headless) {
  for (int k = 0; k < int(2.3f * 60.f); ++k) {
    if (headless) game.frames_headless(1);
    else game.frames(1);
    if (game.engine().time().unscaled_time > 2.1) break;
  }
  ASSERT_EQ(game.engine().active_scene_index(), 0);
}

TEST(BootWarmUp, TheWindowsBootWaitMakesAndUploadsTheGarageTexturesAndTheMainSceneMakesNoneAgain) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  game.attach();
  to_last_boot_frame(game, false);
  const TextureTable* table = game.engine().service<TextureTable>();
  ASSERT_NE(table, nullptr);
  const std::vector<std::string> names = garage_texture_names();
  std::map<std::string, std::uint64_t> versions;
  for (const std::string& name : names) {
    const TextureData* t = table->find(name);
    ASSERT_NE(t, nullptr) << name << " not made in the boot wait";
    versions[name] = t->version;
  }
  const SceneRenderer& renderer = game.window().scene_renderer();
  EXPECT_GE(renderer.textures_on_gpu(), int(names.size()));
  // And the meshes any scene may ask for by a name without parameters, the showroom's stage too.
  EXPECT_GE(renderer.meshes_on_gpu(), int(fixed_mesh_names().size()));

  game.frames(30);
  ASSERT_EQ(game.engine().active_scene_name(), "Main");
  for (const std::string& name : names) EXPECT_EQ(table->find(name)->version, versions[name]) << name << " made twice";
  EXPECT_GE(renderer.textures_on_gpu(), int(names.size()));
}

// The boot wait builds the lit programs the game draws with and no more (each costs a software
// GL a megabyte or two): none is built afterwards in the main menu, the showroom or a level, with
// the car's neon off and on (the underglow lights every surface with a program of its own).
TEST(BootWarmUp, TheBootWaitBuildsEveryLitProgramTheMenuTheShowroomAndALevelDrawWith) {
  for (const bool neon : {false, true}) {
    SCOPED_TRACE(neon ? "neon on" : "neon off");
    WindowGame game(640, 360);
    ASSERT_TRUE(game.opened()) << game.error();
    if (neon) {
      ASSERT_EQ(game.script("pref-int Car0Neon 1\npref-int Car0NeonColor 6\n"), "");
    }
    game.attach();
    to_last_boot_frame(game, false);
    const SceneRenderer& renderer = game.window().scene_renderer();
    const int built = renderer.lit_programs_built();
    EXPECT_GT(built, 1);
    EXPECT_LT(built, 16) << "every program is built, drawn or not";
    game.frames(30);
    ASSERT_EQ(game.engine().active_scene_name(), "Main");
    ASSERT_EQ(game.script("call CanvasManager.Play\nframes 30\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                "pref-int SelectedCar 0\ncall CanvasManager.SetLevel 0\nseconds 2.3\n"
                "expect active Canvas/Hud/VantorCanvas/Driving\nframes 30\n"),
              "");
    EXPECT_EQ(renderer.lit_programs_built(), built);
  }
}

TEST(BootWarmUp, AHeadlessBootWaitMakesNoTextureBeforeTheMainScene) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  to_last_boot_frame(game, true);
  const TextureTable* table = game.engine().service<TextureTable>();
  ASSERT_NE(table, nullptr);
  for (const std::string& name : garage_texture_names()) EXPECT_EQ(table->find(name), nullptr) << name;
  game.frames_headless(30);
  ASSERT_EQ(game.engine().active_scene_name(), "Main");
  for (const std::string& name : garage_texture_names()) EXPECT_NE(table->find(name), nullptr) << name;
}

}  // namespace
}  // namespace bl::test

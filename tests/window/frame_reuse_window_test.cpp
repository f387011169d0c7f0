// Frames that would come out as the last one drawn are not drawn again: the still menu costs next
// to nothing, the UI is drawn anew over a kept scene, and what is kept is what was drawn.
#include "window/window_fixture.h"

#include <epoxy/gl.h>

#include <cmath>
#include <functional>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/render/mesh_renderer.h"

namespace bl::test {
namespace {

// The window's framebuffer as it stands, without drawing anything.
std::vector<std::uint8_t> window_pixels(GameWindow& window) {
  std::vector<std::uint8_t> rgba(std::size_t(window.width()) * std::size_t(window.height()) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, window.width(), window.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// The first active object drawn with a mesh: the scene has several; any will do.
Object* first_drawn(const Object& o) {
  if (o.active_in_hierarchy() && o.get<MeshRenderer>() && o.get<MeshRenderer>()->enabled()) return const_cast<Object*>(&o);
  for (const Object* child : o.children())
    if (Object* found = first_drawn(*child)) return found;
  return nullptr;
}

TEST(FrameReuse, AStillScreenIsNotDrawnAgainAndAChangeInTheUiAloneKeepsTheScene) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(300);  // the menu's camera comes to rest
  const long long shown = game.window().frames_drawn();
  game.frames(60);
  EXPECT_EQ(game.window().frames_drawn(), shown) << "nothing changed in a second: nothing drawn";

  // The keyboard's focus ring on the first button, which pulses: only the UI changes, frame
  // after frame, and the scene is put on again from where it was kept.
  game.key(SDLK_TAB, true);
  game.frames(1);
  game.key(SDLK_TAB, false);
  EXPECT_EQ(game.window().frames_drawn(), shown + 1);
  EXPECT_FALSE(game.window().scene_drawn());
  for (int k = 0; k < 30; ++k) {
    game.frames(1);
    EXPECT_FALSE(game.window().scene_drawn()) << k;
  }
  EXPECT_GT(game.window().frames_drawn(), shown + 10);

  // The screenshot reads a frame drawn whole.
  game.grab();
  EXPECT_TRUE(game.window().scene_drawn());
}

// A screen that has stood still for half a second runs the engine's frame only every fourth
// display interval; an event waiting (a key, a touch) gets its frame at the next one all the same,
// and once something moves again every interval runs.
TEST(FrameReuse, AStillScreenRunsFewerFramesAndAnEventStillGetsTheNextOne) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(300);  // the menu's camera comes to rest
  const long long shown = game.window().frames_drawn();
  int ran = 0;
  for (int k = 0; k < 30 + 40; ++k) ran += game.window().real_time_frame() ? 1 : 0;
  EXPECT_EQ(game.window().frames_drawn(), shown) << "the menu stood still";
  EXPECT_NEAR(ran, 30 + 40 / 4, 1);
  // The keyboard's focus ring on the first button, which pulses: drawn in the very next frame.
  game.key(SDLK_TAB, true);
  EXPECT_TRUE(game.window().real_time_frame());
  EXPECT_EQ(game.window().frames_drawn(), shown + 1);
  game.key(SDLK_TAB, false);
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(game.window().real_time_frame()) << k;
}

TEST(FrameReuse, TheKeptSceneIsThePictureThatWasDrawn) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(300);  // the menu's camera comes to rest
  Engine& engine = game.engine();
  SceneRenderer& scene = game.window().scene_renderer();
  const int w = game.window().width(), h = game.window().height();
  scene.prepare(engine, w, h);
  scene.render(engine);
  const std::vector<std::uint8_t> drawn = window_pixels(game.window());
  glClearColor(1.f, 0.f, 1.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(scene.present_kept(w, h));
  EXPECT_TRUE(window_pixels(game.window()) == drawn);
  EXPECT_FALSE(scene.present_kept(w + 1, h)) << "kept for this size only";
}

// What makes a frame differ from the last one drawn, and what does not.
TEST(FrameReuse, AFrameIsDrawnAgainWhenWhatItShowsChangesAndNotForTheLastBitsOfAFloat) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu(300);  // the menu's camera comes to rest
  Engine& engine = game.engine();
  SceneRenderer& scene = game.window().scene_renderer();
  const int w = game.window().width(), h = game.window().height();
  Object* thing = nullptr;
  for (const Object* root : engine.roots())
    if (!thing) thing = first_drawn(*root);
  ASSERT_NE(thing, nullptr);
  Object& camera = Camera::main(engine)->object();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool drawn_again;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a thing moved by a millimetre",
       [&] { thing->set_position(thing->position() + Vec3{0.001f, 0.f, 0.f}); }, true},
      {"its colour a step lighter",
       [&] { thing->get<MeshRenderer>()->material.color.r += 1.f / 255.f; }, true},
      {"hidden", [&] { thing->get<MeshRenderer>()->set_enabled(false); }, true},
      {"the camera moved in the last bit of its floats",
       [&] {
         const Vec3 p = camera.position();
         camera.set_position({std::nextafter(p.x, 1e9f), p.y, std::nextafter(p.z, -1e9f)});
       },
       false},
      {"the camera moved by a centimetre", [&] { camera.set_position(camera.position() + Vec3{0.01f, 0.f, 0.f}); }, true},
  };
  for (const Case& c : cases) {
    scene.prepare(engine, w, h);
    scene.render(engine);
    c.change();
    EXPECT_EQ(scene.prepare(engine, w, h), c.drawn_again) << c.what;
  }
  scene.render(engine);
  EXPECT_TRUE(scene.prepare(engine, w + 2, h)) << "a new size";
}

}  // namespace
}  // namespace bl::test

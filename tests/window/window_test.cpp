// What a player sees in the window, read back from the framebuffer.
#include "window/window_fixture.h"

#include <cmath>
#include <set>

#include "flow/canvas_manager.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include <fstream>

namespace bl::test {
namespace {

// The main menu's Play button: blue, whatever the hover state does to its shade.
bool is_button_blue(Pixel p) { return p.b > 150 && p.b > p.r + 80 && p.g > p.r; }

Object& play_button(Engine& e) {
  Object* play = e.find_path("Canvas/MainPanel/PlayBtn");
  EXPECT_NE(play, nullptr);
  return *play;
}


TEST(Window, MainMenuIsDrawnWhereTheHitTestPutsItAndAClickOnPlayOpensTheShowroom) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  game.grab();

  // Not a blank frame: the sky, the panels and the text give many colours.
  std::set<int> colours;
  for (int y = 0; y < game.height(); y += 9)
    for (int x = 0; x < game.width(); x += 9) {
      const Pixel p = game.pixel(x, y);
      colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  EXPECT_GT(colours.size(), 12u);

  // The button is drawn over the whole rectangle the hit test gives it (a little inside its
  // rounded corners, clear of its label), and not beside it.
  const ScreenRect rect = *screen_rect(play_button(game.engine()));
  const glm::vec2 inset{24.f, 18.f};
  for (glm::vec2 p : {glm::vec2(rect.min.x + inset.x, rect.centre().y), rect.min + inset, rect.max - inset, glm::vec2(rect.min.x + inset.x, rect.max.y - inset.y)})
    EXPECT_TRUE(is_button_blue(game.pixel_at(p))) << p.x << "," << p.y;
  EXPECT_FALSE(is_button_blue(game.pixel_at({rect.max.x + 30.f, rect.centre().y})));
  EXPECT_EQ(resolve_tap(game.engine(), rect.centre()).button, play_button(game.engine()).get<Button>());

  // A click: down and up on the button, a frame apart, as a real mouse does.
  game.mouse(rect.centre(), true);
  game.frames(1);
  game.mouse(rect.centre(), false);
  game.frames(2);
  Object* garage = game.engine().find_path("Canvas/GaragePanel");
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->active_in_hierarchy());
  EXPECT_FALSE(game.engine().find_path("Canvas/MainPanel")->active_in_hierarchy());
}

// A button's drop shadow shows as a dark strip under its face (only that strip is drawn), and
// the face above it is whole.
TEST(Window, AButtonsDropShadowShowsJustBelowItsFace) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  game.grab();
  const ScreenRect rect = *screen_rect(play_button(game.engine()));
  const float x = rect.centre().x;
  const Pixel face = game.pixel_at({x, rect.min.y + 3.f}), shadow = game.pixel_at({x, rect.min.y - 2.f}),
              beyond = game.pixel_at({x, rect.min.y - 10.f});
  EXPECT_TRUE(is_button_blue(face));
  const auto brightness = [](Pixel p) { return p.r + p.g + p.b; };
  EXPECT_LT(brightness(shadow) + 30, brightness(beyond)) << "the shadow darkens what is under the button";
}

// The font atlas reaches the GPU as coverage: a label is glyph strokes with the button showing
// between them, not nothing and not solid boxes where the glyphs' quads lie.
TEST(Window, AButtonsLabelIsDrawnAsGlyphsOverTheButton) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  game.grab();
  // The band through the middle of the label: where it is white, from its first white pixel to
  // its last, and how much of that span is white.
  const ScreenRect rect = *screen_rect(play_button(game.engine()));
  const int y0 = int(rect.centre().y - (rect.max.y - rect.min.y) * 0.1f), y1 = int(rect.centre().y + (rect.max.y - rect.min.y) * 0.1f);
  int white = 0, blue = 0, first = int(rect.max.x), last = int(rect.min.x);
  for (int y = y0; y <= y1; ++y)
    for (int x = int(rect.min.x); x < int(rect.max.x); ++x) {
      const Pixel p = game.pixel_at({float(x), float(y)});
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        ++white;
        first = std::min(first, x);
        last = std::max(last, x);
      } else if (is_button_blue(p)) {
        ++blue;
      }
    }
  ASSERT_GT(white, 40) << "no text drawn on the button";
  EXPECT_GT(blue, white) << "the label is not drawn over the button";
  const double span = double(last - first + 1) * double(y1 - y0 + 1);
  EXPECT_LT(double(white) / span, 0.6) << "the label is solid boxes where its glyphs lie";
}

TEST(Window, APressThatSlidesOffTheButtonBeforeReleaseIsNoTap) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  const ScreenRect rect = *screen_rect(play_button(game.engine()));
  game.mouse(rect.centre(), true);
  game.frames(1);
  game.mouse({rect.max.x + 200.f, rect.centre().y}, false);
  game.frames(2);
  EXPECT_TRUE(game.engine().find_path("Canvas/MainPanel")->active_in_hierarchy());
}

TEST(Window, AResizeKeepsTheLayoutAndTheButtonsWhereTheyAreDrawn) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  // 4:3 and a tall phone's 9:19.5: the reference canvas scales to the width and stays whole.
  for (glm::ivec2 size : {glm::ivec2(960, 720), glm::ivec2(360, 780), glm::ivec2(1280, 720)}) {
    game.window().set_size(size.x, size.y);
    game.frames(2);
    ASSERT_EQ(game.engine().app().screen_width(), game.window().width());
    game.grab();
    const ScreenRect rect = *screen_rect(play_button(game.engine()));
    const float scale = float(game.width()) / 1280.f;
    EXPECT_NEAR(rect.max.x - rect.min.x, 340.f * scale, 1.f) << size.x;
    EXPECT_NEAR(rect.centre().x, float(game.width()) * 0.5f, 1.f) << size.x;
    EXPECT_GE(rect.min.y, 0.f);
    EXPECT_LE(rect.max.y, float(game.height()));
    // Left of the label, clear of the rounded corners.
    const glm::vec2 clear{rect.min.x + (rect.max.x - rect.min.x) * 0.12f, rect.centre().y};
    EXPECT_TRUE(is_button_blue(game.pixel_at(clear))) << size.x << "x" << size.y;
    EXPECT_EQ(resolve_tap(game.engine(), rect.centre()).button, play_button(game.engine()).get<Button>());
  }
}

// In a window wider than 16:9 the canvas fits by the height: the level page's next sub-page lies
// in the window beside it, but outside the reference canvas, so it is neither drawn nor tapped.
TEST(Window, AWideWindowShowsAndTapsOnlyTheReferenceCanvas) {
  WindowGame game(1600, 500);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("pref-int LevelLocks 20\nseconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n"
                        "call CanvasManager.SetMode\nframes 1\n"),
            "");
  game.attach();
  game.frames(2);
  game.grab();
  const ScreenRect area = *screen_rect(*game.engine().find_path("Canvas"));
  EXPECT_NEAR(area.max.y - area.min.y, 500.f, 0.5f);
  EXPECT_GT(area.min.x, 100.f) << "room beside it";

  Object* shown = game.engine().find_path("Canvas/LevelPanel/Points/Page0/LevelBtn2");
  Object* next = game.engine().find_path("Canvas/LevelPanel/Points/Page1/LevelBtn9");
  ASSERT_TRUE(shown && next);
  const ScreenRect s = *screen_rect(*shown), n = *screen_rect(*next);
  ASSERT_GT(n.centre().x, area.max.x);
  ASSERT_LT(n.centre().x, float(game.width()));
  EXPECT_EQ(resolve_tap(game.engine(), s.centre()).button, shown->get<Button>());
  EXPECT_EQ(resolve_tap(game.engine(), n.centre()).button, nullptr);
  const glm::vec2 clear_of_label{s.min.x + (s.max.x - s.min.x) * 0.15f, s.centre().y};
  EXPECT_TRUE(is_button_blue(game.pixel_at(clear_of_label)));
  EXPECT_FALSE(is_button_blue(game.pixel_at({n.min.x + (n.max.x - n.min.x) * 0.15f, n.centre().y})));
}

// The keyboard's focus: the first arrow shows it (a ring in the accent colour around Play), the
// next moves it, Enter presses what it is on, and a click hides it again.
TEST(Window, TheKeyboardFocusIsRingedAndEnterPressesIt) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  const ScreenRect play = *screen_rect(play_button(game.engine()));
  const auto ringed = [&](const ScreenRect& r) {
    // Just outside the middle of the top edge, where the ring runs and no button is drawn.
    const Pixel p = game.pixel_at({r.centre().x, r.max.y + 4.f});
    return p.r > 200 && p.g > 140 && p.b < 90;
  };
  game.grab();
  EXPECT_FALSE(ringed(play)) << "no ring before the keyboard navigates";

  const auto tap_key = [&](SDL_Keycode k) {
    game.key(k, true);
    game.frames(1);
    game.key(k, false);
    game.frames(1);
  };
  tap_key(SDLK_DOWN);
  game.grab();
  EXPECT_TRUE(ringed(play)) << "the first push shows where the focus is";
  tap_key(SDLK_DOWN);
  game.grab();
  const ScreenRect exit = *screen_rect(*game.engine().find_path("Canvas/MainPanel/ExitBtn"));
  EXPECT_FALSE(ringed(play));
  EXPECT_TRUE(ringed(exit));

  // A click anywhere hides the ring; back on Play, Enter opens the showroom.
  game.mouse({20.f, 20.f}, true);
  game.frames(1);
  game.mouse({20.f, 20.f}, false);
  game.frames(1);
  game.grab();
  EXPECT_FALSE(ringed(exit));
  tap_key(SDLK_UP);  // shows
  tap_key(SDLK_UP);  // moves
  tap_key(SDLK_RETURN);
  game.frames(1);
  EXPECT_TRUE(game.engine().find_path("Canvas/GaragePanel")->active_in_hierarchy());
}

TEST(Window, AScreenshotIsAPngOfTheFrameAndAHeadlessRunSaysItCannot) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  game.to_main_menu();
  const std::filesystem::path file = game.runtime().data_folder() / "shot.png";
  std::string error;
  ASSERT_TRUE(game.window().screenshot(file, error)) << error;
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  game.window().detach();  // as a headless run has it: no window
  EXPECT_NE(game.script("screenshot " + (game.runtime().data_folder() / "x.png").string()).find("headless"),
            std::string::npos);
}


// Each lit draw gets a shader without the parts it has no use for (a texture, grain, gloss, the
// underglow); the picture is the one the shader with all of them draws.
// The showroom (glossy paint, glass, the lit floor, the underglow) and level 1 (grained asphalt,
// painted lines, walls, cones, the bay's marker and its lines).
const char* const kShowroomAndLevel[] = {
    "seconds 2.3\ncall CanvasManager.Play\nframes 30\n",
    "seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
    "call CanvasManager.SetLevel 0\nseconds 2.3\n",
};

// Level 19: a lot lined with parked cars, near and far.
const char* const kLevel19 =
    "seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
    "pref-int SelectedCar 3\ncall CanvasManager.SetLevel 18\nseconds 2.3\n";

std::vector<Pixel> frame_pixels(WindowGame& game) {
  game.grab();
  std::vector<Pixel> pixels;
  for (int y = 0; y < game.height(); ++y)
    for (int x = 0; x < game.width(); ++x) pixels.push_back(game.pixel(x, y));
  return pixels;
}

// Pixels whose channels differ by more than one step.
int differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  int differ = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (std::abs(a[k].r - b[k].r) > 1 || std::abs(a[k].g - b[k].g) > 1 || std::abs(a[k].b - b[k].b) > 1) ++differ;
  return differ;
}

TEST(Window, LeavingOutWhatALitDrawLacksChangesNoPixel) {
  for (const char* scene : kShowroomAndLevel) {
    WindowGame game(640, 360);
    ASSERT_TRUE(game.opened()) << game.error();
    ASSERT_EQ(game.script(scene), "");
    game.attach();
    const std::vector<Pixel> fitted = frame_pixels(game);
    game.window().scene_renderer().use_every_lit_feature(true);
    EXPECT_EQ(differing(fitted, frame_pixels(game)), 0) << scene;
    int lit = 0;
    for (const Pixel& p : fitted) lit += p.r + p.g + p.b > 60 ? 1 : 0;
    EXPECT_GT(lit, game.width() * game.height() / 2) << "the frame is drawn: " << scene;
  }
}

// Floors and the markings painted on them have nothing beneath them to shade: the shadow map
// leaves them out (most of its pixels) and the picture stays the same. (The town round a lot and
// the showroom's backdrop cast no shadow either, by choice rather than because they shade
// nothing, so they are put away here.)
TEST(Window, FloorsLeftOutOfTheShadowMapChangeNoPixel) {
  for (const char* scene : kShowroomAndLevel) {
    WindowGame game(640, 360);
    ASSERT_TRUE(game.opened()) << game.error();
    ASSERT_EQ(game.script(scene), "");
    if (Object* levels = game.engine().find_path("Levels"))
      for (Object* level : levels->children())
        if (Object* town = level->find_child("Surroundings")) town->set_active(false);
    if (Object* backdrop = game.engine().find_path("Showroom/Backdrop")) backdrop->set_active(false);
    game.attach();
    SceneRenderer& renderer = game.window().scene_renderer();
    const std::vector<Pixel> without_floors = frame_pixels(game);
    const int casters = renderer.shadow_triangles();
    renderer.cast_every_shadow(true);
    EXPECT_EQ(differing(without_floors, frame_pixels(game)), 0) << scene;
    EXPECT_GT(renderer.shadow_triangles(), casters) << "the floors were left out: " << scene;
    EXPECT_GT(casters, 0) << "what stands casts its shadow: " << scene;
  }
}

// The still casters' shadows are kept from frame to frame and only what moves is drawn over a
// copy of them: the same picture as the whole shadow map drawn anew, moving or not.
TEST(Window, KeepingTheStillCastersShadowsChangesNoPixel) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script(kLevel19), "");
  game.attach();
  ASSERT_EQ(game.script("gear D\ninput Vertical 0.6\nseconds 1\n"), "");  // driven for a second
  // A frame the window does not draw, so the car has moved when it next draws.
  game.window().detach();
  game.frames(1);
  game.attach();
  SceneRenderer& renderer = game.window().scene_renderer();
  const std::vector<Pixel> kept = frame_pixels(game);
  EXPECT_GT(renderer.shadow_triangles_drawn(), 0) << "the moving car is drawn";
  EXPECT_LT(renderer.shadow_triangles_drawn(), renderer.shadow_triangles() / 2) << "and the parked ones are kept";
  renderer.keep_still_shadows(false);
  const std::vector<Pixel> whole = frame_pixels(game);
  EXPECT_EQ(differing(kept, whole), 0);
  EXPECT_EQ(renderer.shadow_triangles_drawn(), renderer.shadow_triangles());
  // With nothing moving, the kept map is read as it is, and nothing is drawn into it.
  renderer.keep_still_shadows(true);
  frame_pixels(game);  // the kept map drawn anew, the car in it
  EXPECT_EQ(differing(whole, frame_pixels(game)), 0);
  EXPECT_EQ(renderer.shadow_triangles_drawn(), 0);
}

// Cars far enough away to be a few pixels across are drawn with their bevels cut square: fewer
// triangles, and a picture that differs only in a few pixels of the far cars (square edges on
// every car, or in every car's shadow, change thousands).
TEST(Window, FarCarsDrawnWithSquareEdgesLookTheSame) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  // During the level's intro, the camera held beyond the car park's near end, looking the length
  // of it: its far rows some 38 m away.
  ASSERT_EQ(game.script("seconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                        "pref-int SelectedCar 3\ncall CanvasManager.SetLevel 18\nframes 2\n"),
            "");
  Object& camera = *game.engine().find_with_tag("Cam");
  camera.set_position({-23.2f, 7.f, 3.25f});
  camera.set_rotation(look_rotation(Vec3(-4.5f, 0.5f, 5.55f) - camera.position()));
  game.attach();
  SceneRenderer& renderer = game.window().scene_renderer();
  const std::vector<Pixel> with_stand_ins = frame_pixels(game);
  const int triangles = renderer.triangles();
  renderer.use_full_meshes(true);
  const std::vector<Pixel> full = frame_pixels(game);
  // Parked cars are simple bodies even near, so their stand-ins save less than the shown cars' do.
  EXPECT_LT(triangles, renderer.triangles()) << "the far cars are simpler";
  EXPECT_LT(differing(with_stand_ins, full), 1500) << "and look the same";
}

// Software GL lets the drawing follow real-time frames: frames with time to spare draw the
// scene sharper, never past the top of the ladder; slow frames take it down to half size, the
// edge filter kept; a scale set by hand holds, filter and all, whatever the frames say.
TEST(WindowResolution, RealTimeFramesWithTimeToSpareSharpenTheSceneUnlessTheScaleIsSet) {
  for (const bool set_by_hand : {false, true}) {
    if (set_by_hand) setenv("BAYLINE_RENDER_SCALE", "0.5", 1);
    WindowGame game(640, 360);
    unsetenv("BAYLINE_RENDER_SCALE");
    ASSERT_TRUE(game.opened()) << game.error();
    SceneRenderer& renderer = game.window().scene_renderer();
    ASSERT_TRUE(renderer.quality().software);
    EXPECT_FLOAT_EQ(renderer.quality().scale, RenderQuality::kSoftwareScale);
    EXPECT_TRUE(renderer.quality().edge_filter);
    for (int k = 0; k < 60 * 60 * 3; ++k) game.window().frame_took(0.004);
    const float top = set_by_hand ? 0.5f : RenderQuality::kSoftwareLadder.back().scale;
    EXPECT_NEAR(renderer.quality().scale, top, 1e-4) << set_by_hand;
    EXPECT_TRUE(renderer.quality().edge_filter);
    // Slow frames take it back down: half size, the edge filter kept.
    for (int k = 0; k < 60 * 60; ++k) game.window().frame_took(0.05);
    EXPECT_NEAR(renderer.quality().scale, 0.5f, 1e-4) << set_by_hand;
    EXPECT_TRUE(renderer.quality().edge_filter) << set_by_hand;
  }
}

// A window of 1080 rows or more starts below half size, where the scene still has as many
// pixels as 720 rows' sharpest rung, and slow frames keep it there; shrunk, it leaves that rung
// at once (a smaller window has not the pixels to spare); grown again, slow frames take it back.
TEST(WindowResolution, OnlyALargeWindowDrawsTheSceneBelowHalfSize) {
  WindowGame game(1920, 1080);
  ASSERT_TRUE(game.opened()) << game.error();
  SceneRenderer& renderer = game.window().scene_renderer();
  ASSERT_TRUE(renderer.quality().software);
  const float lowest = RenderQuality::kSoftwareLadder.front().scale;
  ASSERT_LT(lowest, 0.5f);
  EXPECT_FLOAT_EQ(renderer.quality().scale, lowest);
  EXPECT_TRUE(renderer.quality().edge_filter);
  for (int k = 0; k < 60 * 60; ++k) game.window().frame_took(0.05);
  EXPECT_FLOAT_EQ(renderer.quality().scale, lowest);
  game.window().set_size(1280, 720);
  ASSERT_EQ(game.window().height(), 720);
  EXPECT_FLOAT_EQ(renderer.quality().scale, RenderQuality::kSoftwareScale);
  for (int k = 0; k < 60 * 60; ++k) game.window().frame_took(0.05);
  EXPECT_FLOAT_EQ(renderer.quality().scale, RenderQuality::kSoftwareScale);
  game.window().set_size(1920, 1080);
  for (int k = 0; k < 60; ++k) game.window().frame_took(0.05);
  EXPECT_FLOAT_EQ(renderer.quality().scale, lowest);
  EXPECT_TRUE(renderer.quality().edge_filter);
}

// Without the edge filter the picture is the same but for the edges the filter would have smoothed.
TEST(WindowResolution, WithoutTheEdgeFilterOnlyEdgesChange) {
  WindowGame game(640, 360);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script(kShowroomAndLevel[1]), "");
  game.attach();
  SceneRenderer& renderer = game.window().scene_renderer();
  const std::vector<Pixel> filtered = frame_pixels(game);
  renderer.set_edge_filter(false);
  const std::vector<Pixel> plain = frame_pixels(game);
  const int differ = differing(filtered, plain);
  EXPECT_GT(differ, 1000) << "the filter is off";
  EXPECT_LT(differ, int(plain.size()) / 10) << "only edges change";
}

}  // namespace
}  // namespace bl::test

// The same frames through a desktop OpenGL 3.3 core context and a GL ES 3.0 one, as a phone has
// (Mesa's llvmpipe offers both): the main menu, the showroom, the garage and a level. A call or
// a shader construct that GL ES lacks fails here, as an error, a window that cannot open or a
// picture that differs, rather than on a phone.
#include "window/window_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

namespace bl::test {
namespace {

struct Frame {
  std::vector<Pixel> pixels;
  int width = 0, height = 0;
  const Pixel& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

int channel_step(const Pixel& a, const Pixel& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The largest step between a pixel and its neighbours two pixels round: large on an edge, small
// on a surface. Two, because the scene may be drawn at half the window's size and scaled up,
// which spreads an edge of the scene over two of the window's pixels.
int contrast_around(const Frame& f, int x, int y) {
  int most = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int nx = std::clamp(x + dx, 0, f.width - 1), ny = std::clamp(y + dy, 0, f.height - 1);
      most = std::max(most, channel_step(f.at(x, y), f.at(nx, ny)));
    }
  return most;
}

// `script` played in a window whose context is GL ES or desktop GL, and the frame it shows.
Frame draw_through(bool gles, const char* script) {
  Frame f;
  WindowGame game(640, 360, false, gles);
  EXPECT_TRUE(game.opened()) << game.error();
  if (!game.opened()) return f;
  EXPECT_EQ(game.window().gles(), gles) << "the context asked for first";
  EXPECT_EQ(game.script(script), "");
  game.attach();
  game.frames(2);
  game.grab();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << (gles ? "GL ES" : "desktop GL");
  f.width = game.width();
  f.height = game.height();
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.pixels.push_back(game.pixel(x, y));
  return f;
}

struct Scene {
  const char* name;
  const char* script;
};

#define BOOT "pref-int HelpSeen 1\nseconds 2.3\n"
const Scene kScenes[] = {
    {"MainMenu", BOOT "frames 2\n"},
    {"Showroom", BOOT "press Canvas/MainPanel/PlayBtn\nseconds 0.5\n"},
    {"Garage", BOOT "press Canvas/MainPanel/PlayBtn\nframes 2\npress Canvas/GaragePanel/CustomizeBtn\nseconds 1\n"},
    {"Level", BOOT "call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
              "call CanvasManager.SetLevel 0\nseconds 2.3\ngear D\ninput Vertical 1\nseconds 0.5\n"},
};
#undef BOOT

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

class WindowGles : public ::testing::TestWithParam<Scene> {};

TEST_P(WindowGles, LooksTheSameThroughGlEsAsThroughDesktopGl) {
  const Scene& scene = GetParam();
  const Frame desktop = draw_through(false, scene.script);
  const Frame es = draw_through(true, scene.script);
  ASSERT_EQ(desktop.pixels.size(), es.pixels.size());
  ASSERT_FALSE(desktop.pixels.empty());
  int lit = 0, differ = 0, off_edges = 0;
  for (int y = 0; y < desktop.height; ++y)
    for (int x = 0; x < desktop.width; ++x) {
      const Pixel& p = desktop.at(x, y);
      lit += p.r + p.g + p.b > 60 ? 1 : 0;
      if (channel_step(p, es.at(x, y)) <= 2) continue;
      ++differ;
      // Rounding may move an edge by a fraction of a pixel, which changes a pixel by no more
      // than the edge's own step, however faint the edge (a dark tyre in its dark arch); a
      // surface must not change.
      const int step = channel_step(p, es.at(x, y));
      const int contrast = std::min(contrast_around(desktop, x, y), contrast_around(es, x, y));
      if (contrast < 24 && step > contrast) ++off_edges;
    }
  EXPECT_GT(lit, desktop.width * desktop.height / 2) << "the frame is drawn";
  EXPECT_EQ(off_edges, 0) << differ << " pixels differ";
  EXPECT_LT(differ, desktop.width * desktop.height / 200);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowGles, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bl::test

// The HUD's see-through pads as a player sees them over the ground of a level.
#include "window/window_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/object.h"

namespace bl::test {
namespace {

int luminance(Pixel p) { return (3 * p.r + 6 * p.g + p.b) / 10; }

// How far the pad's edge stands out from the ground just beyond it: the largest luminance gap
// between that ground and the pixels across the edge, at the middle of each side; the least of
// the four sides.
int edge_contrast(const WindowGame& game, const ScreenRect& r) {
  const glm::vec2 c = r.centre();
  const struct {
    glm::vec2 edge, out;
  } sides[] = {{{r.min.x, c.y}, {-1.f, 0.f}}, {{r.max.x, c.y}, {1.f, 0.f}},
               {{c.x, r.min.y}, {0.f, -1.f}}, {{c.x, r.max.y}, {0.f, 1.f}}};
  int least = 255;
  for (const auto& side : sides) {
    const int ground = luminance(game.pixel_at(side.edge + side.out * 7.f));
    int most = 0;
    for (float d = -3.f; d <= 3.f; d += 1.f)
      most = std::max(most, std::abs(luminance(game.pixel_at(side.edge + side.out * d)) - ground));
    least = std::min(least, most);
  }
  return least;
}

// Over the pale paving and the dark asphalt of the first level, from behind and from above, every
// pad's outline shows against the ground beside it.
TEST(WindowHudPads, EveryPadsEdgeShowsOverTheGroundBesideIt) {
  WindowGame game;
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n"
                        "call CanvasManager.SetMode\ncall CanvasManager.SetLevel 0\nseconds 2.3\n"),
            "");
  game.attach();
  for (const char* view : {"follow", "above"}) {
    SCOPED_TRACE(view);
    if (std::string(view) == "above") {
      ASSERT_EQ(game.script("key C down\nframes 1\nkey C up\nseconds 1.5\n"), "");
    }
    game.frames(2);
    game.grab();
    for (const char* pad : {"Left", "Right", "StartEngine", "Gas", "Brake", "Handbrake"}) {
      const Object* o = game.engine().find_path(std::string("Canvas/Hud/VantorCanvas/Driving/") + pad);
      ASSERT_NE(o, nullptr) << pad;
      EXPECT_GT(edge_contrast(game, *screen_rect(*o)), 45) << pad << " fades into the ground";
    }
  }
}

}  // namespace
}  // namespace bl::test

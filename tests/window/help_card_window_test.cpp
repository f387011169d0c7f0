// The how-to-play card as a player reads it: its two columns set as columns.
#include "window/window_fixture.h"

#include "platform/core/object.h"

namespace bl::test {
namespace {

bool is_glyph_white(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// The top row and the left column of the white glyphs drawn inside a label's box (in the PNG's
// rows, top down), or -1 each where none shows.
glm::ivec2 glyphs_top_left(const WindowGame& game, const Object& label) {
  const ScreenRect r = *screen_rect(label);
  glm::ivec2 found{-1, -1};
  for (int y = game.height() - int(r.max.y); y < game.height() - int(r.min.y); ++y) {
    for (int x = int(r.min.x); x < int(r.max.x); ++x) {
      if (!is_glyph_white(game.pixel(x, y))) continue;
      if (found.y < 0) found.y = y;
      if (found.x < 0 || x < found.x) found.x = x;
    }
  }
  return found;
}

// Each column's lines start at its title's left edge, and the two columns' first lines on one row,
// though the controls run a line longer than the scoring; in a 16:9 window large and small.
TEST(WindowHelpCard, ItsColumnsStartAtTheirTitlesAndOnOneRow) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
    SCOPED_TRACE(std::to_string(size.x));
    WindowGame game(size.x, size.y);
    ASSERT_TRUE(game.opened()) << game.error();
    ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\n"), "");
    game.attach();
    ASSERT_EQ(game.script("press Canvas/MainPanel/HowToPlayBtn\nframes 2\n"), "");
    game.grab();
    const float tolerance = 3.f * float(size.y) / 720.f + 1.f;
    glm::ivec2 body[2];
    int k = 0;
    for (const char* column : {"Controls", "Scoring"}) {
      SCOPED_TRACE(column);
      const std::string at = std::string("Canvas/HelpCard/Panel/") + column;
      const glm::ivec2 title = glyphs_top_left(game, *game.engine().find_path(at + "Title"));
      body[k] = glyphs_top_left(game, *game.engine().find_path(at));
      ASSERT_GE(title.x, 0);
      ASSERT_GE(body[k].x, 0);
      EXPECT_NEAR(float(body[k].x), float(title.x), tolerance) << "the lines start left of or right of their title";
      ++k;
    }
    EXPECT_NEAR(float(body[0].y), float(body[1].y), tolerance) << "the columns' first lines stand on different rows";
  }
}

}  // namespace
}  // namespace bl::test

// The real level pages: where the strip starts from the last level played, the page arrows during
// and after a slide, the lock icons and the unlock bars.
#include "game_fixture.h"

#include <limits>

namespace bl::test {
namespace {

float strip_x(Game& game, const std::string& page) {
  return game.engine().find_path(page + "/Points")->local_position().x;
}

void open_page(Game& game, bool impossible) {
  ASSERT_EQ(game.script(std::string("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.") +
                        (impossible ? "SetImpMode" : "SetMode") + "\n"),
            "");
}

TEST(LevelPages, StripStartsOnTheSubPageOfTheLastNormalLevel) {
  const std::pair<int, int> cases[] = {{0, 0}, {8, 0}, {9, 1}, {17, 1}, {18, 2}, {26, 2}};
  const float windows[3][2] = {{640.f, 642.f}, {-640.f, -638.f}, {-1920.f, -1916.f}};
  for (const auto& [levels, page] : cases) {
    for (bool impossible : {false, true}) {
      SCOPED_TRACE("Levels " + std::to_string(levels) + (impossible ? ", Impossible page" : ", Normal page"));
      Game game;
      game.prefs().set_int("Levels", levels);
      game.prefs().set_int("ImpLevels", 3);  // plays no part: both strips follow "Levels"
      game.boot();
      open_page(game, impossible);
      game.seconds(3.f);
      const std::string panel = impossible ? kImpPage : kNormalPage;
      const float x = strip_x(game, panel);
      EXPECT_GT(x, windows[page][0]);
      EXPECT_LT(x, windows[page][1]);
      EXPECT_EQ(game.active(panel + "/LeftLevel"), page < 2);
      EXPECT_EQ(game.active(panel + "/RightLevel"), page > 0);
    }
  }
}

TEST(LevelPages, ArrowsHideDuringASlideAndShowAgainOnTheNextSubPage) {
  Game game;
  game.boot();
  open_page(game, false);
  game.frames(2);
  const std::string left = kNormalPage + "/LeftLevel", right = kNormalPage + "/RightLevel";

  // The frame of the press still shows the arrows (they are checked before the strip moves); from
  // the next frame on, the strip is between windows and both are gone.
  ASSERT_EQ(game.script("press " + left + "\nframes 2\n"), "");
  EXPECT_FALSE(game.active(left));
  EXPECT_FALSE(game.active(right));
  EXPECT_NE(game.script("press " + left + "\n"), "") << "no second press while the strip slides";
  game.seconds(3.f);
  EXPECT_TRUE(game.active(left)) << "middle sub-page: both arrows";
  EXPECT_TRUE(game.active(right));
  EXPECT_TRUE(game.active(level_button(kNormalPage, 9)));

  ASSERT_EQ(game.script("press " + left + "\nseconds 3\n"), "");
  EXPECT_FALSE(game.active(left)) << "last sub-page: only the arrow back";
  EXPECT_TRUE(game.active(right));

  ASSERT_EQ(game.script("press " + right + "\nframes 2\n"), "");
  EXPECT_FALSE(game.active(left));
  EXPECT_FALSE(game.active(right));
  game.seconds(3.f);
  EXPECT_GT(strip_x(game, kNormalPage), -640.f);
  EXPECT_LT(strip_x(game, kNormalPage), -638.f);
}

// Walks over the arrows, as players make them: each page ends on a sub-page that shows its arrows,
// so every sub-page stays in reach. A quick player taps an arrow the first frame it shows, with the
// strip still a unit short of its place; that remainder once carried into the next target and
// added up tap by tap until the strip rested between windows with no arrow at all. A look at the
// other page hid an arrow that its page's lookup could then never find again.
TEST(LevelPages, EveryWalkOverTheArrowsEndsOnASubPageWithItsArrows) {
  // 'L' and 'R' tap that arrow the first frame it shows; 'l' and 'r' tap it once the strip is
  // still; 'N' and 'I' go back to the mode panel and open the Normal or the Impossible page.
  struct Case {
    const char* walk;
    std::string page;  // the page showing at the end
    int sub_page;      // where its strip ends
  };
  const Case cases[] = {
      {"LLR", kNormalPage, 1},
      {"LLRRLLRR", kNormalPage, 0},
      {"LLRRLLRRLLR", kImpPage, 1},
      {"NIN" "l", kNormalPage, 1},
      {"NIN" "ll", kNormalPage, 2},
      {"NIN" "llr", kNormalPage, 1},
      {"INI" "l", kImpPage, 1},
  };
  const float windows[3][2] = {{640.f, 642.f}, {-640.f, -638.f}, {-1920.f, -1916.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    Game game;
    game.boot();
    const bool starts_impossible = c.walk[0] == 'I' || (c.walk[0] != 'N' && c.page == kImpPage);
    open_page(game, starts_impossible);
    std::string page = starts_impossible ? kImpPage : kNormalPage;
    game.frames(2);
    for (const char* step = c.walk; *step; ++step) {
      const char tap = *step;
      if (tap == 'N' || tap == 'I') {
        page = tap == 'I' ? kImpPage : kNormalPage;
        ASSERT_EQ(game.script(std::string("press Canvas/BackBtn\nframes 1\npress Canvas/ModePanel/") +
                              (tap == 'I' ? "ImpossibleBtn" : "NormalBtn") + "\nseconds 3\n"),
                  "");
        continue;
      }
      const std::string arrow = page + (tap == 'L' || tap == 'l' ? "/LeftLevel" : "/RightLevel");
      if (tap == 'l' || tap == 'r') game.seconds(3.f);
      for (int k = 0; k < 600 && !game.active(arrow); ++k) game.frames(1);
      ASSERT_EQ(game.script("press " + arrow + "\nframes 2\n"), "") << "tap " << step - c.walk + 1;
    }
    game.seconds(3.f);
    ASSERT_EQ(page, c.page);
    const float x = strip_x(game, page);
    EXPECT_GT(x, windows[c.sub_page][0]);
    EXPECT_LT(x, windows[c.sub_page][1]);
    EXPECT_EQ(game.active(page + "/LeftLevel"), c.sub_page < 2);
    EXPECT_EQ(game.active(page + "/RightLevel"), c.sub_page > 0);
  }
}

TEST(LevelPages, BarsAndLockIconsFollowTheOpenLevelCounts) {
  struct Case {
    int open;
    const char* percent;
    int locked;  // icons still showing
  };
  const Case cases[] = {{2, "4%", 25}, {28, "100%", 0}, {27, "96%", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE("open levels " + std::to_string(k.open));
    Game game;
    game.prefs().set_int("LevelLocks", k.open);
    game.prefs().set_int("ImpLevelLocks", k.open);
    game.boot();
    for (bool impossible : {false, true}) {
      const std::string panel = impossible ? kImpPage : kNormalPage;
      open_page(game, impossible);
      game.frames(1);
      EXPECT_EQ(game.text(panel + "/ProgressBar/ValueText"), k.percent) << panel;
      int locked = 0;
      for (int level = 0; level < 27; ++level) locked += game.active(lock_path(panel, level));
      EXPECT_EQ(locked, k.locked) << panel;
      ASSERT_EQ(game.script("call CanvasManager.Back\n"), "");
    }
  }
}

// Saved progress changed by hand to the ends of the int range: the bars and icons read as the
// nearest sane count and the strip opens on a real sub-page. The lowest count once wrapped round
// in the bar's "count minus one" and showed a full bar.
TEST(LevelPages, TamperedCountsAtTheEndsOfTheRangeGiveASaneDisplay) {
  constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  struct Case {
    int stored;
    const char* percent;
    int locked;
  };
  for (const Case& k : {Case{kLowest, "0%", 27}, Case{kHighest, "100%", 0}}) {
    SCOPED_TRACE("stored " + std::to_string(k.stored));
    Game game;
    game.prefs().set_int("LevelLocks", k.stored);
    game.prefs().set_int("ImpLevelLocks", k.stored);
    game.prefs().set_int("Levels", k.stored);
    game.boot();
    for (bool impossible : {false, true}) {
      const std::string panel = impossible ? kImpPage : kNormalPage;
      open_page(game, impossible);
      game.seconds(1.f);
      EXPECT_EQ(game.text(panel + "/ProgressBar/ValueText"), k.percent) << panel;
      int locked = 0;
      for (int level = 0; level < 27; ++level) locked += game.active(lock_path(panel, level));
      EXPECT_EQ(locked, k.locked) << panel;
      const float x = strip_x(game, panel);
      EXPECT_GT(x, 640.f) << panel << ": the first sub-page";
      EXPECT_LT(x, 642.f) << panel;
      ASSERT_EQ(game.script("call CanvasManager.Back\n"), "");
    }
  }
}

}  // namespace
}  // namespace bl::test

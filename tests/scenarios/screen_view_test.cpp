// `show` prints what a player sees: panels on screen, their labels and buttons, locks marked.
#include "game_fixture.h"

namespace bl::test {
namespace {

TEST(ScreenView, ShowsThePanelOnScreenAndOnlyTheSubPageInView) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("show\n"), "");
  EXPECT_NE(game.last_output().find("# MainPanel"), std::string::npos) << game.last_output();
  EXPECT_NE(game.last_output().find("[Play]"), std::string::npos);
  EXPECT_EQ(game.last_output().find("GaragePanel"), std::string::npos) << "hidden panels are not seen";

  // Play, Drive and Normal are the taps that lead from the main menu to the normal level page. The
  // frame lets that page settle before `show` reads the screen.
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\n"
                        "frames 1\n"
                        "show\n"),
            "");
  const std::string& screen = game.last_output();
  // Labels count from 1, so "[1]" is level 0, the one level a new save has open.
  EXPECT_NE(screen.find("[1] [2 locked] [3 locked]"), std::string::npos) << screen;
  // Left without its closing bracket, the text matches "[10]" and "[10 locked]" alike.
  EXPECT_EQ(screen.find("[10"), std::string::npos) << "the next sub-page is slid away: " << screen;
  EXPECT_EQ(screen.find("# MainPanel"), std::string::npos);
}

}  // namespace
}  // namespace bl::test

// The way back, as a phone's back button (AC_Back) gives it, and Esc and the gamepad's B the same:
// on the main menu it asks whether to quit, on a notice or a question it closes that first, on a
// screen it steps back, and in a level it pauses and resumes.
#include "app/window_game.h"
#include "level/time_manager.h"
#include "level_fixture.h"

namespace bl::test {
namespace {

const char* const kBack = "key AC_Back down\nkey AC_Back up\nframes 1\n";
#define GARAGE_SCREEN "Canvas/Hud/VantorCanvas/Customization/GarageScreen/"

TEST(BackKey, OnTheMainMenuBackAsksWhetherToQuitAndBackAgainStays) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_TRUE(game.active("Canvas/QuitPanel"));
  EXPECT_FALSE(game.runtime().quit_requested()) << "back never quits by itself";
  EXPECT_NE(game.script("press Canvas/MainPanel/PlayBtn\n"), "") << "the question lies over the menu";
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_FALSE(game.active("Canvas/QuitPanel"));
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  EXPECT_FALSE(game.runtime().quit_requested());
  // Exit asks the same question, and its Yes quits.
  ASSERT_EQ(game.script("press Canvas/MainPanel/ExitBtn\nframes 1\nexpect active Canvas/QuitPanel\n"
                        "press Canvas/QuitPanel/Panel/YesBtn\n"),
            "");
  EXPECT_TRUE(game.runtime().quit_requested());
}

// What is on top goes first, one press at a time, and the screen under it stays.
TEST(BackKey, ANoticeOrAPopupClosesBeforeTheScreenUnderItStepsBack) {
  const struct {
    const char* what;
    const char* open;    // the script that opens the notice
    const char* notice;  // what Back closes first
    const char* stays;   // the screen left showing
    const char* then;    // where a second Back goes
  } cases[] = {
      {"not enough coins", "pref-int Coins 0\npress Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/NextBtn\n"
                           "frames 1\npress Canvas/GaragePanel/BuyBtn\nframes 1\n",
       "Canvas/ShowroomNotices/CoinsError", "Canvas/GaragePanel", "Canvas/MainPanel"},
      {"a season's car choice", "pref-int LevelLocks 27\npress Canvas/MainPanel/PlayBtn\n"
                                "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\npress Canvas/ModePanel/NormalBtn\n"
                                "frames 1\ncall CanvasManager.SetLevel 12\nframes 1\n",
       "Canvas/SeasonCarSelectPanel/Season1", "Canvas/LevelPanel", "Canvas/ModePanel"},
      {"the garage's question", "press Canvas/MainPanel/PlayBtn\nframes 1\npress Canvas/GaragePanel/CustomizeBtn\n"
                                "seconds 0.5\ncall Flow.DecalsButton\ncall Flow.FlagDecals\nseconds 2\n"
                                "key AC_Back down\nkey AC_Back up\nframes 1\n",  // Back over a decal panel asks
       GARAGE_SCREEN "OkPanel", GARAGE_SCREEN "MainDecalPanel/FlagsDecalPanel", nullptr},
  };
  for (const auto& c : cases) {
    Game game;
    game.boot();
    ASSERT_EQ(game.script(c.open), "") << c.what;
    ASSERT_TRUE(game.active(c.notice)) << c.what;
    ASSERT_EQ(game.script(kBack), "") << c.what;
    EXPECT_FALSE(game.active(c.notice)) << c.what;
    EXPECT_TRUE(game.active(c.stays)) << c.what;
    if (!c.then) continue;
    ASSERT_EQ(game.script(kBack), "") << c.what;
    EXPECT_TRUE(game.active(c.then)) << c.what;
  }
}

TEST(BackKey, InTheGarageBackStepsOutTheWayItsOwnBackButtonDoes) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nframes 1\npress Canvas/GaragePanel/CustomizeBtn\nseconds 0.5\n"),
            "");
  ASSERT_FALSE(game.active("Canvas/GaragePanel"));
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_TRUE(game.active("Canvas/GaragePanel")) << "out of the garage, into the showroom";
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
}

// In a level Back pauses, and on the pause panel resumes; the gamepad's B does the same.
TEST(BackKey, InALevelBackPausesAndResumesAsEscAndTheGamepadsBDo) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_TRUE(game.active(kPausePanel));
  EXPECT_EQ(game.engine().time().time_scale, 0.f);
  ASSERT_EQ(game.script(kBack), "");
  EXPECT_FALSE(game.active(kPausePanel));
  EXPECT_EQ(game.engine().time().time_scale, 1.f);
  EXPECT_TRUE(back_pressed(game.engine())) << "the gamepad's B";
  game.frames(1);
  EXPECT_TRUE(game.active(kPausePanel));
}

// Once a level has ended its panel's own buttons lead on: Back pauses nothing over them (the pause
// panel would cover them, and the pause would ask for an advert).
TEST(BackKey, OnAnEndOfLevelPanelBackLeavesThePanelAsItIs) {
  const struct {
    const char* what;
    bool impossible;
    std::string end;  // the script that ends the level, after the place line
    const std::string& panel;
  } cases[] = {
      {"parked", false, "frames 2\ngear P\nseconds 1.5\n", kCompletePanel},
      {"crashed into the far wall", false, "input Vertical 1\nseconds 4\ninput Vertical 0\n", kCrashPanel},
      {"out of time", true, "seconds 0.5\n", kTimeOutPanel},
  };
  for (const auto& c : cases) {
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0, c.impossible), "") << c.what;
    const std::string place = c.impossible ? std::string() : "place " + car_path(game) + (c.panel == kCrashPanel ? " 0 0 26 0\n" : " 0 0 16 0\n");
    if (c.impossible) game.menu().StarBox[1]->get<TimeManager>()->CurrentTime = 0.2f;
    ASSERT_EQ(game.script("gear D\n" + place + c.end + "frames 2\n"), "") << c.what;
    ASSERT_TRUE(game.active(c.panel)) << c.what;
    ASSERT_FALSE(level_pausable(game.engine())) << c.what;
    ASSERT_EQ(game.script(kBack), "") << c.what;
    EXPECT_FALSE(game.active(kPausePanel)) << c.what;
    EXPECT_EQ(game.engine().time().time_scale, 1.f) << c.what;
    EXPECT_TRUE(game.active(c.panel)) << c.what;
  }
}

#undef GARAGE_SCREEN

}  // namespace
}  // namespace bl::test

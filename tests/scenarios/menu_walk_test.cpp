// A player's walk through the real menus, by pressing the scene's buttons: every button is bound
// to the operation its label promises, and the state the walk leaves is in saved progress.
#include "game_fixture.h"

#include "flow/ad_requests.h"
#include "platform/core/app_services.h"
#include "platform/ui/hit_test.h"

namespace bl::test {
namespace {

using nlohmann::json;

bool contains(const json& list, const std::string& path) {
  for (const json& p : list)
    if (p == path) return true;
  return false;
}

TEST(MenuWalk, MainToGarageToBuyToModeToLevelPageAsTheDumpShowsIt) {
  Game game;
  game.prefs().set_int("Coins", 5000);
  game.boot();
  const std::string error = game.script(R"(
press Canvas/MainPanel/PlayBtn
frames 1
press Canvas/GaragePanel/NextBtn
frames 1
expect text Canvas/GaragePanel/CarInfo/CarName Courier
expect text Canvas/GaragePanel/CarPriceText "1,500 "
press Canvas/GaragePanel/BuyBtn
frames 1
expect active Canvas/GaragePanel/CustomizeBtn/DriveBtn
press Canvas/GaragePanel/CustomizeBtn/DriveBtn
frames 1
press Canvas/ModePanel/NormalBtn
frames 2
dump
)");
  ASSERT_EQ(error, "");
  const json d = json::parse(game.last_output());
  EXPECT_EQ(d["prefs"]["Coins"], 3500);
  EXPECT_EQ(d["prefs"]["Car1"], 1);
  EXPECT_EQ(d["prefs"]["Car0"], 1);
  EXPECT_EQ(d["prefs"]["SelectedCar"], 1);
  EXPECT_EQ(d["prefs"]["Mod"], 0);
  const json& active = d["active"];
  EXPECT_TRUE(contains(active, "Canvas/LevelPanel"));
  EXPECT_TRUE(contains(active, "Canvas/BackBtn"));
  for (const char* gone : {"Canvas/MainPanel", "Canvas/GaragePanel", "Canvas/ModePanel", "Canvas/ImpLevelPanel"})
    EXPECT_FALSE(contains(active, gone)) << gone;
  EXPECT_TRUE(contains(active, "Showroom/Car1")) << "the bought car stays on show";
  EXPECT_EQ(d["texts"]["Canvas/TopBar/CoinText"], "3,500");
  // Car 1 plays only the first season: the second season's icon stays.
  EXPECT_TRUE(contains(active, "Canvas/LevelPanel/Points/SeasonLocks/SeasonLock1"));
  EXPECT_TRUE(contains(active, "Canvas/LevelPanel/Points/SeasonLocks/SeasonLock2"));
}

// Each menu button, pressed where a player finds it, does what it says.
TEST(MenuWalk, EveryMenuButtonReachesItsOperation) {
  Game game;
  game.boot();
  int interstitials = 0;
  static int* counter = nullptr;
  counter = &interstitials;
  AdHooks::interstitial = [] { ++*counter; };

  ASSERT_EQ(game.script("press Canvas/MainPanel/MoreGamesBtn\npress Canvas/MainPanel/PlayBtn\nframes 1\n"), "");
  ASSERT_EQ(game.runtime().services().opened_urls().size(), 1u);
  EXPECT_TRUE(game.active("Canvas/GaragePanel"));
  EXPECT_EQ(interstitials, 1) << "Play makes the interstitial request";

  // Class tabs jump to the first car of each class; Next and Previous wrap around.
  ASSERT_EQ(game.script("press Canvas/GaragePanel/ClassTabs/ClassTab3\nframes 1\n"), "");
  EXPECT_EQ(game.menu().i, 3);
  EXPECT_TRUE(game.active("Showroom/Car3"));
  EXPECT_FALSE(game.active("Showroom/Car0"));
  EXPECT_TRUE(game.active("Canvas/GaragePanel/ClassTabs/ClassTab3/ClassMarker"));
  EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarClass"), "Off-road");
  ASSERT_EQ(game.script("press Canvas/GaragePanel/ClassTabs/ClassTab0\npress Canvas/GaragePanel/PreviousBtn\nframes 1\n"), "");
  EXPECT_EQ(game.menu().i, 14);
  EXPECT_TRUE(game.active("Showroom/Car14"));
  EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarName"), "Tidewater");
  ASSERT_EQ(game.script("press Canvas/GaragePanel/NextBtn\nframes 1\n"), "");
  EXPECT_EQ(game.menu().i, 0);
  int showing = 0;
  for (int n = 0; n < 15; ++n) showing += game.active("Showroom/Car" + std::to_string(n));
  EXPECT_EQ(showing, 1);

  // Drive, then Impossible mode, then back up the tree to the main panel.
  ASSERT_EQ(game.script("press Canvas/GaragePanel/CustomizeBtn/DriveBtn\npress Canvas/ModePanel/ImpossibleBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active(kImpPage));
  EXPECT_EQ(game.prefs().get_int("Mod", -1), 1);
  ASSERT_EQ(game.script("press Canvas/BackBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active("Canvas/ModePanel"));
  ASSERT_EQ(game.script("press Canvas/BackBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active("Canvas/GaragePanel"));
  ASSERT_EQ(game.script("press Canvas/BackBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  EXPECT_FALSE(game.active("Canvas/BackBtn"));

  // Exit asks first: No stays, Yes quits.
  ASSERT_EQ(game.script("press Canvas/MainPanel/ExitBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active("Canvas/QuitPanel"));
  EXPECT_FALSE(game.runtime().quit_requested());
  ASSERT_EQ(game.script("press Canvas/QuitPanel/Panel/NoBtn\nframes 1\n"), "");
  EXPECT_FALSE(game.active("Canvas/QuitPanel"));
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  EXPECT_FALSE(game.runtime().quit_requested());
  ASSERT_EQ(game.script("press Canvas/MainPanel/ExitBtn\nframes 1\npress Canvas/QuitPanel/Panel/YesBtn\n"), "");
  EXPECT_TRUE(game.runtime().quit_requested());
  AdHooks::interstitial = nullptr;
}

TEST(MenuWalk, CrossPromotionPopupShowsOverTheMainPanelAndCloses) {
  Game game;
  game.boot();
  CrossPromo::permit();
  game.frames(1);
  ASSERT_TRUE(game.active("Canvas/CrossPromoPopup"));
  ASSERT_EQ(game.script("press Canvas/CrossPromoPopup/OpenBtn\npress Canvas/CrossPromoPopup/CloseBtn\nframes 1\n"), "");
  EXPECT_FALSE(game.active("Canvas/CrossPromoPopup"));
  ASSERT_EQ(game.runtime().services().opened_urls().size(), 1u);
  EXPECT_FALSE(CrossPromo::permitted);
}

// Back up the tree from a level page with a car-choice panel open: the panel goes with the first
// Back, so the main menu's buttons take their own taps (it covered Play with a car and Exit with
// its close button).
TEST(MenuWalk, BackClosesAnOpenCarChoicePanelOnTheWayOut) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\n"
                        "frames 1\n"
                        "call CanvasManager.SetLevel 12\n"
                        "frames 1\n"
                        "expect active Canvas/SeasonCarSelectPanel/Season1\n"
                        "press Canvas/BackBtn\n"
                        "frames 1\n"
                        "expect inactive Canvas/SeasonCarSelectPanel/Season1\n"
                        "expect active Canvas/ModePanel\n"
                        "press Canvas/BackBtn\n"
                        "press Canvas/BackBtn\n"
                        "frames 1\n"
                        "expect active Canvas/MainPanel\n"
                        "press Canvas/MainPanel/ExitBtn\n"
                        "frames 1\n"
                        "press Canvas/QuitPanel/Panel/YesBtn\n"),
            "");
  EXPECT_TRUE(game.runtime().quit_requested());
  EXPECT_EQ(game.prefs().get_int("SelectedCar", -1), 0) << "no car was taken on the way out";
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(game.active("Canvas/SeasonCarSelectPanel/Season" + std::to_string(s)));
}

// The main menu shows the car to the right of its buttons. Back from the showroom, whose view has
// the car in the middle, brings that view back too: the car stood behind Play and the title.
TEST(MenuWalk, BackToTheMainMenuShowsTheCarBesideItsButtonsAgain) {
  Game game;
  game.boot();
  const auto car_on_screen = [&game] {
    const json car = game.dump()["camera"]["car"];
    return glm::vec2(car["screen"][0].get<float>(), car["screen"][1].get<float>());
  };
  game.seconds(6.f);
  const glm::vec2 at_boot = car_on_screen();
  const std::optional<ScreenRect> play = screen_rect(*game.engine().find_path("Canvas/MainPanel/PlayBtn"));
  ASSERT_TRUE(play.has_value());
  ASSERT_GT(at_boot.x, play->max.x);

  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nseconds 4\npress Canvas/BackBtn\nseconds 6\n"), "");
  ASSERT_TRUE(game.active("Canvas/MainPanel"));
  const glm::vec2 back = car_on_screen();
  EXPECT_GT(back.x, play->max.x) << "the car at (" << back.x << ", " << back.y << ")";
  EXPECT_NEAR(back.x, at_boot.x, 10.f);
  EXPECT_NEAR(back.y, at_boot.y, 10.f);
}

}  // namespace
}  // namespace bl::test

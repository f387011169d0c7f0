// Buying a car in the real showroom: the buy button, the price label, the not-enough-coins
// notice and its close button, and the coin label's grouped digits.
#include "game_fixture.h"

#include <limits>

namespace bl::test {
namespace {

// Into the showroom with car `car` on show.
void open_showroom_at(Game& game, int car) {
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\ncall CanvasManager.OpenClass " + std::to_string(car) +
                        "\nframes 1\n"),
            "");
}

TEST(Purchase, ExactlyThePriceBuysTheCarAndTheButtonsSwitchOnTheNextFrame) {
  Game game;
  game.prefs().set_int("Coins", 4500);  // car 3's price
  game.boot();
  open_showroom_at(game, 3);
  EXPECT_EQ(game.text("Canvas/GaragePanel/CarPriceText"), "4,500 ");
  EXPECT_TRUE(game.active("Canvas/GaragePanel/CarPriceText"));
  EXPECT_FALSE(game.active("Canvas/GaragePanel/CustomizeBtn/DriveBtn"));

  ASSERT_EQ(game.script("press Canvas/GaragePanel/BuyBtn\n"), "");
  EXPECT_EQ(game.prefs().get_int("Coins", -1), 0);
  EXPECT_EQ(game.prefs().get_int("Car3", 0), 1);
  EXPECT_EQ(game.prefs().get_int("SelectedCar", -1), -1) << "buying does not select";
  game.frames(1);
  EXPECT_FALSE(game.active("Canvas/GaragePanel/BuyBtn"));
  EXPECT_FALSE(game.active("Canvas/GaragePanel/CarPriceText"));
  EXPECT_TRUE(game.active("Canvas/GaragePanel/CustomizeBtn"));
  EXPECT_TRUE(game.active("Canvas/GaragePanel/CustomizeBtn/DriveBtn"));
  EXPECT_FALSE(game.active("Canvas/ShowroomNotices/CoinsError"));
  EXPECT_EQ(game.text("Canvas/TopBar/CoinText"), "0");
}

TEST(Purchase, OneCoinShortShowsTheNoticeChangesNothingAndTheNoticeCloses) {
  Game game;
  game.prefs().set_int("Coins", 4499);
  game.boot();
  open_showroom_at(game, 3);
  ASSERT_EQ(game.script("press Canvas/GaragePanel/BuyBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active("Canvas/ShowroomNotices/CoinsError"));
  EXPECT_EQ(game.prefs().get_int("Coins", -1), 4499);
  EXPECT_FALSE(game.prefs().has("Car3"));
  EXPECT_TRUE(game.active("Canvas/GaragePanel/BuyBtn"));
  EXPECT_EQ(game.text("Canvas/TopBar/CoinText"), "4,499");

  ASSERT_EQ(game.script("press Canvas/ShowroomNotices/CoinsError/CloseBtn\nframes 1\n"), "");
  EXPECT_FALSE(game.active("Canvas/ShowroomNotices/CoinsError"));
  EXPECT_TRUE(game.active("Canvas/GaragePanel")) << "closing the notice leaves the showroom open";
}

TEST(Purchase, CoinLabelGroupsThousands) {
  Game game;
  game.boot();
  const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
  for (const auto& [coins, shown] : cases) {
    game.prefs().set_int("Coins", coins);
    game.frames(1);
    EXPECT_EQ(game.text("Canvas/TopBar/CoinText"), shown) << coins << " coins";
  }
}

// A coin balance changed by hand to the ends of the int range: the label shows it as it is, the
// lowest refuses the purchase and the highest pays the price without wrapping round.
TEST(Purchase, TamperedBalancesAtTheEndsOfTheRange) {
  constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
  struct Case {
    int coins;
    const char* label;
    bool bought;
    int after;
  };
  for (const Case& k : {Case{kLowest, "-2,147,483,648", false, kLowest},
                        Case{kHighest, "2,147,483,647", true, kHighest - 4500}}) {
    SCOPED_TRACE(k.label);
    Game game;
    game.prefs().set_int("Coins", k.coins);
    game.boot();
    open_showroom_at(game, 3);
    EXPECT_EQ(game.text("Canvas/TopBar/CoinText"), k.label);
    ASSERT_EQ(game.script("press Canvas/GaragePanel/BuyBtn\nframes 1\n"), "");
    EXPECT_EQ(game.prefs().get_int("Car3", 0) == 1, k.bought);
    EXPECT_EQ(game.active("Canvas/ShowroomNotices/CoinsError"), !k.bought);
    EXPECT_EQ(game.prefs().get_int("Coins", 0), k.after);
  }
}

}  // namespace
}  // namespace bl::test

// Saved indices that no longer fit the scene's tables (after the content shrank, or a hand-edited
// store): the menu clamps or skips, and never indexes with them.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace bl::test {
namespace {

// Most tests place the bad index in the store or shrink a table through MenuOptions before boot(),
// so that the menu already meets the mismatch as it starts. The OpenClass, Ok and level-button
// tests pass the bad index to a running menu instead.
class StoredIndexTest : public FlowTest {};

TEST_F(StoredIndexTest, SelectedCarOutsideTheShowroomIsClampedAndLeftStored) {
  // The last car is index 14, so 40 and 15 both show 14, -3 shows 0, and 14 itself passes
  // unchanged.
  const struct {
    int stored;
    int shown;
  } cases[] = {{40, 14}, {15, 14}, {-3, 0}, {14, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    fresh_start();
    prefs->set_int("SelectedCar", c.stored);
    boot();
    menu().Play();
    frames(2);
    EXPECT_EQ(menu().i, c.shown);
    EXPECT_TRUE(active(menu().Cars[std::size_t(c.shown)]));
    EXPECT_EQ(prefs->get_int("SelectedCar"), c.stored) << "the store is not rewritten by a read";
  }
}

TEST_F(StoredIndexTest, OkAndOpenClassOutsideTheShowroomChangeNothing) {
  boot();
  menu().Play();
  menu().OpenClass(3);
  frames(1);
  // 15 is one past the last car and -1 one below the first. Car 3 was opened beforehand so that a
  // clamp to either end would show up as a change.
  for (int k : {15, -1, 1000}) {
    menu().OpenClass(k);
    menu().Ok(k);
    frames(1);
    EXPECT_EQ(menu().i, 3);
    EXPECT_TRUE(active(menu().Cars[3]));
  }
  EXPECT_EQ(interstitials, 1) << "only Play";
}

TEST_F(StoredIndexTest, AShortPriceListNeitherCrashesNorSells) {
  MenuOptions short_prices;
  // Ten prices cover cars 0 to 9, so car 12 can be shown but has no price to look up.
  short_prices.prices = 10;
  prefs->set_int("Coins", 1000000);
  boot(short_prices);
  menu().Play();
  menu().OpenClass(12);
  frames(2);
  menu().Buy();
  frames(1);
  EXPECT_EQ(prefs->get_int("Car12"), 0);
  EXPECT_EQ(prefs->get_int("Coins"), 1000000);
  // The hidden error tells this outcome from a purchase refused for lack of coins, which shows
  // CoinsError.
  EXPECT_FALSE(active(menu().CoinsError));
}

TEST_F(StoredIndexTest, ARestartOfALevelTheSceneNoLongerHasKeepsTheMenu) {
  for (bool impossible : {false, true}) {
    SCOPED_TRACE(impossible ? "Impossible" : "Normal");
    fresh_start();
    prefs->set_string(impossible ? "ImpRestartPer" : "RestartPer", "true");
    prefs->set_int(impossible ? "ImpLevels" : "Levels", 27);
    MenuOptions fewer;
    fewer.levels = 20;
    boot(fewer);
    seconds(0.1f);
    EXPECT_TRUE(active(menu().MainPanel)) << "the player is not left facing an empty scene";
    EXPECT_EQ(visible_count(menu().Levels), 0);
    // The flag is used up although nothing started, so the next boot does not find the same
    // restart pending.
    EXPECT_EQ(prefs->get_string(impossible ? "ImpRestartPer" : "RestartPer"), "no");
  }
}

TEST_F(StoredIndexTest, ALevelButtonPastTheLevelListStartsNothing) {
  MenuOptions fewer;
  fewer.levels = 20;
  boot(fewer);
  menu().Play();
  menu().CarSelect();
  menu().SetMode();
  menu().SetLevel(25);
  menu().initializeImpossibleLevel(-2);
  frames(1);
  EXPECT_TRUE(active(menu().LevelPanel));
  EXPECT_FALSE(prefs->has("Levels"));
  EXPECT_FALSE(prefs->has("ImpLevels"));
}

TEST_F(StoredIndexTest, LockCountsBeyondTheIconsAndNegativeOnesAreSafe) {
  prefs->set_int("LevelLocks", 1000);
  prefs->set_int("ImpLevelLocks", -5);
  boot();
  EXPECT_EQ(visible_count(menu().Locks), 0);
  // active_self() reads the icon's own switch, so the check holds even while the page around the
  // icons is closed. A count of 1000 opens all the normal locks, and -5 opens none of the
  // impossible ones.
  for (Object* lock : menu().Locks) EXPECT_FALSE(lock->active_self());
  for (Object* lock : menu().ImpLocks) EXPECT_TRUE(lock->active_self());
}

TEST_F(StoredIndexTest, AnEmptyShowroomRunsWithoutIndexing) {
  MenuOptions no_cars;
  // With no cars there is no index to wrap to, so Next and Previous must leave i at 0, and the
  // stored 4 must not be taken up either.
  no_cars.cars = 0;
  no_cars.prices = 0;
  prefs->set_int("SelectedCar", 4);
  boot(no_cars);
  menu().Play();
  menu().Next();
  menu().Previous();
  menu().Buy();
  frames(3);
  EXPECT_EQ(menu().i, 0);
}

}  // namespace
}  // namespace bl::test

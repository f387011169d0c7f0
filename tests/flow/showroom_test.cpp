// The showroom: stepping through the cars, class markers, the price and coin labels, coin
// purchase and the season lock icons.
#include <gtest/gtest.h>

#include <set>

#include "menu_fixture.h"
#include "support/fault_vfs.h"
#include "support/temp_folder.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace bl::test {
namespace {

class ShowroomTest : public FlowTest {
 protected:
  void open_showroom() {
    boot();
    menu().Play();
    frames(1);
  }
};

// ---------------------------------------------------------------------------------------------
TEST_F(ShowroomTest, NextAndPreviousWrapAroundAndShowOneCar) {
  open_showroom();
  menu().Previous();
  frames(1);
  EXPECT_EQ(menu().i, 14);
  EXPECT_EQ(visible_count(menu().Cars), 1);
  EXPECT_TRUE(active(menu().Cars[14]));

  menu().Next();
  frames(1);
  EXPECT_EQ(menu().i, 0);
  EXPECT_EQ(visible_count(menu().Cars), 1);
  EXPECT_TRUE(active(menu().Cars[0]));

  menu().Next();
  menu().Next();
  menu().Previous();
  frames(1);
  EXPECT_EQ(menu().i, 1);
  EXPECT_EQ(visible_count(menu().Cars), 1);

  menu().OpenClass(9);
  frames(1);
  EXPECT_EQ(menu().i, 9);
  EXPECT_TRUE(active(menu().Cars[9]));
  EXPECT_EQ(visible_count(menu().Cars), 1);
  EXPECT_EQ(prefs->get_int("SelectedCar"), 0) << "browsing never confirms a car";
  EXPECT_EQ(interstitials, 1) << "only Play asked for an advert";
}

TEST_F(ShowroomTest, ClassMarkerFollowsTheFirstFiveCarsAndStaysAfterThem) {
  open_showroom();
  const struct {
    int car;
    int marker;
  } cases[] = {{0, 0}, {3, 3}, {1, 1}, {5, 1}, {4, 4}, {7, 4}, {14, 4}, {2, 2}, {12, 2}, {5, 2}};
  for (const auto& c : cases) {
    menu().OpenClass(c.car);
    frames(1);
    EXPECT_EQ(visible_count(menu().ClassesObject), 1) << "car " << c.car;
    EXPECT_TRUE(active(menu().ClassesObject[std::size_t(c.marker)])) << "car " << c.car;
  }
}

// ---------------------------------------------------------------------------------------------
TEST_F(ShowroomTest, LabelsGroupThousandsAndShowZeroAsZero) {
  open_showroom();
  const struct {
    int coins;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) {
    prefs->set_int("Coins", c.coins);
    frames(1);
    EXPECT_EQ(menu().CoinText->text(), c.text) << c.coins;
  }
  EXPECT_EQ(menu().CarPriceText->text(), "0 ") << "car 0 is free";
  menu().OpenClass(12);
  frames(1);
  EXPECT_EQ(menu().CarPriceText->text(), "12,000 ");
}

// ---------------------------------------------------------------------------------------------
// Coins against the price of car 3 (3000): exactly enough buys it, more leaves the change, one
// short changes nothing.
TEST_F(ShowroomTest, CoinPurchaseWithExactlyThePriceAndOneCoinShort) {
  const struct {
    int coins;
    bool bought;
    int left;
    const char* label;
  } cases[] = {{fixture_price(3), true, 0, "0"},
               {fixture_price(3) + 1234, true, 1234, "1,234"},
               {fixture_price(3) - 1, false, fixture_price(3) - 1, "2,999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    fresh_start();
    prefs->set_int("Coins", c.coins);
    open_showroom();
    menu().OpenClass(3);
    frames(1);
    ASSERT_TRUE(active(menu().BuyBtn));

    menu().Buy();
    EXPECT_EQ(prefs->get_int("Car3"), c.bought ? 1 : 0);
    EXPECT_EQ(prefs->get_int("Coins"), c.left);
    EXPECT_EQ(active(menu().CoinsError), !c.bought);
    EXPECT_EQ(prefs->get_int("SelectedCar"), 0) << "buying does not select";

    // The next frame shows the new owner's buttons, with no further action.
    frames(1);
    EXPECT_EQ(active(menu().CustomizeBtn), c.bought);
    EXPECT_EQ(active(menu().BuyBtn), !c.bought);
    EXPECT_EQ(active(&menu().CarPriceText->object()), !c.bought);
    EXPECT_EQ(menu().CoinText->text(), c.label);
  }
}

// Two presses of Buy in one frame, before the buy button hides: the car is paid for once.
TEST_F(ShowroomTest, TwoBuyPressesInOneFrameChargeOnce) {
  fresh_start();
  prefs->set_int("Coins", 2 * fixture_price(3));
  open_showroom();
  menu().OpenClass(3);
  frames(1);
  menu().Buy();
  menu().Buy();
  EXPECT_EQ(prefs->get_int("Car3"), 1);
  EXPECT_EQ(prefs->get_int("Coins"), fixture_price(3));
  EXPECT_FALSE(active(menu().CoinsError));
}

// ---------------------------------------------------------------------------------------------
// A purchase the disk cannot take (the store's file refuses its first, second... write) keeps
// neither the coins nor the car and is refused like one the player cannot afford; once no write
// of the purchase fails, it goes through.
TEST_F(ShowroomTest, APurchaseTheStoreCannotSaveKeepsNothingAndIsRefused) {
  TempFolder folder;
  FaultVfs vfs;
  int refused = 0;
  for (long failing_write = 1;; ++failing_write) {
    SCOPED_TRACE(failing_write);
    ASSERT_LT(failing_write, 50) << "the purchase never got through";
    fresh_start();
    prefs = PrefStore::open(folder / "prefs.db");
    ASSERT_TRUE(prefs->persistent());
    engine.set_service<PrefStore>(prefs.get());
    prefs->set_int("Coins", 5000);
    open_showroom();
    menu().OpenClass(3);
    frames(1);

    vfs.fail_write(failing_write);
    menu().Buy();
    const bool every_write_went_through = vfs.writes < failing_write;
    vfs.heal();
    const bool bought = prefs->get_int("Car3") == 1;
    EXPECT_EQ(bought, every_write_went_through);
    EXPECT_EQ(prefs->get_int("Coins"), bought ? 2000 : 5000);
    EXPECT_EQ(active(menu().CoinsError), !bought);
    frames(1);
    EXPECT_EQ(active(menu().BuyBtn), !bought);

    prefs.reset();
    prefs = PrefStore::open(folder / "prefs.db");
    engine.set_service<PrefStore>(prefs.get());
    EXPECT_EQ(prefs->get_int("Coins"), bought ? 2000 : 5000) << "on disk";
    EXPECT_EQ(prefs->get_int("Car3"), bought ? 1 : 0) << "on disk";
    if (every_write_went_through) break;
    ++refused;
  }
  EXPECT_GE(refused, 2);
  fresh_start();  // the file store goes before the file system it was opened on
}

// ---------------------------------------------------------------------------------------------
// A season's icon opens on both pages with a car that season admits: cars 3-5 open season 1,
// 6-8 season 2, 12-14 both; entry 0 is never touched, and cars 0-2 and 9-11 (which no later
// season admits) open nothing.
TEST_F(ShowroomTest, SeasonLockIconsFollowOwnership) {
  const struct {
    std::set<int> owned;
    bool season1_open;
    bool season2_open;
  } cases[] = {
      {{}, false, false},      {{1}, false, false},     {{2}, false, false},   {{3}, true, false},
      {{5}, true, false},      {{6}, false, true},      {{8}, false, true},    {{4, 7}, true, true},
      {{12}, true, true},      {{14}, true, true},      {{9, 10, 11}, false, false},
  };
  for (const auto& c : cases) {
    std::string label;
    for (int n : c.owned) label += std::to_string(n) + " ";
    SCOPED_TRACE("owned: " + label);
    fresh_start();
    for (int n : c.owned) prefs->set_int("Car" + std::to_string(n), 1);
    boot();
    frames(1);
    for (const auto* icons : {&menu().SeasonLocks, &menu().ImpSeasonLocks}) {
      EXPECT_TRUE((*icons)[0]->active_self());
      EXPECT_EQ((*icons)[1]->active_self(), !c.season1_open);
      EXPECT_EQ((*icons)[2]->active_self(), !c.season2_open);
    }
  }
}

TEST_F(ShowroomTest, AnOwnershipValueOtherThanOneIsNotOwnership) {
  prefs->set_int("Car1", 2);
  prefs->set_int("Car2", -1);
  open_showroom();
  menu().OpenClass(1);
  frames(1);
  EXPECT_TRUE(active(menu().BuyBtn));
  EXPECT_TRUE(menu().SeasonLocks[1]->active_self());
  EXPECT_TRUE(menu().SeasonLocks[2]->active_self());
}

}  // namespace
}  // namespace bl::test

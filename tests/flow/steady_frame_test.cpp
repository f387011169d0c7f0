// The menu's per-frame routine allocates nothing once its label buffers and keys have grown.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "menu_fixture.h"
#include "platform/core/object.h"

namespace bl::test {
namespace {

class SteadyFrameTest : public FlowTest {};

TEST_F(SteadyFrameTest, ShowroomAndLevelPageFramesAllocateNothing) {
  prefs->set_int("Coins", 1234567);
  prefs->set_int("Car1", 1);
  prefs->set_int("Car5", 1);
  boot();
  menu().Play();
  menu().OpenClass(13);  // longest price text, a two-digit "Car13" key
  frames(5);
  {
    AllocationCounter counter;
    frames(30);
    EXPECT_EQ(counter.count(), 0u) << "showroom frames";
  }
  menu().CarSelect();
  menu().SetMode();
  frames(5);
  menu().Left();  // a slide in progress
  frames(2);
  {
    AllocationCounter counter;
    frames(30);
    EXPECT_EQ(counter.count(), 0u) << "level page frames";
  }
}

}  // namespace
}  // namespace bl::test

// The menu's per-frame routine allocates nothing once its label buffers and keys have grown.
#include <gtest/gtest.h>

#include "level/get_trigger.h"
#include "menu_fixture.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "support/allocation_counter.h"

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

// With a bay in the scene the routine also colours its marker and shows the arrows, every frame,
// whichever corners hold the car.
TEST_F(SteadyFrameTest, BayDisplayFramesAllocateNothing) {
  boot();
  std::vector<GetTrigger*> corners;
  MeshRenderer* marker = nullptr;
  engine.build_scene([&](Engine& e) {
    Object& bay = e.create("Bay");
    for (const char* tag : {"BL", "BR", "FL", "FR"}) {
      Object& corner = e.create(tag, &bay);
      corner.set_tag(tag);
      corners.push_back(&corner.add<GetTrigger>());
    }
    Object& placing = e.create("Placing", &bay);
    placing.set_tag("Placing");
    marker = &placing.add<MeshRenderer>();
    e.create("Arrow", &bay).set_tag("Arrow");
  });
  frames(2);
  AllocationCounter counter;
  for (int held = 0; held <= 4; ++held) {
    for (int k = 0; k < 4; ++k) corners[std::size_t(k)]->Get = k < held;
    frames(3);
  }
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_LT(marker->material.color.r, 0.2f) << "the frames did run the bay display: greening";
}

}  // namespace
}  // namespace bl::test

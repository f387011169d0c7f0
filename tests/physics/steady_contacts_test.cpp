// Pairs that start and end in a frame allocate nothing: a body rolling into a bay's four corner
// volumes (four trigger pairs at once), out of them again and into a wall (a collision pair) makes
// no heap allocation in any of those frames, and every callback still arrives.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "support/allocation_counter.h"

namespace bl::test {
namespace {

class Tally final : public Component {
  BL_COMPONENT(Tally)
 public:
  int enters = 0, exits = 0, hits = 0;
  void on_trigger_enter(Object&) override { ++enters; }
  void on_trigger_exit(Object&) override { ++exits; }
  void on_collision_enter(const Collision&) override { ++hits; }
};

TEST_F(PhysicsTest, ABodyThroughABaysCornersAndIntoAWallAllocatesNothing) {
  std::vector<Tally*> corners;
  Tally* car = nullptr;
  Tally* wall = nullptr;
  RigidBody* body = nullptr;
  engine.build_scene([&](Engine& e) {
    // The corners of a 2.6 x 5 m bay, 0.4 m volumes, between x = 4 and x = 9.
    for (const float x : {4.2f, 8.8f})
      for (const float z : {-1.1f, 1.1f}) {
        Object& o = e.create("Corner");
        o.set_position({x, 0.5f, z});
        BoxCollider& box = o.add<BoxCollider>();
        box.size = {0.4f, 1.f, 0.4f};
        box.is_trigger = true;
        corners.push_back(&o.add<Tally>());
      }
    Object& w = e.create("Wall");
    w.set_position({14.f, 0.5f, 0.f});
    w.add<BoxCollider>().size = {0.5f, 1.f, 6.f};
    wall = &w.add<Tally>();
    // A weightless car-sized box gliding along x, long enough to reach all four corners at once.
    Object& c = e.create("Car");
    c.set_position({-2.f, 0.5f, 0.f});
    body = &c.add<RigidBody>();
    body->use_gravity = false;
    c.add<BoxCollider>().size = {5.f, 0.8f, 2.4f};
    car = &c.add<Tally>();
  });
  frames(5);  // the world has taken the bodies in
  body->set_velocity({4.f, 0.f, 0.f});
  std::size_t allocations = 0;
  {
    AllocationCounter counter;
    seconds(4.f);  // all four corners after 2 s, out of the first two, into the wall after 3.3 s
    allocations = counter.count();
  }
  for (const Tally* t : corners) EXPECT_GE(t->enters, 1);
  EXPECT_GE(car->enters, 4) << "all four corners held the car";
  EXPECT_GE(car->exits, 2);
  EXPECT_EQ(wall->hits, 1);
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace bl::test

// Trigger volumes: enter and exit from real overlap, once per pair, on both sides, and exits when
// a collider leaves the world while inside.
#include <cmath>
#include <ostream>

#include "physics_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/convex_hull_collider.h"

namespace bl::test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A weightless ball gliding along x at `speed`, starting at x = `from`.
  Object& glider(const std::string& name, float from, float y, float z, float speed, float radius = 0.25f) {
    Object& o = ball(name, {from, y, z}, radius, /*gravity=*/false);
    body_of(o).set_velocity({speed, 0.f, 0.f});
    return o;
  }
};

TEST_F(TriggerTest, BodyPassingThroughReportsOneEnterAndOneExitOnBothSides) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, /*trigger=*/true);
  Object& car = glider("Car", -3.f, 1.f, 0.f, 3.f);

  seconds(1.f);  // the ball's centre is at x = 0: well inside
  EXPECT_EQ(log_of(zone).joined(), "enter Car");
  EXPECT_EQ(log_of(car).joined(), "enter Zone");

  seconds(2.f);  // out the other side
  EXPECT_EQ(log_of(zone).joined(), "enter Car, exit Car");
  EXPECT_EQ(log_of(car).joined(), "enter Zone, exit Zone");
  // The trigger pushed nothing.
  EXPECT_NEAR(body_of(car).velocity().x, 3.f, 1e-4f);
  EXPECT_NEAR(car.position().y, 1.f, 1e-4f);
}

TEST_F(TriggerTest, BodyResting_InsideStaysInWithoutRepeats) {
  ground();
  Object& zone = box("Zone", {0.f, 0.5f, 0.f}, {4.f, 1.f, 4.f}, BodyType::Static, true);
  Object& crate = box("Crate", {0.f, 0.3f, 0.f}, {0.5f, 0.5f, 0.5f});
  seconds(5.f);  // lands, settles, falls asleep inside
  EXPECT_TRUE(body_of(crate).sleeping());
  EXPECT_EQ(log_of(zone).joined(), "enter Crate");
}

// Bodies whose bounding boxes meet the trigger's but whose shapes never do: nothing is reported.
struct NearMiss {
  const char* what;
  float radius;
  Vec3 start;
  Vec3 velocity;
  friend void PrintTo(const NearMiss& c, std::ostream* os) { *os << c.what; }
};

class TriggerNearMissTest : public TriggerTest, public ::testing::WithParamInterface<NearMiss> {};

TEST_P(TriggerNearMissTest, ReportsNothing) {
  const NearMiss& c = GetParam();
  // A unit cube turned 45 degrees about y: its corners reach out to x, z = +-0.707, so its
  // bounding box is 1.414 wide while its faces near the diagonals lie only 0.5 from the centre.
  Object& zone = box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  zone.set_rotation(angle_axis(45.f, kUp));  // a static collider follows its object
  Object& probe = ball("Probe", c.start, c.radius, false);
  body_of(probe).set_velocity(c.velocity);

  // The probe's path really crosses the trigger's bounding box.
  const float half_box = std::sqrt(0.5f);
  bool boxes_met = false;
  for (float t = 0.f; t <= 2.f; t += 1.f / 50.f) {
    const Vec3 p = c.start + c.velocity * t;
    if (std::abs(p.x) < half_box + c.radius && std::abs(p.z) < half_box + c.radius) boxes_met = true;
  }
  ASSERT_TRUE(boxes_met) << c.what;

  seconds(2.f);
  EXPECT_EQ(log_of(zone).joined(), "") << c.what;
  EXPECT_EQ(log_of(probe).joined(), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerNearMissTest,
    ::testing::Values(
        // On the diagonal the cube's face is 0.5 from its centre. These balls stay a few
        // millimetres off it: close enough for Bullet to keep a contact point at a positive
        // distance in the pair's manifold, which must not count as overlap.
        NearMiss{"small ball resting 2 mm off the diagonal face", 0.1f, {0.4257f, 0.f, -0.4257f}, {0.f, 0.f, 0.f}},
        NearMiss{"large ball resting 8 mm off the diagonal face", 0.4f, {0.64205f, 0.f, -0.64205f}, {0.f, 0.f, 0.f}},
        // Gliding along the face 2 mm away, through the corner region of the bounding box.
        NearMiss{"ball gliding past the diagonal face", 0.1f, {-1.2f, 0.f, -0.34865f}, {1.2f, 0.f, 1.2f}}));

TEST_F(TriggerTest, TheSameBallSlightlyCloserDoesEnter) {
  // Control for the near-miss cases: the measuring is not simply blind.
  Object& zone = box("Zone", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  zone.set_rotation(angle_axis(45.f, kUp));
  zone.get<Collider>()->refresh();
  Object& probe = ball("Probe", {0.38f, 0.f, -0.38f}, 0.1f, false);  // surface 0.44 from the centre
  seconds(0.2f);
  EXPECT_EQ(log_of(zone).joined(), "enter Probe");
  EXPECT_EQ(log_of(probe).joined(), "enter Zone");
}

TEST_F(TriggerTest, OtherShapesOverlapByTheirRealOutline) {
  // A capsule trigger standing up and a hull (a tetrahedron) gliding through its middle.
  Object* post = nullptr;
  engine.build_scene([&](Engine& e) {
    post = &e.create("Post");
    auto& cap = post->add<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 2.f;
    cap.is_trigger = true;
    post->add<ContactLog>();
  });
  Object* shard = nullptr;
  engine.build_scene([&](Engine& e) {
    shard = &e.create("Shard");
    shard->set_position({-2.f, 0.f, 0.f});
    auto& rb = shard->add<RigidBody>();
    rb.use_gravity = false;
    auto& hull = shard->add<ConvexHullCollider>();
    hull.points = {{0.f, 0.f, 0.f}, {0.2f, 0.f, 0.f}, {0.f, 0.2f, 0.f}, {0.f, 0.f, 0.2f}};
    shard->add<ContactLog>();
  });
  body_of(*shard).set_velocity({2.f, 0.f, 0.f});
  seconds(2.f);
  EXPECT_EQ(log_of(*post).joined(), "enter Shard, exit Shard");
  EXPECT_EQ(log_of(*shard).joined(), "enter Post, exit Post");
}

TEST_F(TriggerTest, ColliderOnAChildReportsItselfAndReachesTheBodyToo) {
  // The game's car: the RigidBody on the car, the counted collider on a child tagged "PlayerCol".
  Object& zone = box("Corner", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  Object* car = nullptr;
  Object* col = nullptr;
  engine.build_scene([&](Engine& e) {
    car = &e.create("Car");
    car->set_position({-3.f, 1.f, 0.f});
    car->add<RigidBody>().use_gravity = false;
    car->add<ContactLog>();
    col = &e.create("Body", car);
    col->set_tag("PlayerCol");
    col->add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    col->add<ContactLog>();
  });
  body_of(*car).set_velocity({3.f, 0.f, 0.f});
  seconds(1.f);
  EXPECT_EQ(log_of(zone).joined(), "enter Body");
  EXPECT_EQ(log_of(*col).joined(), "enter Corner");
  EXPECT_EQ(log_of(*car).joined(), "enter Corner");
}

// Leaving the world while inside: the side that is still there is told.
enum class Leave { DeactivateBody, DestroyBody, DisableBodyCollider, DisableTriggerCollider, DeactivateTrigger };

class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(TriggerLeaveTest, InsideColliderLeavingGivesAnExit) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f}, BodyType::Static, true);
  Object& crate = box("Crate", {0.f, 1.f, 0.f}, {0.5f, 0.5f, 0.5f});
  body_of(crate).set_constraints(Constraints::FreezeAll);  // it stays inside by itself
  seconds(0.5f);
  ASSERT_EQ(log_of(zone).joined(), "enter Crate");
  ASSERT_EQ(log_of(crate).joined(), "enter Zone");

  switch (GetParam()) {
    case Leave::DeactivateBody: crate.set_active(false); break;
    case Leave::DestroyBody: engine.destroy(crate); break;
    case Leave::DisableBodyCollider: crate.get<Collider>()->set_enabled(false); break;
    case Leave::DisableTriggerCollider: zone.get<Collider>()->set_enabled(false); break;
    case Leave::DeactivateTrigger: zone.set_active(false); break;
  }
  seconds(0.5f);

  const bool crate_still_listens = GetParam() == Leave::DisableBodyCollider ||
                                   GetParam() == Leave::DisableTriggerCollider || GetParam() == Leave::DeactivateTrigger;
  const bool zone_still_listens = GetParam() != Leave::DeactivateTrigger;
  EXPECT_EQ(log_of(zone).joined(), zone_still_listens ? "enter Crate, exit Crate" : "enter Crate");
  if (GetParam() != Leave::DestroyBody) {
    EXPECT_EQ(log_of(crate).joined(), crate_still_listens ? "enter Zone, exit Zone" : "enter Zone");
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaveTest,
                         ::testing::Values(Leave::DeactivateBody, Leave::DestroyBody, Leave::DisableBodyCollider,
                                           Leave::DisableTriggerCollider, Leave::DeactivateTrigger));

TEST_F(TriggerTest, ReactivatedInsideEntersAgain) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f}, BodyType::Static, true);
  Object& crate = box("Crate", {0.f, 1.f, 0.f}, {0.5f, 0.5f, 0.5f});
  body_of(crate).set_constraints(Constraints::FreezeAll);
  seconds(0.2f);
  crate.set_active(false);
  seconds(0.2f);
  crate.set_active(true);
  seconds(0.2f);
  EXPECT_EQ(log_of(zone).joined(), "enter Crate, exit Crate, enter Crate");
}

// A handler that switches objects off in the middle of the deliveries (as the game does when
// the car reaches a bay corner) neither crashes nor loses the bookkeeping.
class Deactivator final : public Component {
  BL_COMPONENT(Deactivator)
 public:
  Object* victim = nullptr;
  void on_trigger_enter(Object&) override {
    if (victim) victim->set_active(false);
  }
};

TEST_F(TriggerTest, HandlerDeactivatingDuringDeliveryIsSafe) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  Object& car = glider("Car", -2.f, 1.f, 0.f, 3.f);
  zone.add<Deactivator>().victim = &car;
  seconds(1.f);
  EXPECT_FALSE(car.active_in_hierarchy());
  EXPECT_EQ(log_of(zone).joined(), "enter Car, exit Car");
  car.set_active(true);  // back in, still inside: a fresh enter, which switches it off again
  seconds(0.1f);
  EXPECT_EQ(log_of(zone).joined(), "enter Car, exit Car, enter Car, exit Car");
}

TEST_F(TriggerTest, DisabledComponentsHearNothing) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  log_of(zone).set_enabled(false);
  Object& car = glider("Car", -2.f, 1.f, 0.f, 3.f);
  seconds(2.f);
  EXPECT_EQ(log_of(zone).joined(), "");
  EXPECT_EQ(log_of(car).joined(), "enter Zone, exit Zone");
}

TEST_F(TriggerTest, RefreshedTriggerKeepsWhatItStillHolds) {
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f}, BodyType::Static, true);
  Object& inside = box("Inside", {0.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f});
  Object& beside = box("Beside", {2.5f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f});
  body_of(inside).set_constraints(Constraints::FreezeAll);
  body_of(beside).set_constraints(Constraints::FreezeAll);
  seconds(0.2f);
  ASSERT_EQ(log_of(zone).joined(), "enter Inside");
  auto& shape = *zone.get<BoxCollider>();
  shape.size = {6.f, 2.f, 6.f};  // grows over the second crate
  shape.refresh();
  seconds(0.2f);
  EXPECT_EQ(log_of(zone).joined(), "enter Inside, enter Beside");
  shape.size = {1.f, 2.f, 1.f};  // shrinks off it again
  shape.refresh();
  seconds(0.2f);
  EXPECT_EQ(log_of(zone).joined(), "enter Inside, enter Beside, exit Beside");
}

TEST_F(TriggerTest, ColliderTurnedIntoATriggerOnABodyStartsReporting) {
  Object& zone = box("Pad", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, BodyType::Static);  // solid for now
  Object* sensor = nullptr;
  engine.build_scene([&](Engine& e) {
    Object& car = e.create("Car");
    car.set_position({0.f, 0.f, 0.f});
    car.add<RigidBody>().use_gravity = false;
    car.get<RigidBody>()->set_constraints(Constraints::FreezeAll);
    sensor = &e.create("Sensor", &car);
    sensor->add<SphereCollider>().radius = 0.3f;
    sensor->add<ContactLog>();
  });
  seconds(0.2f);
  EXPECT_EQ(log_of(zone).joined(), "hit Car");
  sensor->get<Collider>()->is_trigger = true;
  sensor->get<Collider>()->refresh();
  seconds(0.2f);
  // A moving trigger meets static colliders too.
  EXPECT_EQ(log_of(*sensor).joined(), "hit Pad, enter Pad");
  EXPECT_EQ(log_of(zone).joined(), "hit Car, enter Sensor");
}

TEST_F(TriggerTest, StaticThingsInsideATriggerNeverReport) {
  // A bay corner sits on the ground, inside the bay's own zone: neither the ground nor the other
  // trigger is a visitor.
  Object& g = ground();
  Object& corner = box("Corner", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, BodyType::Static, true);
  Object& zone = box("Zone", {0.5f, 0.f, 0.f}, {2.f, 1.f, 2.f}, BodyType::Static, true);
  seconds(1.f);
  EXPECT_EQ(log_of(corner).joined(), "");
  EXPECT_EQ(log_of(zone).joined(), "");
  EXPECT_EQ(log_of(g).joined(), "");
  // Both still hear a visitor that passes through them.
  glider("Car", -3.f, 0.3f, 0.f, 4.f);
  seconds(0.75f);  // at x = 0, inside both
  EXPECT_EQ(log_of(corner).joined(), "enter Car");
  EXPECT_EQ(log_of(zone).joined(), "enter Car");
}

// Once in, a pair stays in while its shapes are within a few millimetres, so a body that comes to
// rest just at a trigger's outline does not flicker out and in; a real step away is an exit.
// (Hull pairs know their distance a little beyond the outline; box and sphere pairs lose every
// contact point the moment they part, so for them the band never comes into play.)
TEST_F(TriggerTest, BodyRestingJustOutsideTheOutlineStaysInUntilItReallyLeaves) {
  Object* zp = nullptr;
  engine.build_scene([&](Engine& e) {
    zp = &e.create("Zone");
    zp->set_position({0.f, 1.f, 0.f});
    auto& hull = zp->add<ConvexHullCollider>();
    hull.is_trigger = true;
    for (int k = 0; k < 8; ++k) hull.points.push_back({k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f});
    zp->add<ContactLog>();
  });
  Object& zone = *zp;
  Object& b = ball("Ball", {1.2f, 1.f, 0.f}, 0.5f, /*gravity=*/false);  // mostly inside
  seconds(0.5f);
  ASSERT_EQ(log_of(zone).joined(), "enter Ball");
  // The hull's outline lies its 1 cm margin outside its points: 3 mm beyond it, at rest.
  b.set_position({1.513f, 1.f, 0.f});
  seconds(1.f);
  EXPECT_EQ(log_of(zone).joined(), "enter Ball");
  EXPECT_EQ(log_of(b).joined(), "enter Zone");
  b.set_position({1.56f, 1.f, 0.f});  // 4 cm beyond
  seconds(0.5f);
  EXPECT_EQ(log_of(zone).joined(), "enter Ball, exit Ball");
}

}  // namespace
}  // namespace bl::test

// Bodies: falling and resting, collisions with their other object, constraints, teleports by
// transform, kinematic and static bodies following their objects, raycasts, and the world's life.
#include <cmath>
#include <ostream>

#include "physics_fixture.h"

namespace bl::test {
namespace {

using BodiesTest = PhysicsTest;

// The log is compared as a whole, so a second hit from a bounce or while settling would fail the
// test as surely as a missing one. Half the crate's height is 0.25 m, which is where its centre
// rests.
TEST_F(BodiesTest, FallingBoxLandsOnceReportsItsOtherAndComesToRest) {
  Object& g = ground();
  Object& crate = box("Crate", {0.f, 2.25f, 0.f}, {0.5f, 0.5f, 0.5f});  // bottom 2 m up
  seconds(3.f);

  EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
  EXPECT_EQ(log_of(crate).joined(), "hit Ground");
  EXPECT_EQ(log_of(g).joined(), "hit Crate");
  // Must hold before hits[0] is read below.
  ASSERT_EQ(log_of(crate).hits.size(), 1u);
  const Collision& hit = log_of(crate).hits[0];
  EXPECT_EQ(hit.other, &g);
  EXPECT_GT(hit.normal.y, 0.99f);  // from the ground toward the crate
  EXPECT_NEAR(hit.point.y, 0.f, 0.05f);
  // A 2 m fall: about sqrt(2 g h) = 6.3 m/s at the ground.
  EXPECT_NEAR(hit.relative_speed, std::sqrt(2.f * 9.81f * 2.f), 0.5f);
  EXPECT_LT(log_of(g).hits[0].normal.y, -0.99f);  // the ground's view: toward the ground
}

// The centres start 4 m apart and close at 4 m/s, so they meet within the first second; the rest
// of the time would show a repeated hit.
TEST_F(BodiesTest, CollisionBetweenTwoDynamicBodiesNamesEachOther) {
  Object& a = ball("A", {-2.f, 1.f, 0.f}, 0.5f, false);
  Object& b = ball("B", {2.f, 1.f, 0.f}, 0.5f, false);
  body_of(a).set_velocity({2.f, 0.f, 0.f});
  body_of(b).set_velocity({-2.f, 0.f, 0.f});
  seconds(2.f);
  EXPECT_EQ(log_of(a).joined(), "hit B");
  EXPECT_EQ(log_of(b).joined(), "hit A");
  ASSERT_EQ(log_of(a).hits.size(), 1u);
  // The speed is that of one body relative to the other, 2 - (-2) = 4, not either body's own 2.
  EXPECT_NEAR(log_of(a).hits[0].relative_speed, 4.f, 0.1f);
  EXPECT_LT(log_of(a).hits[0].normal.x, -0.99f);  // from B toward A
}

TEST_F(BodiesTest, ColliderOnAChildHitsForTheBodyOnce) {
  Object& g = ground();
  Object* car = nullptr;
  engine.build_scene([&](Engine& e) {
    car = &e.create("Car");
    car->set_position({0.f, 1.f, 0.f});
    car->add<RigidBody>();
    car->add<ContactLog>();
    // The colliders sit on children while the RigidBody and the log sit on the car, so the contact
    // has to be reported under the car's name, never as Left or Right.
    for (float x : {-0.6f, 0.6f}) {  // two child colliders land together: one hit for the body
      Object& part = e.create(x < 0 ? "Left" : "Right", car);
      part.set_local_position({x, 0.f, 0.f});
      part.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    }
  });
  seconds(2.f);
  EXPECT_EQ(log_of(*car).joined(), "hit Ground");
  EXPECT_EQ(log_of(g).joined(), "hit Car");
  EXPECT_NEAR(car->position().y, 0.25f, 0.02f);
}

// One row of the table: the constraints to set on a moving crate, and which motions must still be
// there a second later. Moving and falling mean more than 1 m, spinning more than 10 degrees.
struct Freeze {
  const char* what;
  Constraints constraints;
  bool x_moves;
  bool falls;
  bool spins;
  // gtest finds this by argument lookup and prints the row's name; without it a failure would show
  // the struct's raw bytes.
  friend void PrintTo(const Freeze& c, std::ostream* os) { *os << c.what; }
};

// PhysicsTest already brings in testing::Test, so only the parameter interface is added to it.
class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<Freeze> {};

TEST_P(FreezeTest, FrozenAxesStopAtOnce) {
  const Freeze& c = GetParam();
  Object& crate = box("Crate", {0.f, 10.f, 0.f}, {0.5f, 0.5f, 0.5f});
  RigidBody& rb = body_of(crate);
  // The crate is already sliding, turning and falling when the constraints arrive, so they have to
  // stop motion under way and not just prevent new motion. Left free, it would cover about 4 m
  // sideways, 7 m down and 170 degrees in the measured second.
  rb.set_velocity({4.f, 0.f, 0.f});
  rb.set_angular_velocity({0.f, 3.f, 0.f});
  seconds(0.25f);
  rb.set_constraints(c.constraints);
  // Measured from the moment of the freeze, so the quarter second of free motion before it does
  // not count.
  const Vec3 p0 = crate.position();
  const Quat q0 = crate.rotation();
  seconds(1.f);
  const Vec3 p1 = crate.position();
  // Both sides are bools, so a row that says false fails on large motion just as a row that says
  // true fails on none.
  EXPECT_EQ(std::abs(p1.x - p0.x) > 1.f, c.x_moves) << c.what;
  EXPECT_EQ(p0.y - p1.y > 1.f, c.falls) << c.what;
  EXPECT_EQ(angle_between(q0, crate.rotation()) > 10.f, c.spins) << c.what;
  // The 1 m threshold would let a slow drift through; a frozen axis has to hold to 0.1 mm.
  if (!c.x_moves) {
    EXPECT_NEAR(p1.x, p0.x, 1e-4f) << c.what;
  }
  if (!c.falls) {
    EXPECT_NEAR(p1.y, p0.y, 1e-4f) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeTest,
    ::testing::Values(Freeze{"all", Constraints::FreezeAll, false, false, false},
                      Freeze{"position only", Constraints::FreezePosition, false, false, true},
                      Freeze{"rotation only", Constraints::FreezeRotation, true, true, false},
                      Freeze{"height only", Constraints::FreezePositionY, true, false, true},
                      Freeze{"none", Constraints::None, true, true, true}));

TEST_F(BodiesTest, FrozenCarHitByABallStaysPut) {
  // The crash steps freeze the car and the level carries on around it.
  Object& car = box("Car", {0.f, 1.f, 0.f}, {1.f, 1.f, 2.f});
  // Nothing supports the car either, so the freeze holds it against gravity as well as against the
  // ball.
  body_of(car).set_constraints(Constraints::FreezeAll);
  Object& b = ball("Ball", {-3.f, 1.f, 0.f}, 0.3f, false);
  body_of(b).set_velocity({6.f, 0.f, 0.f});
  seconds(1.f);
  EXPECT_EQ(log_of(car).joined(), "hit Ball");
  EXPECT_NEAR(car.position().x, 0.f, 1e-4f);
  EXPECT_NEAR(angle_between(car.rotation(), Quat(1.f, 0.f, 0.f, 0.f)), 0.f, 1e-3f);
  EXPECT_LT(body_of(b).velocity().x, 0.5f);  // the ball came off worse
}

TEST_F(BodiesTest, MovingADynamicBodysTransformTeleportsItAndStopsIt) {
  ground();
  Object& crate = box("Crate", {0.f, 3.f, 0.f}, {0.5f, 0.5f, 0.5f});
  body_of(crate).set_velocity({5.f, 0.f, 0.f});
  // The crate is still in the air here, moving sideways and falling, so there is speed for the
  // teleport to cancel.
  seconds(0.3f);
  // At y = 0.25 the crate stands exactly on the ground. Had it kept its 5 m/s, it would slide away
  // from x = 20 during the second that follows.
  crate.set_position({20.f, 0.25f, -7.f});  // a script's `place`
  crate.set_rotation(angle_axis(30.f, kUp));
  frames(1);
  seconds(1.f);
  EXPECT_NEAR(crate.position().x, 20.f, 0.01f);
  EXPECT_NEAR(crate.position().z, -7.f, 0.01f);
  EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
  EXPECT_NEAR(euler_from_quat(crate.rotation()).y, 30.f, 0.5f);
  EXPECT_LT(glm::length(body_of(crate).velocity()), 0.05f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsObjectAndPushes) {
  ground();
  Object& pusher = box("Pusher", {-2.f, 0.5f, 0.f}, {0.5f, 1.f, 2.f}, BodyType::Kinematic);
  Object& crate = box("Crate", {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f});
  // Half a second at rest puts the ground contact first in the crate's log, before the pusher
  // arrives.
  seconds(0.5f);
  // 120 steps of 1/30 m move the pusher 4 m, from -2 to 2. Its front face starts 1.5 m short of
  // the crate, so they meet after about 0.75 s.
  for (int k = 0; k < 120; ++k) {  // 2 m/s toward +x for 2 s
    pusher.set_position(pusher.position() + Vec3(2.f / 60.f, 0.f, 0.f));
    frames(1);
  }
  EXPECT_NEAR(pusher.position().x, 2.f, 1e-4f);       // nothing moves a kinematic body back
  EXPECT_GT(crate.position().x, pusher.position().x);  // pushed ahead of it
  EXPECT_EQ(log_of(crate).lines.front(), "hit Ground");
  EXPECT_NE(log_of(crate).joined().find("hit Pusher"), std::string::npos);
}

TEST_F(BodiesTest, StaticColliderFollowsItsObject) {
  ground();
  Object& wall = box("Wall", {0.f, 1.f, 50.f}, {4.f, 2.f, 0.5f}, BodyType::Static);
  frames(2);
  // No frame runs between the move and the ray, so the query itself has to see the new place. At z
  // = 50 the wall would be beyond the 10 m reach; now its near face is at 3 - 0.25 = 2.75.
  wall.set_position({0.f, 1.f, 3.f});
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0.f, 1.f, 0.f}, kForward, 10.f, &hit));
  EXPECT_EQ(hit.object, &wall);
  EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
}

TEST_F(BodiesTest, RaycastSkipsTriggersAndTheIgnoredBody) {
  Object& g = ground();
  Object& zone = box("Zone", {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f}, BodyType::Static, true);
  Object& crate = box("Crate", {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f});
  body_of(crate).set_constraints(Constraints::FreezeAll);
  const Vec3 from{0.f, 5.f, 0.f};
  RaycastHit hit;

  ASSERT_TRUE(physics.raycast(from, -kUp, 10.f, &hit));
  EXPECT_EQ(hit.object, &crate);
  EXPECT_EQ(hit.body, &body_of(crate));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.99f);

  ASSERT_TRUE(physics.raycast(from, -kUp, 10.f, &hit, {&body_of(crate), false, {}}));
  EXPECT_EQ(hit.object, &g);
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);

  ASSERT_TRUE(physics.raycast(from, -kUp, 10.f, &hit, {nullptr, true, {}}));
  EXPECT_EQ(hit.object, &zone);
  EXPECT_NEAR(hit.distance, 3.f, 1e-3f);

  EXPECT_FALSE(physics.raycast(from, kUp, 10.f, &hit));
  EXPECT_FALSE(physics.raycast(from, -kUp, 4.f, &hit));       // too short
  EXPECT_FALSE(physics.raycast(from, Vec3(0.f), 10.f, &hit));  // no direction
}

// A sphere swept toward a wall stops a radius short of its face; the ground and a kerb tagged to
// be passed through, a trigger and the sweeper's own body are not in its way, and a part of a
// compound body carrying the tag is passed while its other part still stops the sphere.
TEST_F(BodiesTest, SphereCastStopsARadiusShortAndPassesWhatTheFilterPasses) {
  Object& g = ground();
  g.set_tag("Ignore");
  Object& wall = box("Wall", {0.f, 1.f, 10.f}, {6.f, 2.f, 0.5f}, BodyType::Static);
  Object& kerb = box("Kerb", {0.f, 1.f, 4.f}, {6.f, 2.f, 0.3f}, BodyType::Static);
  kerb.set_tag("Ignore");
  box("Zone", {0.f, 1.f, 6.f}, {6.f, 2.f, 1.f}, BodyType::Static, true);
  Object& own = box("Own", {0.f, 1.f, 0.f}, {1.f, 1.f, 1.f});
  body_of(own).set_constraints(Constraints::FreezeAll);
  Object* lid = nullptr;
  Object& gate = box("Gate", {0.f, 1.f, 20.f}, {6.f, 2.f, 0.5f}, BodyType::Kinematic);
  engine.build_scene([&](Engine& e) {
    lid = &e.create("Flap", &gate);
    lid->set_local_position({0.f, 0.f, -3.f});
    lid->set_tag("Ignore");
    lid->add<BoxCollider>().size = {6.f, 2.f, 0.5f};
  });
  frames(2);

  RaycastFilter pass{&body_of(own), false, "Ignore"};
  RaycastHit hit;
  ASSERT_TRUE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.5f, kForward, 30.f, &hit, pass));
  EXPECT_EQ(hit.object, &wall);
  EXPECT_NEAR(hit.distance, 10.f - 0.25f - 0.5f, 0.02f);
  EXPECT_NEAR(hit.point.z, 9.75f, 0.02f);

  // Without the pass the kerb stops it; without the ignored body its own box does (or it starts
  // inside it and may say nothing), so only the kerb case is pinned.
  ASSERT_TRUE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.5f, kForward, 30.f, &hit, {&body_of(own), false, {}}));
  EXPECT_EQ(hit.object, &kerb);
  // The same pass for rays.
  ASSERT_TRUE(physics.raycast({0.f, 1.f, 0.f}, kForward, 30.f, &hit, pass));
  EXPECT_EQ(hit.object, &wall);

  // Past the wall: the gate's tagged flap is passed, the gate itself is met.
  ASSERT_TRUE(physics.sphere_cast({0.f, 1.f, 12.f}, 0.5f, kForward, 30.f, &hit, pass));
  EXPECT_EQ(hit.object, &gate);
  EXPECT_NEAR(hit.distance, 20.f - 0.25f - 0.5f - 12.f, 0.02f);
  ASSERT_TRUE(physics.sphere_cast({0.f, 1.f, 12.f}, 0.5f, kForward, 30.f, &hit));
  EXPECT_EQ(hit.object, lid);

  EXPECT_FALSE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.5f, -kForward, 30.f, &hit, pass));
  EXPECT_FALSE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.5f, kForward, 5.f, &hit, pass));  // short of the wall
  EXPECT_FALSE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.f, kForward, 30.f, &hit, pass));  // no sphere
  EXPECT_FALSE(physics.sphere_cast({0.f, 1.f, 0.f}, 0.5f, Vec3(0.f), 30.f, &hit, pass));
}

TEST_F(BodiesTest, ForcesActForOneFixedStepAndWake) {
  Object& crate = box("Crate", {0.f, 5.f, 0.f}, {0.5f, 0.5f, 0.5f});
  RigidBody& rb = body_of(crate);
  rb.use_gravity = false;
  rb.mass = 2.f;
  // Gravity and mass were written straight into fields, so the body is refreshed before the test
  // relies on them.
  rb.refresh();
  rb.sleep();
  ASSERT_TRUE(rb.sleeping());
  // 10 N on 2 kg for 1/50 s gives 5 * 0.02 = 0.1 m/s. Three frames leave room for more than one
  // fixed step, so a force that was not cleared after its step would show as 0.2.
  rb.add_force({10.f, 0.f, 0.f});  // 5 m/s^2 for one fixed step
  frames(3);                      // 1/50 s steps: at least one has run
  EXPECT_FALSE(rb.sleeping());
  EXPECT_NEAR(rb.velocity().x, 5.f * engine.time().fixed_delta_time, 1e-4f);
  // An impulse changes the velocity at once, with no frame in between: 4 / 2 = 2 m/s.
  rb.apply_impulse({0.f, 0.f, 4.f}, rb.world_center_of_mass());
  EXPECT_NEAR(rb.velocity().z, 2.f, 1e-4f);
  EXPECT_NEAR(rb.effective_mass_at(rb.world_center_of_mass(), kRight), 2.f, 1e-4f);
  // Pushed off centre, the crate also turns and so gives way more easily. For a uniform box the
  // two parts add up to 1 / (0.5 + 0.75) = 0.8 kg, against 2 kg at the centre.
  EXPECT_LT(rb.effective_mass_at(rb.world_center_of_mass() + Vec3(0.f, 0.25f, 0.f), kRight), 2.f);
}

TEST_F(BodiesTest, RebuildingABodyInContactIsNoNewCollision) {
  // A body resting on the ground gains a collider (or is refreshed): the contact goes on.
  Object& g = ground();
  Object& crate = box("Crate", {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f});
  seconds(1.f);
  ASSERT_EQ(log_of(crate).joined(), "hit Ground");
  engine.build_scene([&](Engine& e) {
    Object& lid = e.create("Lid", &crate);
    // The lid spans 0.25 to 0.45 above the crate's centre, flush with its top, so a ray from above
    // meets the lid first.
    lid.set_local_position({0.f, 0.35f, 0.f});
    lid.add<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
  });
  body_of(crate).refresh();
  g.get<Collider>()->refresh();  // the static side too, with a sleeping crate on it
  seconds(1.f);
  // The logs still hold the one line from the first landing: neither rebuild may count as a new
  // touch on either side.
  EXPECT_EQ(log_of(crate).joined(), "hit Ground");
  EXPECT_EQ(log_of(g).joined(), "hit Crate");
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0.f, 3.f, 0.f}, -kUp, 5.f, &hit));
  // The hit names the object that owns the collider, while the body is the one the collider
  // belongs to, here the parent's.
  EXPECT_EQ(hit.object->name(), "Lid");
  EXPECT_EQ(hit.body, &body_of(crate));
}

TEST_F(BodiesTest, BodyThatGainsItsRigidBodyAfterItsColliderBecomesOne) {
  // The collider came first, as a static body; the RigidBody added later takes it in.
  Object& crate = box("Crate", {0.f, 5.f, 0.f}, {0.5f, 0.5f, 0.5f}, BodyType::Static);
  // The count must stay the same: the dynamic body replaces the static one instead of joining it.
  const std::size_t bodies = physics.body_count();
  crate.add<RigidBody>();
  EXPECT_EQ(physics.body_count(), bodies);
  seconds(0.5f);
  // Half a second of free fall is about 1.2 m, from 5 down to roughly 3.8.
  EXPECT_LT(crate.position().y, 4.f);
  // Switching the RigidBody off leaves the collider behind as a static one where it is.
  crate.get<RigidBody>()->set_enabled(false);
  const float y = crate.position().y;
  seconds(0.5f);
  EXPECT_EQ(crate.position().y, y);
  RaycastHit hit;
  // The ray shows that the collider is still in the world, and not merely that the object stopped
  // moving.
  ASSERT_TRUE(physics.raycast({0.f, 10.f, 0.f}, -kUp, 20.f, &hit));
  EXPECT_EQ(hit.object, &crate);
}

TEST_F(BodiesTest, PauseStopsThePhysics) {
  Object& crate = box("Crate", {0.f, 5.f, 0.f}, {0.5f, 0.5f, 0.5f});
  // The crate is already falling when time stops, so the pause has to hold a moving body.
  seconds(0.2f);
  engine.set_time_scale(0.f);
  const float y = crate.position().y;
  const std::uint64_t steps = physics.substep_count();
  seconds(1.f);
  EXPECT_EQ(crate.position().y, y);
  // The unchanged count shows that no step ran at all, not even one of zero length.
  EXPECT_EQ(physics.substep_count(), steps);
}

// A plain TEST, because the order matters: here the engine and its scene must exist before the
// physics world, and must outlive it.
TEST(PhysicsWorldLife, WorldMadeAfterTheSceneTakesItInAndMayGoFirst) {
  log_set_quiet(true);
  HeadlessServices services("/tmp");
  Engine engine(services);
  Object* crate = nullptr;
  engine.build_scene([&](Engine& e) {
    crate = &e.create("Crate");
    crate->set_position({0.f, 5.f, 0.f});
    crate->add<RigidBody>();
    crate->add<BoxCollider>();
  });
  {
    PhysicsWorld physics(engine);
    EXPECT_EQ(physics_of(engine), &physics);
    // The crate was built before the world, which has to pick up the existing body and collider
    // when it is constructed.
    EXPECT_EQ(physics.body_count(), 1u);
    for (int k = 0; k < 30; ++k) engine.step_frame(1.f / 60.f);
    EXPECT_LT(crate->position().y, 5.f);
  }
  // The world is gone: the engine runs on and tears down without it.
  EXPECT_EQ(physics_of(engine), nullptr);
  EXPECT_FALSE(crate->get<RigidBody>()->in_world());
  const float y = crate->position().y;
  engine.step_frame(1.f / 60.f);
  EXPECT_EQ(crate->position().y, y);
  // Destroying an object that still has a RigidBody and a collider must work with no world left to
  // take them out of.
  engine.destroy(*crate);
  engine.step_frame(1.f / 60.f);
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl::test

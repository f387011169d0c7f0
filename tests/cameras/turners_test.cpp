// Rota, FaceTarget and look: the level's small turners.
#include "level/rota.h"

#include <cmath>

#include "cameras/camera_world.h"
#include "level/face_target.h"
#include "level/look.h"

namespace bl::test {
namespace {

using TurnersTest = CameraWorld;

// The view starts 5 units along +z from the centre, so an angle a clockwise from above puts it at
// x = 10 + 5 sin a, z = 10 + 5 cos a. After 10 degrees that is about (10.87, 4, 14.92), with the
// height unchanged.
TEST_F(TurnersTest, RotaCirclesItsTargetAtTenDegreesPerSecondClockwiseFromAbove) {
  Object* view = nullptr;
  build([&] {
    Object& centre = make("Centre", {10.f, 0.f, 10.f});
    view = &make("View", {10.f, 4.f, 15.f});  // 5 ahead of the centre, facing +z
    view->add<Rota>().target = &centre;
  });
  frames(50);  // one second at 50 fps
  const float a = glm::radians(10.f);
  expect_vec_near(view->position(), {10.f + 5.f * std::sin(a), 4.f, 10.f + 5.f * std::cos(a)}, 1e-3f);
  // The heading turned with it: forward swung toward +x by the same 10 degrees.
  expect_vec_near(view->forward(), {std::sin(a), 0.f, std::cos(a)}, 1e-4f);

  // At time scale zero fifty frames add no game time, so the view must stay where the first second
  // left it.
  engine.set_time_scale(0.f);
  frames(50);
  expect_vec_near(view->position(), {10.f + 5.f * std::sin(a), 4.f, 10.f + 5.f * std::cos(a)}, 1e-3f);

  engine.set_time_scale(1.f);
  // 25 frames of 0.04 s make one second again, bringing the total to 20 degrees. A fixed step per
  // frame would add only half as much as the first run did.
  frames(25, 0.04f);  // another second at 25 fps: per second, not per frame
  const float b = glm::radians(20.f);
  expect_vec_near(view->position(), {10.f + 5.f * std::sin(b), 4.f, 10.f + 5.f * std::cos(b)}, 1e-3f);
}

TEST_F(TurnersTest, RotaWithoutATargetDoesNothing) {
  Object* view = nullptr;
  build([&] {
    view = &make("View", {1.f, 2.f, 3.f});
    view->add<Rota>();
  });
  frames(50);
  expect_vec_near(view->position(), {1.f, 2.f, 3.f});
  expect_vec_near(view->forward(), kForward);
}

TEST_F(TurnersTest, FaceTargetLooksAtThePlayersCarEveryFrameWithPitch) {
  Object* car = nullptr;
  Object* watcher = nullptr;
  FaceTarget* face = nullptr;
  build([&] {
    car = &make("Car");
    car->set_tag("Player");
    watcher = &make("Watcher", {0.f, 0.f, 0.f});
    face = &watcher->add<FaceTarget>();
  });
  struct Case {
    Vec3 car;
    Vec3 forward;
  };
  // Each component of a unit vector at 45 degrees: {0, 5, 5} normalised is about {0, 0.707,
  // 0.707}.
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {{0.f, 0.f, 7.f}, {0.f, 0.f, 1.f}},
      {{3.f, 0.f, 0.f}, {1.f, 0.f, 0.f}},
      {{-4.f, 0.f, -4.f}, {-s, 0.f, -s}},
      {{0.f, 5.f, 5.f}, {0.f, s, s}},     // pitches up
      {{2.f, -2.f, 0.f}, {s, -s, 0.f}},   // and down
  };
  // The same watcher goes through the cases in turn, so each one starts from the rotation the last
  // one left.
  for (const Case& c : cases) {
    car->set_position(c.car);
    frames(1);
    // The test assigns no Target, so the component must have found the car by its tag.
    EXPECT_EQ(face->Target, car);
    expect_vec_near(watcher->forward(), c.forward, 1e-4f);
    EXPECT_NEAR(watcher->right().y, 0.f, 1e-4f) << "no roll: the world's up stays up";
  }
}

TEST_F(TurnersTest, FaceTargetKeepsItsRotationWithNoCarOrNoDirection) {
  Object* car = nullptr;
  Object* watcher = nullptr;
  FaceTarget* face = nullptr;
  build([&] {
    car = &make("Car", {5.f, 0.f, 0.f});
    car->set_tag("Player");
    watcher = &make("Watcher");
    face = &watcher->add<FaceTarget>();
  });
  frames(1);
  // The first frame has turned the watcher toward +x, so a reset to the identity rotation would
  // show up in the checks below.
  const Quat facing = watcher->rotation();
  car->set_position(watcher->position());  // the same spot: nothing to face
  frames(1);
  EXPECT_LT(rotation_gap(watcher->rotation(), facing), 1e-4f);
  car->set_active(false);  // a hidden car is not found
  frames(1);
  // Target must go back to null when the car is hidden, instead of keeping the pointer found
  // earlier.
  EXPECT_EQ(face->Target, nullptr);
  EXPECT_LT(rotation_gap(watcher->rotation(), facing), 1e-4f);
}

TEST_F(TurnersTest, LookFindsThePlayersCarWhenItStarts) {
  Object* car = nullptr;
  look* with_car = nullptr;
  build([&] {
    car = &make("Car");
    car->set_tag("Player");
    with_car = &make("Looker").add<look>();
  });
  frames(1);
  EXPECT_EQ(with_car->Target, car);

  // The car is hidden before the second looker exists, so the lookup at its start finds nothing.
  car->set_active(false);
  look* without = nullptr;
  build([&] { without = &make("Late").add<look>(); });
  frames(1);
  EXPECT_EQ(without->Target, nullptr);
  // Showing the car again would let a lookup made on every frame, like FaceTarget's, find it.
  car->set_active(true);
  frames(5);
  EXPECT_EQ(without->Target, nullptr) << "only at start";
}

}  // namespace
}  // namespace bl::test

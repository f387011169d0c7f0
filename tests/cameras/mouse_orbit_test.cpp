// Mouse_Orbit: drag to swing around the parent, pitch limits, the wheel on the distance, and the
// shared angle clamp.
#include "garage/mouse_orbit.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "cameras/camera_world.h"
#include "cameras/orbit_test_access.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace bl::test {
namespace {

// Where an orbit with pitch p and yaw x (degrees) at distance d puts its object: behind the
// parent's origin, raised by the pitch, swung by the yaw.
Vec3 orbit_point(float pitch, float yaw, float d) {
  const float p = glm::radians(pitch), x = glm::radians(yaw);
  return {-d * std::cos(p) * std::sin(x), d * std::sin(p), -d * std::cos(p) * std::cos(x)};
}

class MouseOrbitTest : public CameraWorld {
 protected:
  // The car at (50, 0, 50), its anchor child at local (0, 0, -10): start yaw 0, pitch 20.
  void build_anchor(Vec3 local = {0.f, 0.f, -10.f}, bool with_target = true) {
    build([&] {
      car = &make("Car", {50.f, 0.f, 50.f});
      car->set_tag("Player");
      anchor = &make("Anchor", local, car);
      orbit = &anchor->add<Mouse_Orbit>();
      if (with_target) orbit->target = car;
    });
  }
  Object* car = nullptr;
  Object* anchor = nullptr;
  Mouse_Orbit* orbit = nullptr;
};

TEST_F(MouseOrbitTest, StartTakesTheAnglesFromTheScenePosition) {
  build_anchor({3.f, 5.f, -10.f});
  frames(1);
  // x = 3, y = 5 + 20: the position's numbers become degrees.
  expect_vec_near(anchor->local_position(), orbit_point(25.f, 3.f, 10.f));
}

TEST_F(MouseOrbitTest, DraggingDownLowersThePitchBy2Point4DegreesAFrameUntilTheLowerLimit) {
  build_anchor();
  input.set_axis("Mouse Y", 1.f);
  struct Step {
    int frames;
    float pitch;
  };
  const Step steps[] = {{1, 17.6f}, {8, 0.8f}, {16, -18.4f}, {17, -20.f}, {40, -20.f}};
  int done = 0;
  for (const Step& s : steps) {
    frames(s.frames - done);
    done = s.frames;
    expect_vec_near(anchor->local_position(), orbit_point(s.pitch, 0.f, 10.f), 1e-3f);
  }
}

TEST_F(MouseOrbitTest, DraggingUpStopsAtTheUpperLimit) {
  build_anchor();
  input.set_axis("Mouse Y", -1.f);
  frames(24);
  expect_vec_near(anchor->local_position(), orbit_point(77.6f, 0.f, 10.f), 1e-3f);
  frames(10);
  expect_vec_near(anchor->local_position(), orbit_point(80.f, 0.f, 10.f), 1e-3f);
}

TEST_F(MouseOrbitTest, HorizontalDragTurnsFiveDegreesAFrameWhateverTheFrameRate) {
  for (const float dt : {0.01f, 0.05f}) {
    build_anchor();
    input.set_axis("Mouse X", 1.f);
    frames(18, dt);
    expect_vec_near(anchor->local_position(), orbit_point(20.f, 90.f, 10.f), 1e-3f);
    input.clear_axes();
    engine.destroy(*car);
    frames(1);
  }
}

TEST_F(MouseOrbitTest, TheObjectsOwnOrientationIsLeftAlone) {
  build_anchor();
  const Quat turned = quat_from_euler({10.f, 30.f, 5.f});
  anchor->set_local_rotation(turned);
  input.set_axis("Mouse X", 1.f);
  input.set_axis("Mouse Y", 1.f);
  frames(5);
  EXPECT_LT(rotation_gap(anchor->local_rotation(), turned), 1e-3f);
}

TEST_F(MouseOrbitTest, WithoutATargetNothingMovesNotEvenTheWheel) {
  build_anchor({0.f, 0.f, -10.f}, /*with_target=*/false);
  input.set_axis("Mouse X", 1.f);
  input.set_axis("Mouse Y", 1.f);
  input.set_axis("Mouse ScrollWheel", -0.1f);
  frames(10);
  expect_vec_near(anchor->local_position(), {0.f, 0.f, -10.f});
  EXPECT_EQ(orbit->distance, 10.f);
}

TEST_F(MouseOrbitTest, TheWheelStepsTheDistanceOneAFrameAndPlacesWithTheDistanceOfBefore) {
  build_anchor();
  input.add_scroll(-1.f);
  frames(1);
  EXPECT_EQ(orbit->distance, 9.f);
  // Placed with the distance of before this frame's notch.
  expect_vec_near(anchor->local_position(), orbit_point(20.f, 0.f, 10.f));
  frames(3);
  EXPECT_EQ(orbit->distance, 9.f) << "a wheel notch counts in its own frame only";
  expect_vec_near(anchor->local_position(), orbit_point(20.f, 0.f, 9.f));
  input.add_scroll(-3.f);
  frames(1);
  EXPECT_EQ(orbit->distance, 8.f) << "one step per frame, however far the wheel turned";
}

// Without a range (the component's default), the wheel has no ends.
TEST_F(MouseOrbitTest, TenWheelStepsBackTakeTheDistanceToZeroAndThenPastTheParent) {
  build_anchor();
  for (int i = 0; i < 10; ++i) {
    input.add_scroll(-1.f);
    frames(1);
  }
  EXPECT_EQ(orbit->distance, 0.f);
  frames(3);
  EXPECT_EQ(orbit->distance, 0.f) << "a wheel notch counts in its own frame only";

  input.add_scroll(-1.f);
  frames(1);
  input.add_scroll(-1.f);
  frames(1);
  EXPECT_EQ(orbit->distance, -2.f);
  // Placed with the distance of before this frame's notch: -1, the far side of the car.
  expect_vec_near(anchor->local_position(), orbit_point(20.f, 0.f, -1.f));
  EXPECT_GT(anchor->local_position().z, 0.f);

  input.add_scroll(2.f);
  frames(1);
  EXPECT_EQ(orbit->distance, -1.f) << "one step per frame, however far the wheel turned";
}

// The wheel keeps the distance within its range: toward the car it stops at the nearest, so the
// view never passes through the car to its far side; away from it, at the farthest.
TEST_F(MouseOrbitTest, TheWheelKeepsTheDistanceWithinItsRange) {
  struct Case {
    const char* what;
    float nearest, farthest, start;
    float notch;  // each frame's wheel reading; 0 for none
    int frames;
    float distance;
  };
  const Case cases[] = {
      {"ten notches in stop at the nearest", 4.f, 20.f, 10.f, -1.f, 10, 4.f},
      {"fifteen notches out stop at the farthest", 4.f, 20.f, 10.f, 1.f, 15, 20.f},
      {"the ends themselves are reached", 4.f, 20.f, 5.f, -1.f, 1, 4.f},
      {"a scene distance beyond the range comes into it", 4.f, 20.f, 30.f, 0.f, 1, 20.f},
      {"a scene distance within it stays", 4.f, 20.f, 7.5f, 0.f, 3, 7.5f},
      {"the nearest above the farthest: the nearest wins", 12.f, 8.f, 10.f, -1.f, 3, 12.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build_anchor();
    orbit->minDistance = c.nearest;
    orbit->maxDistance = c.farthest;
    orbit->distance = c.start;
    for (int k = 0; k < c.frames; ++k) {
      if (c.notch != 0.f) input.add_scroll(c.notch);
      frames(1);
    }
    EXPECT_EQ(orbit->distance, c.distance);
    frames(1);
    expect_vec_near(anchor->local_position(), orbit_point(20.f, 0.f, c.distance));
    EXPECT_LT(anchor->local_position().z, 0.f) << "still behind the car";
    engine.destroy(*car);
    frames(1);
  }
}

TEST_F(MouseOrbitTest, BothOrbitsFreezeTheRotationOfTheirRigidBodyAtStartAndKeepOtherFreezes) {
  PhysicsWorld physics(engine);  // destroyed before the engine, as it must be
  RigidBody* swung = nullptr;
  RigidBody* slid = nullptr;
  build([&] {
    Object& a = make("Swung");
    swung = &a.add<RigidBody>();
    swung->use_gravity = false;
    swung->set_constraints(Constraints::FreezePositionY);
    a.add<Mouse_Orbit>();
    Object& b = make("Slid");
    slid = &b.add<RigidBody>();
    slid->use_gravity = false;
    b.add<Mouse_Orbit1>();
  });
  EXPECT_EQ(swung->constraints(), Constraints::FreezePositionY);
  frames(1);
  EXPECT_EQ(swung->constraints(), Constraints::FreezePositionY | Constraints::FreezeRotation);
  EXPECT_EQ(slid->constraints(), Constraints::FreezeRotation);
}

// SetTarget is private and no game code calls it; scenes may bind it.
struct SetTargetCase {
  const char* name;
  bool player;
  bool pivot;
};

class OrbitSetTargetTest : public MouseOrbitTest, public ::testing::WithParamInterface<SetTargetCase> {};

TEST_P(OrbitSetTargetTest, OrbitsThePlayerAndSwitchesThePivotOffAfterAFifthOfASecond) {
  const SetTargetCase& p = GetParam();
  Mouse_Orbit* pivot_orbit = nullptr;
  Mouse_Orbit1* line_orbit = nullptr;
  build([&] {
    if (p.player) make("Car").set_tag("Player");
    Object& pivot = make("Pivot");
    pivot.set_tag(p.pivot ? "Pivot" : "");
    pivot_orbit = &pivot.add<Mouse_Orbit>();
    Object& anchor_obj = make("Anchor");
    orbit = &anchor_obj.add<Mouse_Orbit>();
    line_orbit = &anchor_obj.add<Mouse_Orbit1>();
  });
  frames(1);
  OrbitTestAccess::SetTarget(*orbit);
  EXPECT_EQ(orbit->target, p.player ? engine.find_with_tag("Player") : nullptr);

  engine.set_time_scale(0.f);
  frames(30);
  EXPECT_TRUE(pivot_orbit->enabled()) << "the wait is in game time";
  engine.set_time_scale(1.f);
  frames(9);
  EXPECT_TRUE(pivot_orbit->enabled());
  frames(1);
  EXPECT_EQ(pivot_orbit->enabled(), !p.pivot);

  // Mouse_Orbit1's SetTarget aims the Mouse_Orbit beside it, not itself.
  orbit->target = nullptr;
  OrbitTestAccess::SetTarget(*line_orbit);
  EXPECT_EQ(orbit->target, p.player ? engine.find_with_tag("Player") : nullptr);
  EXPECT_EQ(line_orbit->target, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, OrbitSetTargetTest,
                         ::testing::Values(SetTargetCase{"PlayerAndPivot", true, true},
                                           SetTargetCase{"NoPlayer", false, true},
                                           SetTargetCase{"NoPivot", true, false}),
                         [](const auto& info) { return info.param.name; });

struct ClampCase {
  float angle, min, max, expected;
};

TEST(ClampAngleTest, WrapsOneTurnThenClamps) {
  const ClampCase cases[] = {
      {50.f, -20.f, 80.f, 50.f},        // inside
      {-30.f, -20.f, 80.f, -20.f},      // below
      {100.f, -20.f, 80.f, 80.f},       // above
      {-400.f, -360.f, 360.f, -40.f},   // below -360: one turn added
      {-360.f, -1000.f, 1000.f, -360.f},  // exactly -360: not wrapped
      {360.f, -1000.f, 1000.f, 360.f},    // exactly 360: not wrapped
      {370.f, -20.f, 80.f, 10.f},       // above 360: one turn taken off
      {-730.f, -1000.f, 1000.f, -370.f},  // only one turn, not a full normalisation
      {-380.f, -20.f, 80.f, -20.f},     // wrapped to -20, on the limit
      {5.f, 10.f, 0.f, 10.f},           // limits the wrong way round: min wins below it
      {50.f, 10.f, 0.f, 0.f},           // ... and max above it
  };
  for (const ClampCase& c : cases) {
    EXPECT_FLOAT_EQ(Mouse_Orbit::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
    EXPECT_FLOAT_EQ(Mouse_Orbit1::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

}  // namespace
}  // namespace bl::test

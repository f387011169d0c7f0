// What keeps the level's views clear of the scene's decoration: the guide arrow hides from a
// camera that passes through it, and the end-of-level view circles over the lot, not the town.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_world.h"
#include "level/end_view_bounds.h"
#include "level/face_target.h"
#include "level/near_camera_hide.h"
#include "level/rota.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bl::test {
namespace {

using NearCameraHideTest = CameraWorld;
using EndViewBoundsTest = CameraWorld;

TEST_F(NearCameraHideTest, TheArrowHidesWhileTheCameraIsInsideItsReachAndShowsAgainAfter) {
  Object* camera = nullptr;
  MeshRenderer* look = nullptr;
  build([&] {
    camera = &make("Camera", {0.f, 3.f, -8.f});
    camera->add<Camera>();
    Object& arrow = make("Arrow", {0.f, 2.5f, 0.f});
    look = &arrow.add<MeshRenderer>();
    look->mesh = "guide_arrow";
    arrow.add<NearCameraHide>();
  });
  struct Case {
    Vec3 at;
    bool drawn;
  };
  for (const Case& c : {Case{{0.f, 3.f, -8.f}, true}, Case{{0.f, 3.4f, -0.6f}, false}, Case{{0.f, 2.5f, 0.f}, false},
                        Case{{0.f, 3.f, 4.5f}, true}}) {
    camera->set_position(c.at);
    frames(1);
    EXPECT_EQ(look->enabled(), c.drawn) << c.at.z;
  }
}

// A lot 20 x 10 m about (0, 0, 5), and the view circling the origin 24 m out, 14 m up.
TEST_F(EndViewBoundsTest, TheCirclingViewStaysOverTheLotAndItsPavementFacingTheCar) {
  Object* lose = nullptr;
  Object* level = nullptr;
  build([&] {
    Object& levels = make("Levels");
    level = &make("Level0", Vec3(0.f), &levels);
    Object& ground = make("Ground", {0.f, -0.05f, 5.f}, level);
    ground.set_local_scale({20.f, 0.1f, 10.f});
    make("Car", {3.f, 0.f, 5.f}).set_tag("Player");
    Object& centre = make("LoseCentre");
    lose = &make("LoseTransform", {0.f, 14.f, -24.f});
    lose->add<Rota>().target = &centre;
    lose->add<FaceTarget>();
    lose->add<EndViewBounds>();
  });
  const float reach = lose->get<EndViewBounds>()->reach;
  for (int k = 0; k < 1800; ++k) {  // 36 s: a full turn at 10 degrees a second
    frames(1);
    const Vec3 at = lose->position();
    ASSERT_LE(std::abs(at.x), 10.f + reach + 1e-3f) << "frame " << k;
    ASSERT_LE(std::abs(at.z - 5.f), 5.f + reach + 1e-3f) << "frame " << k;
    ASSERT_NEAR(at.y, 14.f, 1e-4f);
    const Vec3 to_car = glm::normalize(Vec3(3.f, 0.f, 5.f) - at);
    ASSERT_GT(glm::dot(lose->forward(), to_car), 0.9999f) << "frame " << k;
  }
  // With no level running the view is left where it is.
  level->set_active(false);
  lose->set_position({0.f, 14.f, -24.f});
  lose->get<Rota>()->set_enabled(false);
  frames(1);
  expect_vec_near(lose->position(), {0.f, 14.f, -24.f});
}

}  // namespace
}  // namespace bl::test

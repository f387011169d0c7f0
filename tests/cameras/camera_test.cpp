// Camera: which camera is main, and screen points to world points and back.
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "cameras/camera_world.h"

namespace bl::test {
namespace {

using CameraTest = CameraWorld;

// Checks two parts of Camera: the choice of the main camera among those of one engine, and the
// matrices that turn screen points into world points. The selection tests change marks, switches
// and visibility step by step, so each expectation builds on the state left by the lines before
// it. The projection tests use the fixture's 1280 x 720 screen, with the origin at the bottom
// left, and compare with positions worked out by hand or with a round trip.
TEST_F(CameraTest, MainCameraPrefersAnActiveMarkedOneElseTheFirstEnabled) {
  Camera* a = nullptr;
  Camera* b = nullptr;
  Camera* c = nullptr;
  build([&] {
    a = &make("A").add<Camera>();
    b = &make("B").add<Camera>();
    c = &make("C").add<Camera>();
  });
  EXPECT_EQ(Camera::main(engine), a) << "no camera marked: the first enabled";

  c->is_main = true;
  EXPECT_EQ(Camera::main(engine), c);

  // The mark stays set; hiding the object is enough to pass the role back to the first enabled
  // camera.
  c->object().set_active(false);
  EXPECT_EQ(Camera::main(engine), a) << "a marked camera on a hidden object is not main";

  c->object().set_active(true);
  c->set_enabled(false);
  a->set_enabled(false);
  EXPECT_EQ(Camera::main(engine), b) << "switched-off cameras are skipped";

  b->object().set_active(false);
  EXPECT_EQ(Camera::main(engine), nullptr);

  // Another engine's camera never answers for this one.
  HeadlessServices other_services{std::filesystem::temp_directory_path()};
  Engine other{other_services};
  // Marked as main, so a search that ignored the engine would pick it in the next check.
  other.build_scene([&](Engine& e) { e.create("Other").add<Camera>().is_main = true; });
  EXPECT_EQ(Camera::main(engine), nullptr);
  EXPECT_NE(Camera::main(other), nullptr);
}

TEST_F(CameraTest, ADestroyedCameraLeavesTheMainCameraSlot) {
  Object* holder = nullptr;
  build([&] {
    holder = &make("Cam");
    holder->add<Camera>().is_main = true;
  });
  ASSERT_NE(Camera::main(engine), nullptr);
  engine.destroy(*holder);
  // Lets the engine carry the removal out before the lookup, which must then not return the freed
  // camera.
  frames(1);
  EXPECT_EQ(Camera::main(engine), nullptr);
}

// A camera turned and placed off the origin, so that a mix-up of local and world axes shows.
struct ScreenCase {
  const char* name;
  bool orthographic;
  // In pixels, with y growing upward: {0, 0} is the bottom left corner and {1280, 720} the top
  // right.
  glm::vec2 screen;
  // Distance along the camera's forward axis, not along the ray through the screen point.
  float depth;
};

class CameraScreenTest : public CameraWorld, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraScreenTest, ScreenToWorldAndBackThroughTheMatrices) {
  const ScreenCase& p = GetParam();
  Camera* cam = nullptr;
  build([&] {
    Object& o = make("Cam", {3.f, 2.f, -5.f});
    o.set_rotation(quat_from_euler({15.f, 40.f, 0.f}));
    cam = &o.add<Camera>();
    cam->orthographic = p.orthographic;
  });
  const Vec3 world = cam->screen_to_world(p.screen, p.depth);
  // Checks the depth on its own, because a round trip alone would also pass if both directions
  // shared the same mistake.
  EXPECT_NEAR(glm::dot(world - cam->object().position(), cam->object().forward()), p.depth, 1e-3f);
  const Vec3 back = cam->world_to_screen(world);
  EXPECT_NEAR(back.x, p.screen.x, 0.05f);
  EXPECT_NEAR(back.y, p.screen.y, 0.05f);
  EXPECT_NEAR(back.z, p.depth, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraScreenTest,
                         ::testing::Values(ScreenCase{"PerspectiveCentre", false, {640.f, 360.f}, 10.f},
                                           ScreenCase{"PerspectiveCorner", false, {0.f, 0.f}, 4.f},
                                           ScreenCase{"PerspectiveTopRight", false, {1280.f, 720.f}, 50.f},
                                           ScreenCase{"OrthographicCorner", true, {100.f, 650.f}, 7.f},
                                           ScreenCase{"OrthographicNearPlane", true, {900.f, 20.f}, 0.3f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, DepthZeroIsTheCamerasOwnPlane) {
  Camera* persp = nullptr;
  Camera* ortho = nullptr;
  build([&] {
    persp = &make("P", {1.f, 2.f, 3.f}).add<Camera>();
    ortho = &make("O", {1.f, 2.f, 3.f}).add<Camera>();
    ortho->orthographic = true;
    ortho->orthographic_size = 5.f;
  });
  // Perspective: every screen point at depth 0 is the camera itself.
  expect_vec_near(persp->screen_to_world({0.f, 0.f}, 0.f), {1.f, 2.f, 3.f});
  // The visible area shrinks to a point at depth 0, so even the opposite corner gives the camera's
  // position.
  expect_vec_near(persp->screen_to_world({1280.f, 720.f}, 0.f), {1.f, 2.f, 3.f});
  // Orthographic: the top edge is orthographic_size above the centre, the right edge that times
  // the aspect to the side.
  expect_vec_near(ortho->screen_to_world({640.f, 720.f}, 0.f), {1.f, 7.f, 3.f});
  // The half width is 5 x 1280 / 720 = 8.89, which puts the right edge at x = 9.89.
  expect_vec_near(ortho->screen_to_world({1280.f, 360.f}, 0.f), {1.f + 5.f * 1280.f / 720.f, 2.f, 3.f});
}

TEST_F(CameraTest, FieldOfViewAndAspectFollowTheScreen) {
  Camera* cam = nullptr;
  build([&] {
    cam = &make("Cam").add<Camera>();
    // tan(45 degrees) = 1 makes the half height equal to the depth, so expected values can be read
    // off directly.
    cam->field_of_view = 90.f;
  });
  // 90 degrees vertical: the top edge at depth d is d above the axis.
  expect_vec_near(cam->screen_to_world({640.f, 720.f}, 8.f), {0.f, 8.f, 8.f});
  // Changed after the camera was built: the aspect has to come from the current screen size, not
  // from one stored at the start.
  services.set_screen_size(720, 1280);  // portrait
  EXPECT_NEAR(cam->aspect(), 720.f / 1280.f, 1e-6f);
  // The vertical angle is kept, so the half width shrinks with the aspect: 8 x 0.5625 = 4.5.
  expect_vec_near(cam->screen_to_world({720.f, 640.f}, 8.f), {8.f * 720.f / 1280.f, 0.f, 8.f});
  services.set_screen_size(800, 0);
  EXPECT_EQ(cam->aspect(), 1.f) << "a screen with no height must not divide by zero";
}

TEST_F(CameraTest, ClipPlanesBoundTheDepthRange) {
  Camera* cam = nullptr;
  build([&] {
    cam = &make("Cam").add<Camera>();
    cam->near_clip_plane = 0.5f;
    cam->far_clip_plane = 200.f;
  });
  const glm::mat4 pv = cam->projection_matrix() * cam->view_matrix();
  auto ndc_z = [&](float depth) {
    // The camera stands unturned at the origin, so a world z is directly a depth.
    const glm::vec4 c = pv * glm::vec4(0.f, 0.f, depth, 1.f);
    return c.z / c.w;
  };
  // Clip space runs from -1 at the near plane to 1 at the far one, the OpenGL convention; a 0 to 1
  // range would fail here.
  EXPECT_NEAR(ndc_z(0.5f), -1.f, 1e-4f);
  EXPECT_NEAR(ndc_z(200.f), 1.f, 1e-4f);
  // Dividing by a negative w would mirror the point onto the screen, so its sign is what tells
  // front from back.
  EXPECT_LT((pv * glm::vec4(0.f, 0.f, -10.f, 1.f)).w, 0.f) << "a point behind the camera has negative w";
}

}  // namespace
}  // namespace bl::test

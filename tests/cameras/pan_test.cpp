// Pan, Panning and RotateAnimation: the small garage movers.
#include "garage/pan.h"

#include "cameras/camera_world.h"
#include "garage/panning.h"
#include "garage/rotate_animation.h"
#include "platform/render/camera.h"

namespace bl::test {
namespace {

using PanTest = CameraWorld;

TEST_F(PanTest, PanMovesInTheObjectsOwnAxes) {
  Object* o = nullptr;
  build([&] {
    o = &make("Board", {1.f, 1.f, 1.f});
    o->set_rotation(angle_axis(90.f, kUp));  // right is -z, forward is +x
    o->add<Pan>();
  });
  input.set_axis("MouseX", 1.f);
  input.set_axis("MouseY", 2.f);
  frames(1);
  expect_vec_near(o->position(), {1.f + 2.f, 1.f, 1.f - 1.f});
  input.clear_axes();
  frames(5);
  expect_vec_near(o->position(), {3.f, 1.f, 0.f});
}

// An orthographic main camera 10 units tall over 720 pixels: a pixel is 1/72 of a unit.
class PanningTest : public CameraWorld {
 protected:
  void build_camera_with_panning() {
    build([&] {
      cam_obj = &make("Cam", {0.f, 0.f, -10.f});
      camera = &cam_obj->add<Camera>();
      camera->orthographic = true;
      camera->orthographic_size = 5.f;
      camera->is_main = true;
      cam_obj->add<Panning>();
    });
  }
  void pointer(glm::vec2 at, bool held) {
    input.set_pointer(at, held);
    frames(1);
  }
  Object* cam_obj = nullptr;
  Camera* camera = nullptr;
};

TEST_F(PanningTest, TheWorldPointUnderTheFingerStaysUnderIt) {
  build_camera_with_panning();
  pointer({640.f, 360.f}, true);
  const Vec3 touched = camera->screen_to_world({640.f, 360.f}, 0.f);
  const glm::vec2 path[] = {{700.f, 360.f}, {760.f, 400.f}, {760.f, 400.f}, {500.f, 200.f}};
  for (const glm::vec2& at : path) {
    pointer(at, true);
    expect_vec_near(camera->screen_to_world(at, 0.f), touched, 1e-3f);
  }
  // The camera went the other way from the finger: 140 px left and 160 px down of the landing.
  expect_vec_near(cam_obj->position(), {140.f / 72.f, 160.f / 72.f, -10.f}, 1e-3f);

  pointer({500.f, 200.f}, false);
  const Vec3 rest = cam_obj->position();
  pointer({900.f, 600.f}, false);  // moving without a press pans nothing
  expect_vec_near(cam_obj->position(), rest);
}

TEST_F(PanningTest, APressItNeverSawLandPansNothing) {
  build_camera_with_panning();
  input.set_pointer({100.f, 100.f}, true);  // pressed before the first frame's edge is seen...
  input.end_frame();                        // ...and its edge already gone
  pointer({600.f, 600.f}, true);
  pointer({700.f, 600.f}, true);
  expect_vec_near(cam_obj->position(), {0.f, 0.f, -10.f});
  pointer({700.f, 600.f}, false);
  pointer({700.f, 600.f}, true);
  pointer({628.f, 600.f}, true);
  expect_vec_near(cam_obj->position(), {1.f, 0.f, -10.f}, 1e-3f);  // a fresh press pans again
}

TEST_F(PanningTest, WithoutAMainCameraNothingHappens) {
  Object* o = nullptr;
  build([&] { o = &make("Board", {2.f, 0.f, 0.f}); o->add<Panning>(); });
  pointer({100.f, 100.f}, true);
  pointer({400.f, 300.f}, true);
  expect_vec_near(o->position(), {2.f, 0.f, 0.f});
}

TEST_F(PanningTest, APerspectiveCameraPansNothingAtDepthZero) {
  build_camera_with_panning();
  camera->orthographic = false;
  pointer({640.f, 360.f}, true);
  pointer({900.f, 100.f}, true);
  expect_vec_near(cam_obj->position(), {0.f, 0.f, -10.f});
}

TEST_F(PanTest, RotateAnimationTurnsSpeedDegreesPerFrame) {
  struct Case {
    int fps;
    float degrees_after_one_second;
  };
  for (const Case c : {Case{60, 120.f}, Case{30, 60.f}}) {
    RotateAnimation* spin = nullptr;
    build([&] {
      Object& o = make("Wheel");
      o.set_rotation(angle_axis(90.f, kUp));
      spin = &o.add<RotateAnimation>();
      spin->Speed = 2.f;
    });
    const Quat start = spin->object().rotation();
    frames(c.fps, 1.f / float(c.fps));  // one second
    EXPECT_LT(rotation_gap(spin->object().rotation(), start * angle_axis(c.degrees_after_one_second, kForward)),
              1e-2f)
        << c.fps << " fps";
    engine.destroy(spin->object());
  }
}

}  // namespace
}  // namespace bl::test

// Mouse_Orbit1: the straight-line drag placement and the slider spin.
#include "garage/mouse_orbit1.h"

#include "cameras/camera_world.h"
#include "platform/ui/slider.h"

namespace bl::test {
namespace {

class MouseOrbit1Test : public CameraWorld {
 protected:
  void SetUp() override {
    build([&] {
      Object& parent = make("Turntable", {5.f, 0.f, 5.f});
      holder = &make("Car", {1.f, 2.f, 3.f}, &parent);
      holder->set_local_rotation(angle_axis(90.f, kUp));  // own z is not the world's
      orbit = &holder->add<Mouse_Orbit1>();
      slider = &make("Slider").add<Slider>();
    });
  }
  Object* holder = nullptr;
  Mouse_Orbit1* orbit = nullptr;
  Slider* slider = nullptr;
};

TEST_F(MouseOrbit1Test, AtRestItStandsAtTenAlongXAndJustBelow) {
  frames(3);
  expect_vec_near(holder->local_position(), {10.f, -0.4f, 0.f});
}

TEST_F(MouseOrbit1Test, DragMovesItAlongALineWithoutAnyLimitOrTarget) {
  ASSERT_EQ(orbit->target, nullptr);
  input.set_axis("MouseX", 1.f);
  input.set_axis("MouseY", 1.f);
  frames(50);
  // 5 per frame along z; y falls by 2.4 per frame and the position shows -y.
  expect_vec_near(holder->local_position(), {10.f, -0.4f + 2.4f * 50.f, 5.f * 50.f}, 1e-3f);
}

TEST_F(MouseOrbit1Test, TheWheelStepsTheDistance) {
  input.set_axis("Mouse ScrollWheel", 0.1f);
  frames(3);
  EXPECT_EQ(orbit->distance, 13.f);
  frames(1);
  EXPECT_NEAR(holder->local_position().x, 13.f, 1e-5f);
}

TEST_F(MouseOrbit1Test, TheSliderSpinsItAboutItsOwnZByValueTimes360TimesFrameTime) {
  connect_rotation_slider(*slider, *orbit);
  frames(1, 0.02f);
  const Quat before = holder->local_rotation();
  slider->set_value(0.5f);  // 0.5 x 360 x 0.02 = 3.6 degrees, negative sense
  EXPECT_LT(rotation_gap(holder->local_rotation(), before * angle_axis(-3.6f, kForward)), 1e-3f);
  slider->set_value(0.5f);  // no change, no call
  EXPECT_LT(rotation_gap(holder->local_rotation(), before * angle_axis(-3.6f, kForward)), 1e-3f);
  orbit->Rotation(*slider);  // a direct call turns once more
  EXPECT_LT(rotation_gap(holder->local_rotation(), before * angle_axis(-7.2f, kForward)), 1e-3f);
}

TEST_F(MouseOrbit1Test, TheSliderLeavesASwitchedOffOrDestroyedOrbitAlone) {
  connect_rotation_slider(*slider, *orbit);
  frames(1);
  const Quat before = holder->local_rotation();
  orbit->set_enabled(false);
  slider->set_value(1.f);
  EXPECT_LT(rotation_gap(holder->local_rotation(), before), 1e-4f);

  engine.destroy(*holder);
  frames(1);
  slider->set_value(0.25f);  // must not reach the freed orbit
  EXPECT_EQ(engine.find_path("Turntable/Car"), nullptr);
}

}  // namespace
}  // namespace bl::test

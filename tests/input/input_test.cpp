// Input: held axes against per-frame deltas, refusal of values that are not numbers, the
// gamepad's dead zones and the driving axes that add every source up.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/input/drive_axes.h"

namespace bl {
namespace {

// Feeds raw keys, pad values and named axes into an Input and checks what a game would read back.
// Setters write first, then the readers are checked, and end_frame() closes the frame, dropping
// deltas and press edges while held values last. gtest builds a new fixture for each test, so axis
// and button state starts fresh there but carries on from step to step within one. The quiet-log
// switch lives outside the fixture object, so TearDown has to put it back.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { log_set_quiet(true); }
  void TearDown() override { log_set_quiet(false); }
  Input in;
};

TEST_F(InputTest, HeldValuesLastAndDeltasLastOneFrame) {
  in.set_axis("Mouse X", 0.5f);
  // The held part and both deltas add up: 0.5 + 0.25 + 0.25 = 1.
  in.add_axis_delta("Mouse X", 0.25f);
  in.add_axis_delta("Mouse X", 0.25f);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.f);
  in.end_frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.5f) << "the held part stays";
  // Scroll arrives as a delta on a named axis at a tenth of its size, so -2 reads as -0.2 and is
  // gone after the frame.
  in.add_scroll(-2.f);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), -0.2f);
  in.end_frame();
  EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.f);
  // No end_frame() follows, so clear_axes() itself has to drop the pending delta as well as the
  // held 0.5.
  in.add_axis_delta("MouseY", 3.f);
  in.clear_axes();
  EXPECT_EQ(in.axis("Mouse X"), 0.f);
  EXPECT_EQ(in.axis("MouseY"), 0.f);
  EXPECT_EQ(in.axis("Never written"), 0.f);
}

TEST_F(InputTest, ValuesThatAreNotNumbersAreRefused) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (float v : bad) {
    // A good value goes in first: reading 0 afterwards shows that the bad one reset the axis
    // instead of leaving 0.7.
    in.set_axis("Horizontal", 0.7f);
    in.set_axis("Horizontal", v);
    EXPECT_EQ(in.axis("Horizontal"), 0.f) << v;
    in.add_axis_delta("Mouse X", 0.1f);
    in.add_axis_delta("Mouse X", v);
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.1f) << "a bad delta is dropped, the good ones kept";
    // Without this the 0.1 would add to the next round's and read 0.2.
    in.end_frame();
    in.set_pad_axis(Input::PadAxis::LeftX, v);
    EXPECT_EQ(in.pad_axis(Input::PadAxis::LeftX), 0.f);
  }
  in.set_pointer({10.f, 20.f}, true);
  // The position is refused as a whole: y = 5 is a fine number but is not taken over either.
  in.set_pointer({std::nanf(""), 5.f}, true);
  EXPECT_EQ(in.pointer_position(), glm::vec2(10.f, 20.f)) << "the last good position is kept";
}

TEST_F(InputTest, GamepadDeadZonesReadZeroAtRestAndFullAtFullPush) {
  using A = Input::PadAxis;
  // Past the dead zone the rest of the travel is stretched to the full range: for a stick (0.575 -
  // 0.15) / 0.85 = 0.5, for a trigger (0.525 - 0.05) / 0.95 = 0.5.
  const struct {
    A axis;
    float raw, read;
  } cases[] = {
      {A::LeftX, 0.1f, 0.f},
      {A::LeftX, -0.15f, 0.f},
      {A::LeftX, 1.f, 1.f},
      {A::LeftX, -1.f, -1.f},
      {A::LeftX, 1.7f, 1.f},  // clamped
      {A::LeftX, 0.575f, 0.5f},
      {A::RightY, -0.575f, -0.5f},
      {A::RightTrigger, 0.04f, 0.f},
      {A::RightTrigger, 1.f, 1.f},
      {A::LeftTrigger, -0.5f, 0.f},  // a trigger does not go below rest
      {A::LeftTrigger, 0.525f, 0.5f},
  };
  for (const auto& c : cases) {
    in.set_pad_axis(c.axis, c.raw);
    EXPECT_NEAR(in.pad_axis(c.axis), c.read, 1e-5f) << int(c.axis) << " raw " << c.raw;
  }
}

TEST_F(InputTest, GamepadButtonsHaveEdgesAndADisconnectReleasesEverything) {
  using B = Input::PadButton;
  in.set_pad_connected(true);
  in.set_pad_button(B::North, true);
  EXPECT_TRUE(in.pad_went_down(B::North));
  in.end_frame();
  EXPECT_FALSE(in.pad_went_down(B::North));
  EXPECT_TRUE(in.pad_held(B::North));
  in.set_pad_axis(Input::PadAxis::RightTrigger, 1.f);
  in.set_pad_connected(false);
  EXPECT_FALSE(in.pad_held(B::North));
  EXPECT_EQ(in.pad_axis(Input::PadAxis::RightTrigger), 0.f) << "no gas stuck on after the pad is gone";
}

TEST_F(InputTest, DrivingAxesAddEverySourceAndClampTheSum) {
  using A = Input::PadAxis;
  EXPECT_EQ(drive_horizontal(in), 0.f);
  in.set_key(Key::D, true);
  EXPECT_EQ(drive_horizontal(in), 1.f);
  in.set_key(Key::Left, true);
  EXPECT_EQ(drive_horizontal(in), 0.f) << "left and right cancel";
  in.set_key(Key::Left, false);
  in.set_pad_axis(A::LeftX, 1.f);
  EXPECT_EQ(drive_horizontal(in), 1.f) << "key and stick together never pass full lock";
  in.set_key(Key::D, false);
  in.set_pad_axis(A::LeftX, 0.f);
  in.set_axis("Horizontal", -0.4f);
  EXPECT_FLOAT_EQ(drive_horizontal(in), -0.4f);

  // Right trigger minus left trigger: 1 - 0.5 = 0.5. The S key then takes off 1, giving -0.5, and
  // the held axis another 1, where -1.5 is clamped to -1.
  in.set_pad_axis(A::RightTrigger, 1.f);
  in.set_pad_axis(A::LeftTrigger, 0.525f);
  EXPECT_NEAR(drive_vertical(in), 0.5f, 1e-5f);
  in.set_key(Key::S, true);
  EXPECT_NEAR(drive_vertical(in), -0.5f, 1e-5f);
  in.set_axis("Vertical", -1.f);
  EXPECT_EQ(drive_vertical(in), -1.f);

  EXPECT_FALSE(start_engine_went_down(in));
  in.set_pad_button(Input::PadButton::North, true);
  EXPECT_TRUE(start_engine_went_down(in));
  in.end_frame();
  // North is still held here but has no edge left, so the new edge can come only from the key.
  in.set_key(Key::StartEngine, true);
  EXPECT_TRUE(start_engine_went_down(in));
  in.end_frame();
  EXPECT_FALSE(start_engine_went_down(in)) << "held is not went down";
}

}  // namespace
}  // namespace bl

// TouchDrag: a finger's travel becomes per-frame deltas on the drag axes, past a small slop.
#include "platform/input/touch_drag.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace bl {
namespace {

// Plays a finger's path into TouchDrag and compares the axis deltas it writes with the pixels
// travelled. The order within a frame matters: the pointer is set, update() turns its travel into
// deltas, the axes are read, and end_frame() clears them for the next frame. The press and last
// position carry over between frames, so consecutive calls form one gesture until a frame with the
// pointer released ends it.
constexpr int kW = 1280, kH = 720;
// Both axes are scaled by the screen height, so a horizontal pixel is worth as much as a vertical
// one.
constexpr float kUnitsPerPixel = TouchDrag::kDefaultUnitsPerScreenHeight / float(kH);

class TouchDragTest : public ::testing::Test {
 protected:
  // One frame: the runner feeds the pointer, the mapping runs, the game reads, the frame ends.
  glm::vec2 frame(glm::vec2 at, bool held, const char* x = "Mouse X", const char* y = "Mouse Y") {
    in.set_pointer(at, held);
    drag.update(in, kW, kH);
    const glm::vec2 read{in.axis(x), in.axis(y)};
    in.end_frame();
    return read;
  }
  Input in;
  TouchDrag drag;
};

TEST_F(TouchDragTest, ATapInsideTheSlopMovesNothing) {
  EXPECT_EQ(frame({600.f, 300.f}, true), glm::vec2(0.f));
  EXPECT_EQ(frame({605.f, 302.f}, true), glm::vec2(0.f));  // under 1.2 % of 720 px
  EXPECT_EQ(frame({605.f, 302.f}, false), glm::vec2(0.f));
  EXPECT_FALSE(drag.dragging());
}

TEST_F(TouchDragTest, PastTheSlopEveryPixelCountsOnceOnBothAxisPairs) {
  frame({600.f, 300.f}, true);
  // These 4 px are under the slop of 8.64 px and send nothing. The crossing frame has to make up
  // for them: 620 - 600 = 20 px, not 620 - 604 = 16.
  frame({604.f, 300.f}, true);  // still inside
  const glm::vec2 crossing = frame({620.f, 290.f}, true);
  EXPECT_TRUE(drag.dragging());
  EXPECT_NEAR(crossing.x, 20.f * kUnitsPerPixel, 1e-5f) << "the travel since landing, none lost";
  EXPECT_NEAR(crossing.y, -10.f * kUnitsPerPixel, 1e-5f);
  // The slop is paid once per press, so from here each frame sends just its own step: 650 - 620 =
  // 30 px.
  const glm::vec2 next = frame({650.f, 290.f}, true, "MouseX", "MouseY");
  EXPECT_NEAR(next.x, 30.f * kUnitsPerPixel, 1e-5f) << "the garage pair gets the same drag";
  EXPECT_EQ(next.y, 0.f);
  EXPECT_EQ(frame({650.f, 290.f}, true), glm::vec2(0.f)) << "a finger at rest reads 0";
  EXPECT_EQ(frame({700.f, 290.f}, false), glm::vec2(0.f)) << "the release frame moves nothing";
  EXPECT_EQ(frame({900.f, 500.f}, false), glm::vec2(0.f)) << "hovering moves nothing";
}

TEST_F(TouchDragTest, ASwipeOfOneScreenHeightAddsTheSameWhateverTheScreen) {
  for (const int h : {480, 720, 1440}) {
    // A fresh pair for each height, so no press or position carries over from the last screen.
    Input input;
    TouchDrag d;
    float total = 0.f;
    input.set_pointer({100.f, 0.f}, true);
    d.update(input, h * 2, h);
    input.end_frame();
    // Ten steps of a tenth of the height. At 720 px the first is 72 px, already past the slop, so
    // the deltas sum to one full height.
    for (int i = 1; i <= 10; ++i) {
      input.set_pointer({100.f, float(h) * float(i) / 10.f}, true);
      d.update(input, h * 2, h);
      total += input.axis("Mouse Y");
      input.end_frame();
    }
    EXPECT_NEAR(total, TouchDrag::kDefaultUnitsPerScreenHeight, 1e-3f) << h;
  }
}

TEST_F(TouchDragTest, APressBelongsToThePadsItLandedIn) {
  // Pad corners are fractions of the screen: at 1280 px wide the halves meet at x = 640, with 300
  // in the left one and 900 in the right.
  TouchDrag pads({DragPad{"LeftX", "LeftY", {0.f, 0.f}, {0.5f, 1.f}},
                  DragPad{"RightX", "RightY", {0.5f, 0.f}, {1.f, 1.f}}});
  auto step = [&](glm::vec2 at, bool held) {
    in.set_pointer(at, held);
    pads.update(in, kW, kH);
    const glm::vec2 l{in.axis("LeftX"), in.axis("LeftY")}, r{in.axis("RightX"), in.axis("RightY")};
    in.end_frame();
    return std::pair{l, r};
  };
  step({300.f, 300.f}, true);
  const auto [left, right] = step({900.f, 300.f}, true);  // crosses into the right half
  EXPECT_NEAR(left.x, 600.f * kUnitsPerPixel, 1e-4f) << "still the left pad's drag";
  EXPECT_EQ(right.x, 0.f);
  // The release ends the left pad's hold; the next press lands at x = 1000 and so belongs to the
  // right pad.
  step({900.f, 300.f}, false);
  step({1000.f, 300.f}, true);
  const auto [l2, r2] = step({1100.f, 300.f}, true);
  EXPECT_EQ(l2.x, 0.f);
  EXPECT_NEAR(r2.x, 100.f * kUnitsPerPixel, 1e-4f);
}

TEST_F(TouchDragTest, AZeroSizedScreenIsIgnored) {
  in.set_pointer({10.f, 10.f}, true);
  drag.update(in, 0, 0);
  // No end_frame() runs in this test, so a delta written by either update() would still show in
  // the final read.
  in.set_pointer({500.f, 500.f}, true);
  drag.update(in, 1280, 0);
  EXPECT_EQ(in.axis("Mouse X"), 0.f);
}

}  // namespace
}  // namespace bl

// Panning: drag to pan. On the main camera's object it keeps the world point under the finger
// where it was when the finger landed: each frame the object moves by the difference between that
// point and the point now under the finger.
//
// The conversion is the main camera's at depth 0, the camera's own plane: with an orthographic
// camera that is a real plane of the world; with a perspective camera every screen point maps to
// the camera's position and the object does not move. Without a main camera nothing happens.
//
// A pointer already held when this component first runs (pressed before it started, or before
// there was a camera) has no landing point, so it pans nothing until it is lifted and pressed
// again: the object never jumps to a point nobody touched.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

class Panning final : public Component {
  BL_COMPONENT(Panning)

 protected:
  void update() override;

 private:
  Vec3 TouchStart{0.f};
  bool touch_seen_ = false;  // TouchStart belongs to the current press
};

}  // namespace bl

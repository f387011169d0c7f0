// Cam: the showroom camera. Glides every frame toward one of a fixed set of viewpoints, chosen by
// index: 1 showroom, 2 customisation overview, 3 wheels and neon, 4 paint and decals. The first
// viewpoint approached is the `Target` the scene sets; no caller chooses 0.
//
// The glide is exponential: each frame covers the fraction smoothness x frame time (at most all)
// of the remaining way, in position and in orientation, so it slows as it nears and arrives only
// when that fraction reaches 1. It uses scaled time and stands still in a pause.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Cam final : public Component {
  BL_COMPONENT(Cam)
 public:
  static Cam* instance;  // published at start, cleared when this one is destroyed

  float smoothness = 0.f;          // glide rate per second (scene)
  std::vector<Object*> TargetPos;  // the viewpoints (scene)
  Object* Target = nullptr;        // the viewpoint being approached (scene, then SetTarget)

  // Approach viewpoint i from the next frame on. An index outside TargetPos is a caller's fault:
  // it is logged and the camera keeps its current viewpoint.
  void SetTarget(int i);

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;
};

}  // namespace bl

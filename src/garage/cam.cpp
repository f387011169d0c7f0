/*
 * Glides the showroom camera toward its current viewpoint. SetTarget only swaps the target
 * pointer; update does the moving, so a change in mid-glide bends the path from wherever the
 * camera is.
 */
#include "garage/cam.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace bl {

Cam* Cam::instance = nullptr;

// ---------------------------------------------------------------------------------------------
void Cam::start() { instance = this; }

void Cam::on_destroy() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// update: one step of the glide.
void Cam::update() {
  if (!Target) return;
  // With smoothness 2 and a 0.02 s frame, t is 0.04: of 10 units left, 0.4 are covered. The clamp
  // keeps a long frame from overshooting.
  const float t = clamp01(smoothness * engine().time().delta_time);
  Object& self = object();
  self.set_position(lerp(self.position(), Target->position(), t));
  self.set_rotation(nlerp(self.rotation(), Target->rotation(), t));
}

// ---------------------------------------------------------------------------------------------
void Cam::SetTarget(int i) {
  // An empty slot is refused like a bad index, so Target never becomes null here.
  if (i < 0 || i >= int(TargetPos.size()) || !TargetPos[std::size_t(i)]) {
    log_warn("Cam.SetTarget: no viewpoint %d (the scene has %zu); the camera stays on its way", i,
             TargetPos.size());
    return;
  }
  Target = TargetPos[std::size_t(i)];
}

}  // namespace bl

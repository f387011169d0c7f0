/*
 * Poses the level camera from saved progress, then moves it toward Target by a fraction of the
 * remaining way each frame. Two timed tasks drive the stages: the first sets LetsGo, which opens
 * update; the first following frame starts the second, which changes smoothTime, and that value
 * makes update keep the anchor's orbit on.
 */
#include "level/camera_controller.h"

#include <string>

#include "garage/mouse_orbit.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"

namespace bl {

CameraController* CameraController::instance = nullptr;

// ---------------------------------------------------------------------------------------------
// start: at level launch, once per scene load.
void CameraController::start() {
  instance = this;
  Target = engine().find_with_tag("PlayerCam");
  if (!Target && log_first_time("CameraController: no PlayerCam"))
    log_warn("CameraController: no object tagged PlayerCam; the camera will hold still");
  place_at_start_point();
  start_task(wait());
}

void CameraController::on_destroy() {
  // A camera started later may already hold the slot, so only the current holder clears it.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// place_at_start_point: entry k of StartPos, k being the level of the saved mode.
void CameraController::place_at_start_point() {
  const PrefStore& prefs = prefs_of(engine());
  const int mode = prefs.get_int("Mod", 0);
  int k;
  if (mode == 0)
    k = prefs.get_int("Levels", 0);
  else if (mode == 1)
    k = prefs.get_int("ImpLevels", 0);
  else
    return;
  // The range is checked before the cast, since a negative index would become a huge one. A null
  // entry counts as no start point.
  if (k < 0 || k >= int(StartPos.size()) || !StartPos[std::size_t(k)]) {
    if (log_first_time("CameraController: no start point " + std::to_string(k)))
      log_warn("CameraController: no start point for level %d (StartPos has %zu); the camera keeps its scene pose",
               k, StartPos.size());
    return;
  }
  const Object& point = *StartPos[std::size_t(k)];
  object().set_position(point.position());
  object().set_rotation(point.rotation());
}

// ---------------------------------------------------------------------------------------------
// update: the follow step, once the intro is over.
void CameraController::update() {
  if (!LetsGo) return;
  // Rate 5 at a 0.02 s frame gives 0.1, a tenth of the way. A 0.3 s frame would give 1.5; the
  // clamp makes it 1, so the camera lands on the target and does not overshoot.
  const float t = clamp01(smoothTime * engine().time().delta_time);
  if (Target) {
    Object& self = object();
    self.set_position(lerp(self.position(), Target->position(), t));
    self.set_rotation(nlerp(self.rotation(), Target->rotation(), t));
  }
  // Without the flag every following frame would start another task.
  if (!rate_switch_scheduled_) {
    rate_switch_scheduled_ = true;
    start_task(waiting());
  }
  // Exact comparison works because waiting() assigns this same constant.
  if (smoothTime == kSettledFollowRate) enable_anchor_orbit();
}

void CameraController::enable_anchor_orbit() {
  // Looked up by tag because Target may be LoseTransform by now.
  if (Object* anchor = engine().find_with_tag("PlayerCam"))
    if (Mouse_Orbit* orbit = anchor->get<Mouse_Orbit>()) orbit->set_enabled(true);
}

// ---------------------------------------------------------------------------------------------
void CameraController::SetTarget() { Target = LoseTransform; }

// ---------------------------------------------------------------------------------------------
// Timed tasks.
Task CameraController::wait() {
  co_await wait_seconds(kIntroSeconds);
  LetsGo = true;
  EngineStart = true;
}

Task CameraController::waiting() {
  co_await wait_seconds(kSettleSeconds);
  smoothTime = kSettledFollowRate;
}

}  // namespace bl

// CameraController: the level camera, on the object tagged "Cam". The scene builds it disabled;
// the level launch switches it on, and its start places the camera at the level's start point:
//
//   start intro (2 s of game time)   the camera stands still; LetsGo false, engine off
//   following, intro rate            LetsGo and EngineStart set; glides toward Target (the follow
//                                    anchor tagged "PlayerCam") at the scene's smoothTime
//   following, settled (5 s later)   smoothTime 5; the anchor's Mouse_Orbit kept switched on
//   end-of-level view                SetTarget: Target becomes LoseTransform, which circles (Rota)
//
// Each frame covers the fraction smoothTime x frame time (at most all) of the remaining way, in
// position and in orientation. Waits and motion use game time, so a pause (time scale 0) holds
// the camera and delays the 5 s switch by its length. The car controller reads and clears
// EngineStart in its input step (car_input_step.h).
//
// The level index comes from saved progress: "Mod" 0 reads "Levels", 1 reads "ImpLevels", and
// any other mode keeps the scene pose. An index with no StartPos entry also keeps the scene pose
// and is logged once; the intro runs either way.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class CameraController final : public Component {
  BL_COMPONENT(CameraController)
 public:
  static constexpr float kIntroSeconds = 2.f;
  static constexpr float kSettleSeconds = 5.f;
  static constexpr float kSettledFollowRate = 5.f;

  static CameraController* instance;  // the one that started last; cleared when it is destroyed

  Object* Target = nullptr;
  std::vector<Object*> StartPos;  // one camera start point per level index (scene)
  float smoothTime = 0.f;          // follow rate in 1/s (scene, then 5)
  bool LetsGo = false;             // the intro is over
  bool EngineStart = false;        // one-shot request to the car controller
  Object* LoseTransform = nullptr;  // the end-of-level view, carrying a disabled Rota (scene)

  // Follow the end-of-level view from now on; nothing else changes. The callers switch on the
  // Rota of LoseTransform right after.
  void SetTarget();

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void place_at_start_point();
  void enable_anchor_orbit();
  Task wait();     // the start intro
  Task waiting();  // the follow-rate switch

  bool rate_switch_scheduled_ = false;
};

}  // namespace bl

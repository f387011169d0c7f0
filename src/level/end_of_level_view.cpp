/*
 * Points the level camera at its end view and starts that view circling.
 */
#include "level/end_of_level_view.h"

#include "level/camera_controller.h"
#include "level/rota.h"
#include "platform/core/object.h"

namespace bl {

void turn_to_end_of_level_view() {
  CameraController* camera = CameraController::instance;
  if (!camera) return;
  // If LoseTransform is null, the camera stops moving.
  camera->SetTarget();
  if (camera->LoseTransform)
    if (Rota* circle = camera->LoseTransform->get<Rota>()) circle->set_enabled(true);
}

}  // namespace bl

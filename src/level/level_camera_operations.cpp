/*
 * Binds the name SetTarget to the CameraController method, so callers can invoke it by text.
 */
#include "level/level_camera_operations.h"

#include "level/camera_controller.h"
#include "platform/core/operations.h"

namespace bl {

void register_level_camera_operations() {
  Operations::global().add<CameraController>("SetTarget", &CameraController::SetTarget);
}

}  // namespace bl

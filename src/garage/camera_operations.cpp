/*
 * Binds the camera operations' text names to member functions.
 */
#include "garage/camera_operations.h"

#include "garage/cam.h"
#include "garage/canvas_camera.h"
#include "garage/mouse_orbit1.h"
#include "platform/core/operations.h"

namespace bl {

void register_camera_operations() {
  Operations& ops = Operations::global();
  ops.add<Cam>("SetTarget", &Cam::SetTarget);
  ops.add<CanvasCamera>("SetTarget", &CanvasCamera::SetTarget);
  // The cast fixes the signature taking a float, which matches the slider's value.
  ops.add<Mouse_Orbit1>("Rotation", static_cast<void (Mouse_Orbit1::*)(float)>(&Mouse_Orbit1::Rotation));
}

}  // namespace bl

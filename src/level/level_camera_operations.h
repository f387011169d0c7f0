// The public operations of the level camera for scene bindings and scripts:
// "CameraController.SetTarget" (no argument). Registering twice is harmless.
#pragma once

namespace bl {

void register_level_camera_operations();

}  // namespace bl

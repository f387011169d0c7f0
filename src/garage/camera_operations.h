// The public operations of the showroom cameras and orbit controls, for scene bindings and
// scripts: "Cam.SetTarget" (int), "CanvasCamera.SetTarget" (int), "Mouse_Orbit1.Rotation"
// (number: the slider's value). Registering twice is harmless.
#pragma once

namespace bl {

void register_camera_operations();

}  // namespace bl

// The public operations of the menu controller, for scene bindings and scripts:
// "CanvasManager.Play", "CanvasManager.Ok" (int), "CanvasManager.OpenUrl" (string), ...
// Registering twice is harmless.
#pragma once

namespace bl {

void register_flow_operations();

}  // namespace bl

/*
 * Defines the shared instance pointer, null until a component starts.
 */
#include "garage/canvas_camera.h"

namespace bl {

CanvasCamera* CanvasCamera::instance = nullptr;

}  // namespace bl

#include "scenes/scene_operations.h"

#include "platform/core/operations.h"
#include "scenes/close_panel.h"

namespace bl {

void register_scene_operations() { Operations::global().add<ClosePanel>("Close", &ClosePanel::Close); }

}  // namespace bl

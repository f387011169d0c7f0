/*
 * Adds each panel component's method to the global operation table, under the name a binding asks
 * for.
 */
#include "scenes/scene_operations.h"

#include "platform/core/operations.h"
#include "scenes/close_panel.h"
#include "scenes/customise_entry.h"

namespace bl {

void register_scene_operations() {
  Operations::global().add<ClosePanel>("Close", &ClosePanel::Close);
  Operations::global().add<CustomiseEntry>("Enter", &CustomiseEntry::Enter);
}

}  // namespace bl

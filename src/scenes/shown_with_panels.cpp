/*
 * Folds the panels' hierarchy states into one flag and calls set_active only when Target's own
 * flag differs.
 */
#include "scenes/shown_with_panels.h"

#include "platform/core/object.h"

namespace bl {

void ShownWithPanels::refresh() {
  if (!Target) return;
  bool open = false;
  for (const Object* panel : Panels) open = open || (panel && panel->active_in_hierarchy());
  if (Target->active_self() != open) Target->set_active(open);
}

}  // namespace bl

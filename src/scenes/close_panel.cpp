/*
 * Hides one assigned panel on request, and warns once per object path when none is assigned.
 */
#include "scenes/close_panel.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace bl {

void ClosePanel::Close() {
  if (!Panel) {
    if (log_first_time("ClosePanel without Panel: " + object().path()))
      log_warn("%s: ClosePanel has no Panel to close", object().path().c_str());
    return;
  }
  Panel->set_active(false);
}

}  // namespace bl

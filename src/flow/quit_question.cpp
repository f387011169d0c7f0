/*
 * Shows and hides the quit question's panel, reports whether it is on screen, and offers both
 * actions to bindings by name.
 */
#include "flow/quit_question.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"

namespace bl {

void QuitQuestion::Ask() {
  if (!Panel) {
    if (log_first_time("QuitQuestion without Panel: " + object().path()))
      log_warn("%s: QuitQuestion has no Panel to ask with", object().path().c_str());
    return;
  }
  Panel->set_active(true);
}

void QuitQuestion::Cancel() {
  if (Panel) Panel->set_active(false);
}

// Reads the state in the hierarchy, so a panel left active under a hidden parent does not count as
// asking.
bool QuitQuestion::asking() const { return Panel && Panel->active_in_hierarchy(); }

void register_quit_question_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();
  ops.add<QuitQuestion>("Ask", &QuitQuestion::Ask);
  ops.add<QuitQuestion>("Cancel", &QuitQuestion::Cancel);
}

}  // namespace bl

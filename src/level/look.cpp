/*
 * Looks up the tagged object once; a later one is not picked up.
 */
#include "level/look.h"

#include "platform/core/engine.h"

namespace bl {

void look::start() { Target = engine().find_with_tag("Player"); }

}  // namespace bl

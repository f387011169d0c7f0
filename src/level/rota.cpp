/*
 * Turns its object by a frame-time share of the rate, so 0.5 s gives 5 degrees.
 */
#include "level/rota.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void Rota::update() {
  if (!target) return;
  object().rotate_around(target->position(), kUp, kDegreesPerSecond * engine().time().delta_time);
}

}  // namespace bl

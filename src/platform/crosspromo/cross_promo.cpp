/*
 * Builds a popup through the scene's factory, giving null without one.
 */
#include "platform/crosspromo/cross_promo.h"

#include "platform/core/engine.h"

namespace bl {

Object* PopupTemplate::instantiate(Engine& engine) const {
  if (!make) return nullptr;
  return &make(engine);
}

}  // namespace bl

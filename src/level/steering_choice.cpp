/*
 * Stores the steering mode as a saved number and rereads it each frame, so Toggle only writes the
 * number and the next update changes what shows.
 */
#include "level/steering_choice.h"

#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
constexpr const char* kModeKey = "SteeringMode";
}

bool SteeringChoice::wheel() const { return prefs_of(engine()).get_int(kModeKey, 0) == 1; }

void SteeringChoice::Toggle() { prefs_of(engine()).set_int(kModeKey, wheel() ? 0 : 1); }

void SteeringChoice::update() {
  const bool use_wheel = wheel();
  // An arrow whose active state equals use_wheel is in the wrong state and gets switched; one
  // already right is left untouched.
  for (Object* arrow : Arrows)
    if (arrow && arrow->active_self() == use_wheel) arrow->set_active(!use_wheel);
  if (Wheel && Wheel->active_self() != use_wheel) Wheel->set_active(use_wheel);
  if (Label) Label->set_text(use_wheel ? "Steer: wheel" : "Steer: arrows");
}

void register_steering_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations::global().add<SteeringChoice>("Toggle", &SteeringChoice::Toggle);
}

}  // namespace bl

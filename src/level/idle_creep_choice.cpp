/*
 * The saved setting is the only state: each update reads it anew and hands it to the car and the
 * label, so a toggle needs to notify neither.
 */
#include "level/idle_creep_choice.h"

#include "platform/core/operations.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {
constexpr const char* kCreepKey = "IdleCreep";
}

bool IdleCreepChoice::on() const { return prefs_of(engine()).get_int(kCreepKey, 1) != 0; }

void IdleCreepChoice::Toggle() { prefs_of(engine()).set_int(kCreepKey, on() ? 0 : 1); }

void IdleCreepChoice::update() {
  const bool creep = on();
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  // active_player is static and not tied to this engine, so a car belonging to another one is left
  // alone.
  if (car && &car->engine() == &engine()) car->idle_creep = creep;
  if (Label) Label->set_text(creep ? "Creep: on" : "Creep: off");
}

void register_idle_creep_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations::global().add<IdleCreepChoice>("Toggle", &IdleCreepChoice::Toggle);
}

}  // namespace bl

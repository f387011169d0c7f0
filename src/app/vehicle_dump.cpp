/*
 * Lets scripts read the player's car and move its gear lever. fill_car copies the active car's
 * state into the "car" section; cmd_gear does not touch the car but sets the scroll bar of a
 * dashboard control, leaving the rest to the bar's listeners. Both accept only objects that belong
 * to the calling engine.
 */
#include "app/vehicle_dump.h"

#include <cctype>
#include <cmath>
#include <string>

#include "app/dump_numbers.h"
#include "app/script_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

void fill_car(Engine& engine, nlohmann::json& section) {
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  // active_player() takes no engine, so its car may belong to another one; that counts as no car.
  if (!car || &car->engine() != &engine) {
    section = nullptr;
    return;
  }
  const Object& o = car->object();
  const Vec3 p = o.position();
  section["object"] = o.path();
  section["position"] = {thousandths(p.x), thousandths(p.y), thousandths(p.z)};
  section["yaw"] = thousandths(euler_from_quat(o.rotation()).y);
  section["speed_kmh"] = thousandths(car->speed_kmh());
  section["velocity_kmh"] = thousandths(car->forward_speed_kmh());
  section["steer_deg"] = thousandths(car->steer_angle_deg());
  section["gear"] = car->gear();
  // neutral is tested first: gear -1 reads "P" while neutral is set and "R" otherwise.
  section["gear_letter"] = car->neutral ? "P" : car->gear() < 0 ? "R" : "D";
  section["neutral"] = car->neutral;
  section["engine_running"] = car->engine_running();
  section["semi_automatic_gear"] = car->semi_automatic_gear;
}

bool cmd_gear(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  std::string which = call.arg(0);
  // toupper is undefined for negative char values, hence the cast. Only the copy changes, so the
  // failure message quotes the word as typed.
  for (char& c : which) c = char(std::toupper(static_cast<unsigned char>(c)));
  float value = 0.f;
  if (which == "P")
    value = 0.f;
  else if (which == "D")
    value = 0.5f;
  else if (which == "R")
    value = 1.f;
  else
    return call.fail("'" + call.arg(0) + "' is not a lever position (P, D or R)");
  // The first gear control of this engine settles the call: if its bar is missing or hidden, the
  // command fails without trying a later control.
  for (Vantor_UIDashboardButton* control : Vantor_UIDashboardButton::enabled_controls()) {
    if (&control->engine() != &call.engine || control->_buttonType != ControlKind::Gear) continue;
    ScrollBar* bar = control->gear_slider();
    if (!bar) return call.fail("the gear control '" + control->object().path() + "' has no scroll bar");
    if (!bar->active_and_enabled())
      return call.fail("the gear lever '" + bar->object().path() + "' is not showing");
    bar->set_value(value);
    return true;
  }
  return call.fail("no gear lever on an active dashboard");
}

}  // namespace

void register_vehicle_script() {
  register_script_command("gear", "gear P|D|R", cmd_gear);
  register_dump_section("car", fill_car);
}

}  // namespace bl

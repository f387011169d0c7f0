/*
 * Switches between two dashboard panels, or hides both, and fills the driving readouts from the
 * active player car. Setters and awake apply the panel choice at once, and update applies it again
 * before writing any text. The readouts are pulled from the car each frame; with no active car
 * they keep what they last showed.
 */
#include "platform/vehicle/vantor_dashboard_display.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

void Vantor_DashboardDisplay::awake() { apply(); }

void Vantor_DashboardDisplay::set_display_type(DisplayType type) {
  display_type = type;
  apply();
}

void Vantor_DashboardDisplay::SetDisplayType(int type) {
  if (type < 0 || type > 2) {
    log_warn("dashboard: display type %d does not exist (0 Full, 1 Customization, 2 Off); keeping %d", type,
             int(display_type));
    return;
  }
  set_display_type(DisplayType(type));
}

void Vantor_DashboardDisplay::apply() {
  if (driving_controls) driving_controls->set_active(display_type == DisplayType::Full);
  if (customization_controls) customization_controls->set_active(display_type == DisplayType::Customization);
}

void Vantor_DashboardDisplay::update() {
  apply();
  if (display_type != DisplayType::Full) return;
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car) return;
  if (speed_text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", int(std::lround(car->speed_kmh())));
    speed_text->set_text(buf);
  }
  // Park is tested first because the car keeps its gear while in park: gear -1 with neutral set
  // reads P, not R.
  if (gear_text) gear_text->set_text(car->neutral ? "P" : car->gear() < 0 ? "R" : "D");
  const bool running = car->engine_running();
  if (engine_text) engine_text->set_text(running ? "ON" : "OFF");
  if (engine_pad) engine_pad->color = running ? engine_on_color : engine_off_color;
}

}  // namespace bl

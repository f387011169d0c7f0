#include "app/game_keys.h"
#include "app/game_setup.h"

#include "app/autopark.h"
#include "app/camera_dump.h"
#include "app/garage_dump.h"
#include "app/level_dump.h"
#include "app/sound_dump.h"
#include "app/ads_script.h"
#include "app/delivery_dump.h"
#include "app/vehicle_dump.h"
#include "app/window_runner.h"
#include "flow/flow_operations.h"
#include "garage/camera_operations.h"
#include "garage/garage_operations.h"
#include "level/car_crash_hook.h"
#include "level/car_input_step.h"
#include "level/gear_lever_park.h"
#include "level/level_camera_operations.h"
#include "platform/vehicle/vehicle_operations.h"
#include "scenes/scene_operations.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "services/ads_operations.h"
#include "sound/sound_hooks.h"
#include "sound/sound_settings.h"

namespace bl {

void register_game() {
  static bool done = false;
  if (done) return;
  done = true;
  // One call per area, in no particular order: they only fill tables, and nothing runs until the
  // first scene is built. The hooks are install_game_hooks(), every runtime.
  register_flow_operations();
  register_camera_operations();
  register_garage_operations();
  register_level_camera_operations();
  register_scene_operations();
  register_vehicle_operations();
  register_autopark_script();
  register_vehicle_script();
  register_ads_operations();
  register_ads_script();
  register_delivery_dump();
  register_sound_operations();
  register_sound_script();
  register_camera_script();
  register_level_dump();
  register_garage_dump();
  register_window_script();
  register_key_script();
}

// Every runtime: a fixture of the bare vehicle package clears these hooks when it ends, and a
// game started later in the same process would otherwise never start its car's engine, crash or
// park.
void install_game_hooks() {
  install_car_input_step();
  install_car_crash_hook();
  install_gear_lever_park();
  install_sound_hooks();
}

void remove_game_hooks() {
  Vantor_CarControllerV3::input_step_hook = nullptr;
  Vantor_CarControllerV3::collision_hook = nullptr;
  Vantor_UIDashboardButton::gear_changed_hook = nullptr;
  Button::press_hook = nullptr;
}

}  // namespace bl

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
#include "services/ads_operations.h"
#include "sound/sound_hooks.h"

namespace bl {

void register_game() {
  // Every call: a fixture of the bare vehicle package clears these hooks when it ends, and a game
  // started later in the same process would otherwise never start its car's engine, crash or park.
  install_car_input_step();
  install_car_crash_hook();
  install_gear_lever_park();
  static bool done = false;
  if (done) return;
  done = true;
  // One call per area, in no particular order: they only fill tables and install hooks, and
  // nothing runs until the first scene is built.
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
  install_sound_hooks();
  register_sound_script();
  register_camera_script();
  register_level_dump();
  register_garage_dump();
  register_window_script();
}

}  // namespace bl

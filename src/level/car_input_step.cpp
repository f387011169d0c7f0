#include "level/car_input_step.h"

#include "level/camera_controller.h"
#include "level/level_panels.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

void car_input_step(Vantor_CarControllerV3& car) {
  // Under the pause panel or an end panel the player drives nothing: the keys and the pad's
  // buttons answer the panel, not the car.
  car.controls_let_go = level_covered(car.engine());
  Object* cam = car.engine().find_with_tag("Cam");
  CameraController* level_camera = cam ? cam->get<CameraController>() : nullptr;
  if (!level_camera || !level_camera->enabled()) return;

  const bool key = car.keyboard_control && car.start_engine_key_went_down() && !car.controls_let_go;
  if (!level_camera->EngineStart && !key) return;
  level_camera->EngineStart = false;
  if (!car.engine_running()) {
    car.start_engine();
  } else {
    car.stop_engine();
    car.set_throttle_input(0.f);
  }
}

void install_car_input_step() { Vantor_CarControllerV3::input_step_hook = &car_input_step; }

}  // namespace bl

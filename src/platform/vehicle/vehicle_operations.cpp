/*
 * Fills the shared Operations table with named entries that each lead to a member function of a
 * vehicle component.
 */
#include "platform/vehicle/vehicle_operations.h"

#include "platform/core/operations.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_dashboard_display.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

void register_vehicle_operations() {
  Operations& ops = Operations::global();
  // SaveStats is the first entry added below, so finding it means an earlier call already ran;
  // returning here keeps a second call from adding everything again.
  if (ops.find("Vantor_CarControllerV3.SaveStats")) return;
  using Car = Vantor_CarControllerV3;
  ops.add<Car>("SaveStats", &Car::SaveStats);
  ops.add<Car>("LoadStats", &Car::LoadStats);
  ops.add<Car>("ResetStats", &Car::ResetStats);
  ops.add<Car>("StartEngine", &Car::start_engine);
  ops.add<Car>("StopEngine", &Car::stop_engine);
  ops.add<Car>("ChangeGear", &Car::change_gear);
  ops.add<Vantor_UIDashboardButton>("ChangeGear", &Vantor_UIDashboardButton::ChangeGear);
  ops.add<Vantor_DashboardDisplay>("SetDisplayType", &Vantor_DashboardDisplay::SetDisplayType);
}

}  // namespace bl

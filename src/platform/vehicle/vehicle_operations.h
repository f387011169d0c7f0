// The vehicle package's public operations, for scene bindings and the script runner's `call`:
//   "Vantor_CarControllerV3.SaveStats", ".LoadStats", ".ResetStats", ".StartEngine",
//   ".StopEngine", ".ChangeGear" (int: 0 forward, -1 reverse)
//   "Vantor_UIDashboardButton.ChangeGear"
//   "Vantor_DashboardDisplay.SetDisplayType" (int: 0 Full, 1 Customization, 2 Off)
// Registering twice is harmless.
#pragma once

namespace bl {

void register_vehicle_operations();

}  // namespace bl

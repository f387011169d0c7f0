// The garage's public operations, for scene bindings and the script runner's `call`:
//   Flow.MainColor, .BasicColor, .CandyColor, .ArmyColor, .SpecialColor, .DecalsButton,
//     .BasicDecals, .FlagDecals, .SpecialDecals, .MainWheels, .Alloy, .Chamber, .Suspension,
//     .NeonColor, .Ok, .Back
//   Vantor_CustomizerExample.SetColor, .SetTexture, .NeonColor (int), .ChangeWheelsBySlider (float),
//     .SelectTexture, .SelectNeon, .SelectRim, .SaveStats, .LoadStats, .ResetStats, .CheckUIs,
//     .SetFrontCamber, .SetRearCamber, .SetSuspensionDistance, .SetSpring, .SetDamper (float)
//   ShopLockSystem.BuyBasicColor, .BuyTextureColor, .BuyNeonColor, .BuyRim, .BuyWheelSetting
// Registering twice is harmless.
#pragma once

namespace bl {

void register_garage_operations();

}  // namespace bl

/*
 * Binds operation names to member functions of the garage's components, so that scene bindings and
 * scripts can call them by text. Each entry pairs a component type with a name, and the one
 * function here adds them all to the global operations table on its first call. The name strings
 * are what callers use: renaming a method leaves them working, while changing a string breaks
 * them.
 */
#include "garage/garage_operations.h"

#include "garage/flow.h"
#include "garage/saved_notice.h"
#include "garage/shop_lock_system.h"
#include "garage/vantor_customizer_example.h"
#include "platform/core/operations.h"

namespace bl {

void register_garage_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();

  ops.add<Flow>("MainColor", &Flow::MainColor);
  ops.add<Flow>("BasicColor", &Flow::BasicColor);
  ops.add<Flow>("CandyColor", &Flow::CandyColor);
  ops.add<Flow>("ArmyColor", &Flow::ArmyColor);
  ops.add<Flow>("SpecialColor", &Flow::SpecialColor);
  ops.add<Flow>("DecalsButton", &Flow::DecalsButton);
  ops.add<Flow>("BasicDecals", &Flow::BasicDecals);
  ops.add<Flow>("FlagDecals", &Flow::FlagDecals);
  ops.add<Flow>("SpecialDecals", &Flow::SpecialDecals);
  ops.add<Flow>("MainWheels", &Flow::MainWheels);
  ops.add<Flow>("Alloy", &Flow::Alloy);
  ops.add<Flow>("Chamber", &Flow::Chamber);
  ops.add<Flow>("Suspension", &Flow::Suspension);
  ops.add<Flow>("NeonColor", &Flow::NeonColor);
  ops.add<Flow>("Ok", &Flow::Ok);
  ops.add<Flow>("Back", &Flow::Back);

  using C = Vantor_CustomizerExample;
  ops.add<C>("SetColor", &C::SetColor);
  ops.add<C>("SetTexture", &C::SetTexture);
  // Flow has a NeonColor too; the component type keeps the two entries apart, and this one takes
  // an int.
  ops.add<C>("NeonColor", &C::NeonColor);
  // The cast picks the float signature, so another overload of the same name cannot make the
  // member pointer ambiguous.
  ops.add<C>("ChangeWheelsBySlider", static_cast<void (C::*)(float)>(&C::ChangeWheelsBySlider));
  ops.add<C>("SelectTexture", &C::SelectTexture);
  ops.add<C>("SelectNeon", &C::SelectNeon);
  ops.add<C>("SelectRim", &C::SelectRim);
  // Belongs to SavedNotice, so it is called as SavedNotice.Show although it sits among the
  // customiser's entries.
  ops.add<SavedNotice>("Show", &SavedNotice::Show);
  ops.add<C>("SaveStats", &C::SaveStats);
  ops.add<C>("LoadStats", &C::LoadStats);
  ops.add<C>("ResetStats", &C::ResetStats);
  ops.add<C>("CheckUIs", &C::CheckUIs);
  ops.add<C>("SetFrontCamber", &C::SetFrontCamber);
  ops.add<C>("SetRearCamber", &C::SetRearCamber);
  ops.add<C>("SetSuspensionDistance", &C::SetSuspensionDistance);
  ops.add<C>("SetSpring", &C::SetSpring);
  ops.add<C>("SetDamper", &C::SetDamper);

  ops.add<ShopLockSystem>("BuyBasicColor", &ShopLockSystem::BuyBasicColor);
  ops.add<ShopLockSystem>("BuyTextureColor", &ShopLockSystem::BuyTextureColor);
  ops.add<ShopLockSystem>("BuyNeonColor", &ShopLockSystem::BuyNeonColor);
  ops.add<ShopLockSystem>("BuyRim", &ShopLockSystem::BuyRim);
  ops.add<ShopLockSystem>("BuyWheelSetting", &ShopLockSystem::BuyWheelSetting);
}

}  // namespace bl

#include "garage/worn_rim_on_open.h"

#include <string>

#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/slider.h"

namespace bl {

void WornRimOnOpen::on_enable() {
  Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  if (!customizer || !RimSlider) return;
  const std::string key = "Car" + std::to_string(customizer->car_index()) + "Rim";
  const int worn = prefs_of(engine()).get_int(key, 0);
  // Set silently and previewed here: the same value again would tell no listener.
  RimSlider->set_value_silently(float(worn));
  customizer->ChangeWheelsBySlider(RimSlider->value());
}

}  // namespace bl

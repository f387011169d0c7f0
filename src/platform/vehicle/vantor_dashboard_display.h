// Vantor_DashboardDisplay: the dashboard on screen, held by the object tagged "VantorCanvas".
//
//   Full           the driving controls: pedals, steering, gear lever, speed and gear readouts
//   Customization  the tuning controls the garage shows around the car
//   Off            neither
//
// The display shows and hides its two panels (not its own object, so it can be switched on
// again) and keeps them in step with display_type every frame, so setting the field directly
// works too. In Full it writes the active player car's speed (whole km/h) and gear ("P" in park,
// "R" in reverse, "D" otherwise) to its texts, and shows whether its engine runs on the
// start-engine pad: the pad lit in `engine_on_color` and `engine_text` reading "ON", or in
// `engine_off_color` and "OFF", so a tap that stops the engine shows at once.
#pragma once
#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace bl {

class Image;
class Text;

class Vantor_DashboardDisplay final : public Component {
  BL_COMPONENT(Vantor_DashboardDisplay)
 public:
  enum class DisplayType { Full = 0, Customization = 1, Off = 2 };

  DisplayType display_type = DisplayType::Full;
  Object* driving_controls = nullptr;
  Object* customization_controls = nullptr;
  Text* speed_text = nullptr;
  Text* gear_text = nullptr;
  Image* engine_pad = nullptr;
  Text* engine_text = nullptr;
  Color engine_on_color = kWhite;
  Color engine_off_color = kWhite;

  void set_display_type(DisplayType type);
  // For bindings and scripts: 0 Full, 1 Customization, 2 Off; anything else is refused (logged).
  void SetDisplayType(int type);

 protected:
  void awake() override;
  void update() override;

 private:
  void apply();
};

}  // namespace bl

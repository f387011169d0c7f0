// SliderReadout: the text beside a garage slider that says what it is set to: the rim's name for
// the rim slider, the value with its unit for the wheel settings ("-2.5°", "0.20 m"). Read every
// frame, so it follows the slider however it moved (a finger, a script, the customiser's CheckUIs).
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Slider;
class Text;

class SliderReadout final : public Component {
  BL_COMPONENT(SliderReadout)
 public:
  Slider* slider = nullptr;
  Text* text = nullptr;
  std::vector<std::string> names;  // when set: names[value], the slider's whole value as an index
  const char* format = "%.1f";     // otherwise: printf format of the value, with its unit

 protected:
  void update() override;
};

}  // namespace bl

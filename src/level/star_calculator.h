// StarCalculator: the Normal level clock on StarBox entry 0. Idle through the level camera's
// start intro; from the moment the camera sets LetsGo it counts the elapsed seconds up in
// TimerText ("0#": whole seconds, halves up, at least two digits) and drains StarImage at
// calculateTime = 1 / starTime per second, so a gauge that starts full is empty after starTime
// seconds of driving. The remaining fill is the star rating (LevelComplete), which switches this
// component off when the level is completed. Time never fails a Normal level.
//
// All steps use the scaled frame time, so a pause holds both the seconds and the gauge. Without
// a running level camera the clock skips the frame.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace bl {

class Image;
class Text;

class StarCalculator final : public Component {
  BL_COMPONENT(StarCalculator)
 public:
  Text* TimerText = nullptr;
  float Timing = 0.f;          // seconds since the intro ended (scene start value)
  int starTime = 60;           // seconds to drain the gauge; set by the level launch
  float calculateTime = 0.f;   // gauge fill per second
  Image* StarImage = nullptr;  // the star gauge, fill 0..1

 protected:
  void start() override;
  void update() override;

 private:
  std::string text_;  // reused every frame
};

}  // namespace bl

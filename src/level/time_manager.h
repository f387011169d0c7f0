// TimeManager: the Impossible countdown on StarBox entry 1. It counts down from StartTime (set by
// the level launch before the box is shown) from its first frame, without waiting for the start
// intro, shows the time left in Text as minutes and seconds, and drains StarImage at 1 / StartTime
// per second. Once the level has ended otherwise (the level-complete or the crash panel is open)
// it stands still and its panel stays hidden: a level ends once (level_panels.h). Once the time
// is used up (CurrentTime at or below 0) it shows FailPanel, again every frame, and the text keeps
// its last value; the time-out sends no event and requests no advert, and the car, left alone,
// takes no more of the player's controls while the panel covers the level.
//
// The clock text rounds the time left to whole seconds (halves up) before it splits minutes from
// seconds, so 59.7 s reads 01:00 and 119.6 s reads 02:00, never 00:60; a last step below zero
// reads 00:00.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace bl {

class Image;
class Text;

// "MM:SS" of the time left, written into `out` (cleared first): at least two digits each.
void format_countdown(std::string& out, float seconds_left);

class TimeManager final : public Component {
  BL_COMPONENT(TimeManager)
 public:
  static inline TimeManager* Instance = nullptr;  // set at start, cleared when destroyed

  float CurrentTime = 0.f;
  float StartTime = 60.f;      // set by the level launch
  bl::Text* Text = nullptr;
  Object* FailPanel = nullptr;
  float calculateTime = 0.f;
  Image* StarImage = nullptr;

  // The time is used up: the fail panel shows from now on.
  bool timed_out() const { return started() && CurrentTime <= 0.f; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  std::string text_;  // reused every frame
};

}  // namespace bl

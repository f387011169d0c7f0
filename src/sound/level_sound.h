// LevelSound: the level's own sounds, read from the level's panels and clocks every frame, so the
// level code stays as it is: a chime for each star as it appears (each a step higher), a tick as
// the coin count rises, a beep for each of the countdown's last ten seconds (higher for the last
// three), and a sting when a crash or the countdown ends the level.
#pragma once
#include <array>

#include "platform/core/component.h"

namespace bl {

class LevelComplete;
class TimeManager;

class LevelSound final : public Component {
  BL_COMPONENT(LevelSound)
 public:
  static constexpr int kCountdownBeeps = 10;

  LevelComplete* Complete = nullptr;  // the level-complete panel's component
  Object* CrashPanel = nullptr;
  TimeManager* Countdown = nullptr;   // its FailPanel is the time-out panel

 protected:
  void late_update() override;

 private:
  void stars_and_coins();
  void countdown();
  void stings();

  std::array<bool, 3> star_shown_{};
  int coins_shown_ = -1;
  int last_beep_second_ = kCountdownBeeps + 1;
  bool crash_shown_ = false;
  bool timeout_shown_ = false;
};

}  // namespace bl

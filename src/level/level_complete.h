// LevelComplete: the completion sequence, on the level-complete panel. The panel is hidden when
// the scene loads, so start runs once, when parking first opens it:
//   1. the analytics event "CareerLevelComplete" with the saved "Levels" as score (both modes);
//   2. the star gauge of StarCalculator rates the run: fill 0.64 and up 3 stars and 1000 coins,
//      0.32 and up 2 stars and 500, below that 1 star and 200;
//   3. Coins = the reward, added to the saved "Coins" at once (stopping at the int limit rather
//      than wrapping round), saved together with the unlock rule of the mode (flow/unlock_rule.h);
//   4. the reveal task one, two or three shows Stars 0, 1, 2 in turn (0.1 s, then 0.5 s apart);
//   5. the StarCalculator is switched off, so the Normal clock stops.
// Every frame after, the counting coin text rises by 100 ("##,###") until it reaches Coins.
#pragma once
#include <array>
#include <string>

#include "platform/core/component.h"

namespace bl {

class StarCalculator;
class Text;

class LevelComplete final : public Component {
  BL_COMPONENT(LevelComplete)
 public:
  static constexpr float kThreeStarFill = 0.64f;
  static constexpr float kTwoStarFill = 0.32f;

  int Coins = 0;          // the reward of this completion
  int InitialCoins = 0;   // what the coin text shows; rises to Coins
  bl::Text* text = nullptr;
  bl::StarCalculator* StarCalculator = nullptr;
  std::array<Object*, 3> Stars{};

  static int stars_for_fill(float fill);  // 3, 2 or 1
  static int reward_for_stars(int stars); // 1000, 500 or 200
  int rated_stars() const { return stars_; }  // 0 until the sequence has run

  Task one();
  Task two();
  Task three();

 protected:
  void start() override;
  void update() override;

 private:
  void reveal(int star);
  int stars_ = 0;
  std::string text_;
};

}  // namespace bl

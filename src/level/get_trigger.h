// GetTrigger: one corner of a parking bay (tags "BL", "BR", "FL", "FR"), a trigger volume that
// remembers whether the player's car is in it. Get turns true when a collider tagged "PlayerCol"
// enters and false when any collider leaves, whatever its tag: a cone knocked out of the corner
// clears it although the car still stands there, until the car's collider enters anew.
//
// corner_held() is the read the bay display and the park check share: a corner that is not
// there (no active object with the tag, or no GetTrigger on it) does not hold the car.
#pragma once
#include <array>
#include <string_view>

#include "platform/core/component.h"

namespace bl {

class GetTrigger final : public Component {
  BL_COMPONENT(GetTrigger)
 public:
  bool Get = false;  // the scene's start value stands until the first enter or exit

  void on_trigger_enter(Object& other) override;
  void on_trigger_exit(Object& other) override;
};

// The four corners in the order they are looked up.
inline constexpr std::array<std::string_view, 4> kBayCorners = {"BL", "BR", "FL", "FR"};

// The GetTrigger of the active corner tagged `tag`, or null.
GetTrigger* find_corner(const Engine& engine, std::string_view tag);
bool corner_held(const Engine& engine, std::string_view tag);

}  // namespace bl

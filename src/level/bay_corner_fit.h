// BayCornerFit: on a level's bay, fits the four corner triggers to the car that drives the level.
// Each corner volume reaches in from the bay's lines (from its corner, along both sides) by the
// room the car leaves in the bay, less `inset`. A car of footprint w x l in a bay of W x L then
// touches all four volumes only while it is less than (W - w) / 2 - inset off the middle across and
// (L - l) / 2 - inset along: only while it stands within the lines (square to the bay; a car at an
// angle needs a little more room), whatever its size.
//
// It runs once, when the level is shown by the launch (which has placed the car by then); the
// car's counted collider is the BoxCollider tagged "PlayerCol" under the active player car. With no
// car or no such collider the volumes keep the sizes the scene gave them.
#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class BoxCollider;
class Engine;

class BayCornerFit final : public Component {
  BL_COMPONENT(BayCornerFit)
 public:
  static constexpr float kCornerHeight = 1.f;   // volume height, from just above the ground
  static constexpr float kMinReach = 0.05f;

  std::array<BoxCollider*, 4> corners{};  // BL, BR, FL, FR (scene)
  glm::vec2 bay_size{2.6f, 5.2f};         // width across, length along the bay
  float inset = 0.05f;

  // Places and sizes the corners for a car footprint (width, length) in metres.
  void fit(glm::vec2 footprint);

 protected:
  void start() override;
};

// The footprint (width, length) of the active player car's "PlayerCol" box, or false when there
// is none.
bool player_footprint(const Engine& engine, glm::vec2& out);

}  // namespace bl

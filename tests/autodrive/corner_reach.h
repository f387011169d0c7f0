// How far the bay's corner volumes reach in from its lines, as the scene builds them: by the room
// the largest car leaves in the bay, less 5 cm.
#pragma once
#include <glm/common.hpp>

#include "scenes/content.h"

namespace bl::test {

inline glm::vec2 corner_reach(const GameContent& content, const LevelDef& level) {
  glm::vec2 largest{0.f};
  for (const CarDef& car : content.cars) largest = glm::max(largest, glm::vec2(car.size.x, car.size.z));
  return glm::max(level.bay_size - largest - 0.05f, glm::vec2(0.05f));
}

}  // namespace bl::test

// ShowroomCarInfo: the showroom's page text for the car on show: its name, its class and the
// seasons it may drive in. The menu controller changes the car (`CanvasManager::i`); this follows
// it every frame, after the controller's own step. The texts are made once, by the scene builder,
// so a frame only compares and copies when the car changes.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Text;

class ShowroomCarInfo final : public Component {
  BL_COMPONENT(ShowroomCarInfo)
 public:
  Text* Name = nullptr;     // (scene)
  Text* Class = nullptr;    // (scene)
  Text* Seasons = nullptr;  // (scene)
  // One entry per showroom car index (scene).
  std::vector<std::string> names;
  std::vector<std::string> classes;
  std::vector<std::string> seasons;

 protected:
  void update() override;
};

}  // namespace bl

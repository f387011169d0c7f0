// ShownWithPanels: keeps `Target` showing only while one of `Panels` is open. The texture shop's
// one price label and Buy button serve three panels (candy, army, special); they live in a node
// of their own beside those panels, and this puts the node away with them, so no other panel of
// the same bar (the plain colours) ever shows a price or a Buy for a texture no longer on screen.
// Put it on an object that stays active while the panels can open (their common parent).
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class ShownWithPanels final : public Component {
  BL_COMPONENT(ShownWithPanels)
 public:
  Object* Target = nullptr;
  std::vector<Object*> Panels;

 protected:
  void on_enable() override { refresh(); }
  // After the frame's steps and tasks, so whatever opened or closed a panel this frame is seen.
  void late_update() override { refresh(); }

 private:
  void refresh();
};

}  // namespace bl

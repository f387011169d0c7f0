// KeepClear: keeps a UI object clear of a neighbour that grows to its touch size (touch_size.h)
// on a dense phone screen: the showroom's class tabs and a page's title under the menus' top
// bar, a price over its Buy button. The object moves away from the neighbour (`side` -1: it
// stands below it, +1: above) by as much as the neighbour's facing edge came toward it: `reach`
// of the neighbour's growth, 1 for a bar whose far edge stays put (the top bar keeps to the
// screen's top and grows downward), 0.5 for a button growing about its middle. When the object's
// own buttons grow too (about their middles) it moves half their growth more, so their edges keep
// clear as well. The gap laid out between the two is kept; where the screen's DPI is not known
// nothing grows and nothing moves.
//
// The object's position as built is its place as laid out; it should not also be kept to a
// screen edge (edge_anchor.h), which places it too.
#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bl {

class KeepClear final : public Component {
  BL_COMPONENT(KeepClear)
 public:
  Object* Of = nullptr;  // the neighbour, with a TouchSize, which says how far it grew
  float side = -1.f;
  float reach = 1.f;

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void place();
  glm::vec3 base_{0.f};
};

}  // namespace bl

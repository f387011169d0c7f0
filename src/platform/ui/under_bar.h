// UnderBar: keeps a UI object (the showroom's class tabs, a page's title) below a bar that grows
// to hold touch-sized buttons (the menus' top bar, touch_size.h), the gap laid out between them
// kept. On a dense phone screen the bar grows downward from the screen's top, and the object
// moves down by as much; when the object's own buttons grow too (about their centres) it moves
// down by half their growth more, so their tops keep clear of the bar. Where the screen's DPI is
// not known nothing grows and nothing moves.
//
// The object's position as built is its place under the bar as laid out; it should not also be
// kept to a screen edge (edge_anchor.h), which places it too.
#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bl {

class UnderBar final : public Component {
  BL_COMPONENT(UnderBar)
 public:
  Object* Bar = nullptr;  // with a TouchSize, which says how far it grew

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void place();
  glm::vec3 base_{0.f};
};

}  // namespace bl

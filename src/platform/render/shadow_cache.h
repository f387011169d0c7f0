// Which of the shadow map's casters can be kept from frame to frame. Most of what casts a shadow
// in a level stands still (walls, pillars, parked cars); only the player's car and what it knocks
// moves. The still casters are drawn once into a depth map that is kept while the sun's square
// stays put and none of them moves; each frame that map is copied and only the moving casters
// are drawn over it. A depth map is the nearest depth of all its casters whatever the order they
// are drawn in, so the result is the map drawn whole, to the bit.
#pragma once
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

namespace bl {

class ShadowCache {
 public:
  // One caster of this frame: who it is (its renderer), the mesh it is drawn with, where.
  struct Caster {
    const void* who;
    const void* mesh;
    glm::mat4 model;
  };
  // What to draw this frame: when `redraw`, the kept map anew with `kept`; then `moving` over a
  // copy of it. Indices into the frame's casters.
  struct Plan {
    bool redraw = false;
    std::vector<int> kept, moving;
  };

  // The plan for this frame's casters under the sun's view-projection `box`. The kept map is
  // drawn anew when the box moves, when a kept caster moves, changes its mesh or goes, and when a
  // moving caster has come to rest (it stood where it stood last frame), which then is kept.
  const Plan& plan(const std::vector<Caster>& casters, const glm::mat4& box);
  // Forgets the kept map (its texture was lost or the casters' rules changed).
  void forget() { valid_ = false; }
  // The casters the kept map holds.
  int kept_count() const { return int(kept_.size()); }

 private:
  struct Placed {
    const void* mesh;
    glm::mat4 model;
    bool operator==(const Placed& o) const { return mesh == o.mesh && model == o.model; }
  };
  std::unordered_map<const void*, Placed> kept_, last_;
  glm::mat4 box_{0.f};
  bool valid_ = false;
  Plan plan_;
};

}  // namespace bl

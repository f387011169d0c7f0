/*
 * Splits a frame's casters into those the kept depth map holds and those drawn over it. A caster
 * that has just appeared or moved counts as moving, and the next frame that finds it in the same
 * place with the same mesh keeps it, at the cost of one redraw.
 */
#include "platform/render/shadow_cache.h"

namespace bl {

const ShadowCache::Plan& ShadowCache::plan(const std::vector<Caster>& casters, const glm::mat4& box) {
  const auto still = [this](const Caster& c) {
    const auto it = last_.find(c.who);
    return it != last_.end() && it->second == Placed{c.mesh, c.model};
  };
  plan_.kept.clear();
  plan_.moving.clear();
  bool redraw = !valid_ || box != box_;
  if (!redraw) {
    std::size_t kept_here = 0;
    for (int i = 0; i < int(casters.size()); ++i) {
      const Caster& c = casters[std::size_t(i)];
      const auto it = kept_.find(c.who);
      if (it != kept_.end() && it->second == Placed{c.mesh, c.model}) {
        ++kept_here;
        continue;
      }
      if (still(c)) redraw = true;  // came to rest: keep it from now on
      plan_.moving.push_back(i);
    }
    if (kept_here != kept_.size()) redraw = true;  // a kept caster moved or went
  }
  if (redraw) {
    // The first pass may have listed casters that are about to be kept, so the split starts again.
    plan_.moving.clear();
    kept_.clear();
    for (int i = 0; i < int(casters.size()); ++i) {
      const Caster& c = casters[std::size_t(i)];
      if (still(c)) {
        kept_[c.who] = {c.mesh, c.model};
        plan_.kept.push_back(i);
      } else {
        plan_.moving.push_back(i);
      }
    }
    box_ = box;
    valid_ = true;
  }
  plan_.redraw = redraw;
  // Replaced only after both passes, since the stillness test compares against the previous frame.
  last_.clear();
  for (const Caster& c : casters) last_[c.who] = {c.mesh, c.model};
  return plan_;
}

}  // namespace bl

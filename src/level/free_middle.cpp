#include "level/free_middle.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/core/object.h"

namespace bl {

namespace {

// The rectangle an object and whatever shows under it cover on screen.
void cover(const Object& o, std::optional<ScreenRect>& out) {
  if (const auto r = screen_rect(o)) {
    if (!out)
      out = *r;
    else
      out = ScreenRect{glm::min(out->min, r->min), glm::max(out->max, r->max)};
  }
  for (const Object* child : o.children())
    if (child->active_in_hierarchy()) cover(*child, out);
}

bool overlap_x(const ScreenRect& a, float left, float right) { return a.min.x < right && left < a.max.x; }

// Room for the HUD's parts on the stack: a frame that asks allocates nothing.
constexpr std::size_t kMostParts = 32;
template <class T>
struct Few {
  std::array<T, kMostParts + 1> items;
  std::size_t count = 0;
  void push(const T& v) {
    if (count < items.size()) items[count++] = v;
  }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
};

// The largest rectangle holding the screen's centre that none of `parts` overlaps. Its left and
// right edges lie on the screen's or on a part's; for each such pair the parts beside the centre
// within that span fix how high and how low it can reach.
ScreenRect largest_around_centre(const Few<ScreenRect>& parts, int width, int height) {
  const glm::vec2 centre{float(width) * 0.5f, float(height) * 0.5f};
  Few<float> lefts, rights;
  lefts.push(0.f);
  rights.push(float(width));
  for (const ScreenRect& r : parts) {
    if (r.contains(centre)) continue;
    if (r.max.x <= centre.x) lefts.push(r.max.x);
    if (r.min.x >= centre.x) rights.push(r.min.x);
  }
  ScreenRect best{centre, centre};
  float best_area = -1.f;
  for (float left : lefts)
    for (float right : rights) {
      float bottom = 0.f, top = float(height);
      bool open = true;
      for (const ScreenRect& r : parts) {
        if (r.contains(centre) || !overlap_x(r, left, right)) continue;
        if (r.max.y <= centre.y)
          bottom = std::max(bottom, r.max.y);
        else if (r.min.y >= centre.y)
          top = std::min(top, r.min.y);
        else
          open = false;  // it covers the centre's row within this span
      }
      const float area = (right - left) * (top - bottom);
      if (open && area > best_area) {
        best_area = area;
        best = ScreenRect{{left, bottom}, {right, top}};
      }
    }
  return best;
}

}  // namespace

ScreenRect free_middle(const std::vector<Object*>& parts, int width, int height) {
  Few<ScreenRect> covered;
  for (const Object* o : parts) {
    if (!o || !o->active_in_hierarchy()) continue;
    std::optional<ScreenRect> r;
    cover(*o, r);
    if (r) covered.push(*r);
  }
  return largest_around_centre(covered, width, height);
}

}  // namespace bl

// Where a tap lands. UI objects are drawn canvas by canvas (lowest sort order first) and, inside
// a canvas, depth first in tree order, so later objects lie on top. A tap lands on the top-most
// showing object that catches taps (a Button, an Image that is a raycast target, or a
// TapBlocker) and goes up the tree from there to the first Button or TapBlocker it meets. A
// canvas with a RectLayout takes taps only inside its area (below): what lies outside is not drawn,
// but for what is kept to a side of a wide screen (edge_anchor.h). A TapBlocker made whole_screen
// (a modal panel's backdrop) catches a tap anywhere on the screen (tap_blocker.h).
#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace bl {

class Button;
class Engine;
class Object;

struct ScreenRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// The rectangle a UI object covers on screen (pixels, origin bottom-left): its RectLayout size
// around its pivot, which sits at the object's world position. None without a RectLayout.
std::optional<ScreenRect> screen_rect(const Object& object);

// The active root canvases, lowest sort order first and in scene order among equals: the order
// they are drawn in. Into `out` (cleared first); nothing is allocated once it has grown.
void canvases_in_drawing_order(const Engine& engine, std::vector<Object*>& out);

// Where a canvas with a RectLayout draws and takes taps: the reference canvas's width, the
// screen's whole height (a tall screen's room above and below is where edge-anchored objects go,
// edge_anchor.h). None for a canvas without a RectLayout, which has no bounds.
std::optional<ScreenRect> canvas_area(const Object& canvas, int screen_height);

// The object a tap at `point` lands on, or null.
Object* tap_target(const Engine& engine, glm::vec2 point);

// Something that catches taps lies over `object` at `point` (a modal panel's backdrop, a button
// drawn later): the tap is not the object's. Controls that follow the pointer themselves (the
// dashboard's pads and lever, the steering wheel) ask this before they take a press.
bool covered_at(const Engine& engine, const Object& object, glm::vec2 point);

struct TapResult {
  Object* landed_on = nullptr;  // what caught the tap
  Button* button = nullptr;     // the button it presses, if any
};
TapResult resolve_tap(const Engine& engine, glm::vec2 point);

}  // namespace bl

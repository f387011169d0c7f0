// What fingers and the mouse do on the window's UI, between frames:
//   - a tap (press and release on the same button, as a player expects) presses the Button the
//     hit test puts under it, so taps land exactly where scripts' presses do;
//   - a press on a Slider or ScrollBar drags its value (the gear lever);
//   - each finger that lands on a dashboard control holds that control until it lifts, so
//     steering and a pedal can be held together; the first other finger is the primary pointer
//     (taps, camera drags), and every finger after that is ignored.
// The mouse is the primary pointer itself (sdl_input.h); the dashboard controls follow it on
// their own. A control, bar or wheel that a panel lies over at the point (covered_at, hit_test.h:
// a pause or end panel's whole-screen backdrop) takes no press, as a button under it takes no tap.
// Object references are kept by id, so a scene load in between leaves none dangling.
// While a full-screen advert is up (ad_screen.h) it takes every press, and a press that began on
// it is its own until released: a tap on its close button closes it (AdScreen::tap), and nothing
// reaches the game's buttons, bars, controls or view.
#pragma once
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

namespace bl {

class Engine;
class Input;
class Object;

class PointerRouter {
 public:
  // Before the engine's frame: taps and drags of the primary pointer.
  void update(Engine& engine, Input& input);

  // Touch, in pixels with the origin at the bottom left.
  void finger_down(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at);
  void finger_move(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at);
  void finger_up(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at);

  // Lifts every finger at once (the game went to the background, where no finger-up will come):
  // no pedal stays held and no press becomes a tap.
  void lift_all(Engine& engine, Input& input);

  // The button the primary pointer went down on, while it is held (drawn pressed), or null.
  const Object* pressed(const Engine& engine) const;
  // The primary pointer's press began on the 3D view (no UI under it): its drag looks around.
  bool press_on_view() const { return press_on_view_; }
  int fingers_on_controls() const { return int(control_fingers_.size()); }

 private:
  struct Drag {
    std::uint64_t object = 0;  // a Slider or ScrollBar
  };
  bool advert_takes(Engine& engine, Input& input);
  void drag_to(Engine& engine, std::uint64_t object, glm::vec2 at);
  static std::uint64_t value_bar_at(const Engine& engine, glm::vec2 at);

  std::uint64_t pressed_ = 0;
  bool press_on_view_ = false;
  std::uint64_t dragging_ = 0;
  bool advert_press_ = false;    // the primary pointer went down on an advert
  bool press_on_close_ = false;  // ... on its close button
  std::int64_t primary_finger_ = -1;
  std::map<std::int64_t, std::uint64_t> control_fingers_;  // finger -> dashboard control's object
  std::map<std::int64_t, std::uint64_t> bar_fingers_;      // finger -> a dragged value bar
};

}  // namespace bl

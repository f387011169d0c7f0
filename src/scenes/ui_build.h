// Small helpers the scene builders use to make UI objects on the 1280 x 720 reference canvas.
//
// Layout convention of every scene here: an object's origin is its pivot and its local position
// is measured from its parent's origin, in canvas units. Every UI object hangs from its parent's
// centre (anchor 0.5, 0.5) and, unless a builder says otherwise, has its pivot at its own centre,
// so the RectLayout and the transform say the same thing and a renderer can draw a rectangle of
// `size` around the object's world position.
#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl::ui {

inline constexpr Color kPanelColor{0.06f, 0.09f, 0.14f, 0.86f};
inline constexpr Color kReadoutPlateColor{0.06f, 0.09f, 0.14f, 0.55f};
inline constexpr Color kButtonColor{0.13f, 0.44f, 0.78f, 1.f};
inline constexpr Color kAccentColor{0.96f, 0.76f, 0.09f, 1.f};
inline constexpr Color kDangerColor{0.84f, 0.16f, 0.24f, 1.f};
inline constexpr Color kLockColor{0.1f, 0.1f, 0.12f, 0.82f};

// The menus' top bar: 70 units tall, its buttons 56, so 7 clear above and below them; on a dense
// phone screen it grows with them and keeps that padding.
inline constexpr float kTopBarInset = 7.f;

// An empty UI object (RectLayout only).
Object& node(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size);
// A UI object with a plain coloured background.
Object& panel(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size,
              Color color = kPanelColor);
// A UI object with an image (sprite by content name; empty draws a plain rectangle).
Image& image(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size,
             std::string_view sprite, Color color = kWhite);
// A text label on its own object.
Text& label(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
            glm::vec2 size, float font_size = 28.f);
// A screen's title that stands on the 3D backdrop with no panel behind it: outlined, as the HUD's
// labels are, so it reads over the showroom's white light panels as over its dark floor. A hint's
// small print gets a soft dark band behind it as well, where an outline alone is too thin.
Text& on_backdrop(Text& title);
Text& hint_on_backdrop(Text& hint);
// A button with a background image and a "Label" child; bindings are added by the caller.
Button& button(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
               glm::vec2 size, Color color = kButtonColor);
// The same, already bound to one operation.
Button& button(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
               glm::vec2 size, Binding binding, Color color = kButtonColor);

// Keeps `o` against the top (+1) or the bottom (-1) of a screen taller than 16:9, where the
// canvas leaves room above and below the reference layout, and against the right (`side` +1) or
// the left (-1) of one wider than 16:9, where it leaves room beside it (edge_anchor.h).
Object& keep_to_edge(Object& o, float edge, float side = 0.f);
Object& keep_to_side(Object& o, float side);
// A bar laid out across the reference canvas, stretched across a wider screen.
Object& stretch_across(Object& o);
// Keeps `o` as far below `bar` as laid out when the bar grows for touch-sized buttons, and as far
// above `button` when the button grows about its middle (keep_clear.h).
Object& under_bar(Object& o, Object* bar);
Object& over_button(Object& o, Object* button);

// Makes `panel` modal: its first child (call this before adding any other), a whole-screen
// TapBlocker that draws nothing, takes every tap that misses the panel's own buttons, so nothing
// drawn before the panel (the HUD under a level's panels) answers while it shows.
Object& modal(Engine& engine, Object& panel);

// The button the way back (a phone's back button, Esc, the gamepad's B) presses while it shows,
// at `layer` (BackKey: a screen's Back, a notice's close, a question's No).
Button& answers_back(Button& b, int layer);

// Shown or hidden as the scene starts.
inline Object& hidden(Object& o) {
  o.set_active(false);
  return o;
}

}  // namespace bl::ui

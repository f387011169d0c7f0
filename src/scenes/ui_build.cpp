/*
 * Builds UI objects in layers: node makes the bare rectangle, panel and image put an Image on it,
 * label a Text, and button a Button on a panel. The other helpers add or adjust layout, input or
 * text settings on an object already made and hand back their argument, so calls can be nested.
 */
#include "scenes/ui_build.h"

#include "platform/ui/back_key.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/tap_blocker.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/keep_clear.h"

namespace bl::ui {

Object& node(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size) {
  Object& o = engine.create(std::move(name), parent);
  o.set_local_position({pos.x, pos.y, 0.f});
  o.add<RectLayout>().size = size;
  return o;
}

Object& panel(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size, Color color) {
  Object& o = node(engine, parent, std::move(name), pos, size);
  o.add<Image>().color = color;
  return o;
}

Image& image(Engine& engine, Object* parent, std::string name, glm::vec2 pos, glm::vec2 size,
             std::string_view sprite, Color color) {
  Object& o = node(engine, parent, std::move(name), pos, size);
  Image& img = o.add<Image>();
  img.sprite.assign(sprite);
  img.color = color;
  return img;
}

Text& label(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
            glm::vec2 size, float font_size) {
  Object& o = node(engine, parent, std::move(name), pos, size);
  return o.add<Text>(text, font_size);
}

Button& button(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
               glm::vec2 size, Color color) {
  Object& o = panel(engine, parent, std::move(name), pos, size, color);
  Button& b = o.add<Button>();
  o.add<TouchSize>();  // at least about 9 mm tall on a dense phone screen
  // Empty text makes no Label child. The font steps with the laid-out height: 80 units or more
  // gets 36, so a 56-unit button gets 26.
  if (!text.empty()) {
    Text& t = label(engine, &o, "Label", text, {0.f, 0.f}, size, size.y >= 80.f ? 36.f : 26.f);
    t.bold = true;
  }
  return b;
}

Button& answers_back(Button& b, int layer) {
  b.object().add<BackKey>().layer = layer;
  return b;
}

Object& keep_to_edge(Object& o, float edge, float side) {
  // An anchor already on the object is reused, so this combines with stretch_across in either
  // order. Both fields are overwritten each call: keep_to_side after keep_to_edge puts edge back
  // to 0.
  EdgeAnchor& a = o.get<EdgeAnchor>() ? *o.get<EdgeAnchor>() : o.add<EdgeAnchor>();
  a.edge = edge;
  a.side = side;
  return o;
}

Text& on_backdrop(Text& title) {
  title.outline = true;
  return title;
}

Text& hint_on_backdrop(Text& hint) {
  hint.outline = hint.band = true;
  return hint;
}

Object& modal(Engine& engine, Object& panel) {
  // As a child of the panel, the blocker is active only while the panel is.
  node(engine, &panel, "Backdrop", {0.f, 0.f}, {0.f, 0.f}).add<TapBlocker>().whole_screen = true;
  return panel;
}

Object& keep_to_side(Object& o, float side) { return keep_to_edge(o, 0.f, side); }

Object& stretch_across(Object& o) {
  EdgeAnchor& a = o.get<EdgeAnchor>() ? *o.get<EdgeAnchor>() : o.add<EdgeAnchor>();
  a.stretch = true;
  return o;
}

Object& under_bar(Object& o, Object* bar) {
  if (bar) o.add<KeepClear>().Of = bar;  // below it, its top kept at the screen's top
  return o;
}

Object& over_button(Object& o, Object* button) {
  // A null button adds nothing and leaves the object as laid out.
  if (!button) return o;
  KeepClear& clear = o.add<KeepClear>();
  clear.Of = button;
  clear.side = 1.f;
  clear.reach = 0.5f;
  return o;
}

Button& button(Engine& engine, Object* parent, std::string name, std::string_view text, glm::vec2 pos,
               glm::vec2 size, Binding binding, Color color) {
  // Passing a Color where this overload takes a Binding selects the plain button above, so this
  // does not call itself.
  Button& b = button(engine, parent, std::move(name), text, pos, size, color);
  b.on_click.push_back(std::move(binding));
  return b;
}

}  // namespace bl::ui

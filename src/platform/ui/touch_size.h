// TouchSize: a button at least about 9 mm tall on the screen, whatever the screen's density, so a
// thumb can hit it on a phone, where the 1280 x 720 layout drawn on a small, dense screen would
// make its smaller buttons a few millimetres tall. It grows the button's height about its centre
// (the label stays in its middle) only where the screen's DPI is known (AppServices::screen_dpi)
// and the button as laid out falls short; on a desktop monitor nothing changes.
//
// A bar that holds such buttons (the menus' top bar) takes one with `padding`: it stays that many
// canvas units taller than the smallest button, so the grown buttons still fit inside it.
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class AppServices;

class TouchSize final : public Component {
  BL_COMPONENT(TouchSize)
 public:
  static constexpr float kMinMillimetres = 9.f;

  float padding = 0.f;  // canvas units over the smallest button's height

  // The smallest button height in pixels on `app`'s screen; 0 when its DPI is not known.
  static float min_height_px(const AppServices& app);
  // The same in canvas units on `app`'s screen; 0 when its DPI is not known.
  static float min_height_units(const AppServices& app);

  // The size as laid out, before any growing.
  glm::vec2 base_size() const { return base_size_; }

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void fit();
  glm::vec2 base_size_{0.f};
};

}  // namespace bl

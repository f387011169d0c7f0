// Draws the adverts on screen (ad_screen.h) over the game's canvases, through the UI renderer's
// ImGui draw list and fonts, in the reference canvas's frame:
//   - the banner: a small card at AdScreen::banner_rect() with the card's picture, its title and
//     its line of text, and an "Ad" mark;
//   - the full-screen advert in front: an opaque backdrop over the whole window, a card with the
//     picture, the title and the text, the video's countdown (a bar and the seconds left), and
//     the close button at AdScreen::close_button_rect(), drawn pressed while the pointer holds it.
// Only the front advert is drawn; the ones behind it wait unseen, as they do on a phone.
#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "platform/ui/reference_frame.h"

struct ImDrawList;
struct ImFont;

namespace bl {

class AdScreen;

struct AdDrawing {
  ImDrawList* list = nullptr;
  ReferenceFrame frame;
  float room_above = 0.f;        // canvas units free above the reference canvas (ad_screen.h)
  int width = 0, height = 0;     // the framebuffer, pixels
  glm::vec2 pointer{-1.f};       // pixels, origin bottom left; negative when there is none
  bool pointer_held = false;
  double time = 0.0;             // seconds, for motion
  std::function<ImFont*(float pixels, bool bold)> font;
};

void draw_adverts(const AdScreen& ads, const AdDrawing& d);

}  // namespace bl

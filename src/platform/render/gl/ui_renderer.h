// Draws every active Canvas of an engine over the scene through Dear ImGui's draw lists and a
// DejaVu font atlas (ImGui's own widgets are never used): images as rounded panels, buttons with
// hover and pressed states, the vector icons (coin, star, lock, gear, pause), pictures from the
// engine's texture table (the garage's texture cards), fills, texts,
// sliders and scroll bars, and over them the adverts on screen (ad_drawing.h). Canvases are drawn
// lowest sort order first and each depth first in tree order, the order the hit test assumes, so
// what is drawn on top is what takes a tap.
//
// The fonts are rasterised for the canvas's current scale, so text stays crisp at any window size.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/gl/ui_painter.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace bl {

class Engine;
class Object;
class TextureTable;

struct UiFrame {
  int width = 0, height = 0;    // the framebuffer, pixels
  float dt = 0.f;               // seconds since the last frame, for the motion of icons
  glm::vec2 pointer{-1.f};      // pixels, origin bottom left; negative when there is none
  bool pointer_held = false;
  const Object* pressed = nullptr;  // the button the pointer went down on, drawn pressed
  const Object* focused = nullptr;  // the button the gamepad or keyboard focus is on, ringed
  const std::vector<const Object*>* held_pads = nullptr;  // dashboard pads held down, drawn sunk
  std::string help_line;        // a line of keys shown at the bottom, empty for none
  std::string notice;           // a short notice shown at the top ("Screenshot saved"), or empty
};

// True for a sprite name drawn as a vector icon. Any other sprite is a picture of the engine's
// texture table or, with no such picture, a plain panel of the image's colour.
bool ui_draws_icon(std::string_view sprite);

class UiRenderer {
 public:
  // False, with `error` set, when the fonts or the GL objects cannot be made.
  bool init(std::string& error);
  ~UiRenderer();

  // build() and paint().
  void draw(const Engine& engine, const UiFrame& frame);
  // Lays out the frame's shapes and texts. True when they differ from the last ones painted (or
  // none were), false when painting them would change no pixel.
  bool build(const Engine& engine, const UiFrame& frame);
  // Puts what build() laid out on the bound framebuffer.
  void paint();

 private:
  struct Fonts {
    ImFont* regular[4] = {};
    ImFont* bold[4] = {};
    float sizes[4] = {};
  };
  bool build_fonts(float scale);
  ImFont* font_for(float pixels, bool bold) const;
  void draw_object(ImDrawList& list, const Object& o, float scale, const UiFrame& frame);
  void draw_overlay(ImDrawList& list, float scale, const UiFrame& frame);
  void draw_adverts_over(ImDrawList& list, const Engine& engine, const UiFrame& frame);
  // The GL texture of a TextureTable entry for the UI, uploaded when it changes; 0 when the
  // table has no such name.
  unsigned int picture(const std::string& name);

  struct UiTexture {
    unsigned int id = 0;
    std::uint64_t version = 0;
  };
  std::map<std::string, UiTexture, std::less<>> pictures_;
  const TextureTable* table_ = nullptr;  // the engine's, for the frame being drawn
  std::string wrapped_;                  // a text broken onto lines, reused

  ImGuiContext* context_ = nullptr;
  unsigned int font_texture_ = 0;  // GL name of the font atlas (one byte a texel)
  std::string font_regular_, font_bold_;  // the font files' bytes, which the atlas reads
  Fonts fonts_;
  float font_scale_ = 0.f;
  UiPainter painter_;
  double time_ = 0.0;
  int width_ = 0, height_ = 0;  // of the frame built
  // The built frame's draw data as bytes (its vertices, indices, commands, the atlas), and the
  // last painted one's: the same bytes paint the same pixels.
  std::vector<unsigned char> signature_, painted_signature_;
  bool picture_changed_ = false;  // a picture was uploaded anew while building
  std::vector<const Object*> canvases_;  // reused every frame
};

}  // namespace bl

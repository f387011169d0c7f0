#include "platform/core/asset_read.h"
#include "platform/render/gl/ui_renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <imgui.h>

#include "platform/ads/ad_screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/gl/ad_drawing.h"
#include "platform/render/gl/draw_shapes.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/texture_table.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_wrap.h"

namespace bl {

namespace {

constexpr float kPi = 3.14159265f;
// Font sizes (reference-canvas pixels) rasterised into the atlas; a text uses the nearest one
// at or above its size, scaled down a little.
constexpr float kFontSizes[4] = {24.f, 40.f, 64.f, 104.f};
constexpr float kMaxFontPixels = 200.f;
const ImU32 kAccent = IM_COL32(245, 194, 23, 255);

ImU32 rgba(const Color& c, float alpha = 1.f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

Color shade(Color c, float k) {
  // k > 0 lightens toward white, k < 0 darkens toward black.
  const auto f = [k](float v) { return k >= 0.f ? v + (1.f - v) * k : v * (1.f + k); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

struct Box {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  ImVec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// The object's rectangle in ImGui's coordinates (origin top left).
bool box_of(const Object& o, int screen_height, Box& out) {
  const auto r = screen_rect(o);
  if (!r) return false;
  out.min = {r->min.x, float(screen_height) - r->max.y};
  out.max = {r->max.x, float(screen_height) - r->min.y};
  return out.w() > 0.5f && out.h() > 0.5f;
}

// ---------------------------------------------------------------------------------------------
// Vector icons.

void coin(ImDrawList& l, const Box& b, const Color& c) {
  const float r = std::min(b.w(), b.h()) * 0.5f;
  const ImVec2 m = b.centre();
  l.AddCircleFilled(m, r, rgba(shade(c, -0.25f)), 32);
  l.AddCircleFilled(ImVec2(m.x, m.y - r * 0.06f), r * 0.92f, rgba(c), 32);
  l.AddCircle(m, r * 0.68f, rgba(shade(c, -0.3f)), 32, std::max(1.f, r * 0.1f));
  draw_star(l, m, r * 0.42f, rgba(shade(c, -0.3f)));
}

void lock(ImDrawList& l, const Box& b, const Color& c) {
  const float s = std::min(b.w(), b.h());
  const ImVec2 m = b.centre();
  const float bw = s * 0.5f, bh = s * 0.38f;
  const ImU32 metal = IM_COL32(235, 235, 240, 255);
  l.PathArcTo(ImVec2(m.x, m.y - bh * 0.2f), bw * 0.32f, kPi, 2.f * kPi, 16);
  l.PathStroke(metal, 0, s * 0.07f);
  l.AddLine(ImVec2(m.x - bw * 0.32f, m.y - bh * 0.2f), ImVec2(m.x - bw * 0.32f, m.y + bh * 0.1f), metal, s * 0.07f);
  l.AddLine(ImVec2(m.x + bw * 0.32f, m.y - bh * 0.2f), ImVec2(m.x + bw * 0.32f, m.y + bh * 0.1f), metal, s * 0.07f);
  l.AddRectFilled(ImVec2(m.x - bw * 0.5f, m.y), ImVec2(m.x + bw * 0.5f, m.y + bh), metal, s * 0.05f);
  l.AddCircleFilled(ImVec2(m.x, m.y + bh * 0.4f), s * 0.045f, rgba(c.a > 0.f ? Color{0.1f, 0.1f, 0.12f, 1.f} : c));
  l.AddRectFilled(ImVec2(m.x - s * 0.015f, m.y + bh * 0.4f), ImVec2(m.x + s * 0.015f, m.y + bh * 0.75f),
                  IM_COL32(25, 25, 30, 255));
}

void gear(ImDrawList& l, ImVec2 m, float r, ImU32 col, ImU32 hole) {
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * kPi / 4.f;
    const ImVec2 d{std::cos(a), std::sin(a)}, t{-d.y, d.x};
    const ImVec2 p0{m.x + d.x * r * 0.7f - t.x * r * 0.18f, m.y + d.y * r * 0.7f - t.y * r * 0.18f};
    const ImVec2 p1{m.x + d.x * r * 0.7f + t.x * r * 0.18f, m.y + d.y * r * 0.7f + t.y * r * 0.18f};
    const ImVec2 p2{m.x + d.x * r + t.x * r * 0.14f, m.y + d.y * r + t.y * r * 0.14f};
    const ImVec2 p3{m.x + d.x * r - t.x * r * 0.14f, m.y + d.y * r - t.y * r * 0.14f};
    l.AddQuadFilled(p0, p1, p2, p3, col);
  }
  l.AddCircleFilled(m, r * 0.74f, col, 24);
  l.AddCircleFilled(m, r * 0.3f, hole, 16);
}

void arrow(ImDrawList& l, ImVec2 m, float s, float dir_x, float dir_y, ImU32 col) {
  const ImVec2 d{dir_x, dir_y}, t{-dir_y, dir_x};
  const auto p = [&](float a, float b) { return ImVec2(m.x + d.x * a * s + t.x * b * s, m.y + d.y * a * s + t.y * b * s); };
  l.AddTriangleFilled(p(0.5f, 0.f), p(0.f, 0.45f), p(0.f, -0.45f), col);
  l.AddQuadFilled(p(0.02f, -0.18f), p(0.02f, 0.18f), p(-0.5f, 0.18f), p(-0.5f, -0.18f), col);
}

constexpr std::string_view kIconSprites[] = {"coin", "lock",          "season_lock", "star", "gear",
                                             "pause", "gear_arrow", "steering_wheel", "ring", "stars"};

// True when the sprite is drawn as a vector icon (one of kIconSprites).
bool icon(ImDrawList& l, const std::string& sprite, const Box& b, const Image& img, double time) {
  const float s = std::min(b.w(), b.h());
  const ImVec2 m = b.centre();
  if (sprite == "coin") {
    coin(l, b, img.color);
  } else if (sprite == "lock") {
    // Dims what it covers and sits in its top-right corner, so a locked level's number still reads.
    l.AddRectFilled(b.min, b.max, IM_COL32(8, 10, 16, 110), std::min(b.w(), b.h()) * 0.3f);
    const float side = s * 0.5f;
    const Box corner{{b.max.x - side * 1.05f, b.min.y + side * 0.05f}, {b.max.x - side * 0.05f, b.min.y + side * 1.05f}};
    lock(l, s > 80.f ? corner : b, img.color);
  } else if (sprite == "season_lock") {
    // The corner badge of a level whose season wants a car the player does not own yet: a padlock
    // on a dark disc rimmed in the badge's colour, so it reads over any level button.
    l.AddCircleFilled(m, s * 0.5f, rgba(img.color), 24);
    l.AddCircleFilled(m, s * 0.42f, IM_COL32(16, 20, 30, 235), 24);
    lock(l, Box{{m.x - s * 0.4f, m.y - s * 0.44f}, {m.x + s * 0.4f, m.y + s * 0.36f}}, img.color);
  } else if (sprite == "star") {
    draw_star(l, m, s * 0.5f, rgba(img.color));
  } else if (sprite == "gear") {
    gear(l, m, s * 0.45f, rgba(img.color), IM_COL32(20, 24, 32, 255));
  } else if (sprite == "pause") {
    l.AddRectFilled(ImVec2(m.x - s * 0.28f, m.y - s * 0.3f), ImVec2(m.x - s * 0.08f, m.y + s * 0.3f), rgba(img.color), s * 0.05f);
    l.AddRectFilled(ImVec2(m.x + s * 0.08f, m.y - s * 0.3f), ImVec2(m.x + s * 0.28f, m.y + s * 0.3f), rgba(img.color), s * 0.05f);
  } else if (sprite == "gear_arrow") {
    // Points right, at the gear lever, and nudges toward it.
    const float bob = float(std::sin(time * 6.0)) * s * 0.08f;
    arrow(l, ImVec2(m.x + bob, m.y), s * 0.9f, 1.f, 0.f, rgba(img.color));
  } else if (sprite == "steering_wheel") {
    // A rim, a hub and three spokes; the wheel's knob (a child) shows how far it is turned.
    const float r = s * 0.44f;
    const ImU32 col = rgba(img.color);
    l.AddCircle(m, r, col, 48, s * 0.09f);
    l.AddCircleFilled(m, s * 0.12f, col, 24);
    l.AddLine(ImVec2(m.x - r, m.y), ImVec2(m.x + r, m.y), col, s * 0.07f);
    l.AddLine(m, ImVec2(m.x, m.y + r), col, s * 0.07f);
  } else if (sprite == "ring") {
    // The mark of the item the car wears: an accent ring with a dark edge, readable on any face.
    const float width = std::max(3.f, s * 0.05f), rounding = s * 0.16f;
    l.AddRect(b.min, b.max, IM_COL32(10, 14, 22, 170), rounding, 0, width + 3.f);
    l.AddRect(b.min, b.max, rgba(img.color), rounding, 0, width);
  } else if (sprite == "stars") {
    // Three stars; the fill amount lights them from the left. With the gauge's marks the stars lit
    // are whole, the ones parking now pays, and a thin bar beneath drains with the fill, ticked
    // where the next star goes.
    const bool marked = img.star_marks.set() && img.fill_method != FillMethod::None;
    const float r = std::min(b.h() * (marked ? 0.4f : 0.5f), b.w() / 6.f) * 0.95f;
    const ImVec2 c = marked ? ImVec2(m.x, b.min.y + r) : m;
    const float fill = img.fill_method == FillMethod::None ? 1.f : star_gauge_position(img.fill_amount(), img.star_marks);
    for (int i = 0; i < 3; ++i) draw_star(l, ImVec2(c.x + (float(i) - 1.f) * r * 2.1f, c.y), r, IM_COL32(255, 255, 255, 55));
    // A third of the strip ends between two stars, so each star is lit exactly over its share.
    const float x0 = c.x - r * 3.2f, x_end = x0 + fill * r * 6.4f;
    l.PushClipRect(ImVec2(b.min.x - r, b.min.y - r), ImVec2(x_end, b.max.y + r), true);
    for (int i = 0; i < 3; ++i) draw_star(l, ImVec2(c.x + (float(i) - 1.f) * r * 2.1f, c.y), r, rgba(img.color));
    l.PopClipRect();
    if (marked) {
      const float y1 = b.max.y, y0 = y1 - std::max(3.f, b.h() * 0.1f), span = r * 6.4f;
      const float f = std::clamp(img.fill_amount(), 0.f, 1.f);
      l.AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + span, y1), IM_COL32(0, 0, 0, 120), (y1 - y0) * 0.5f);
      if (f > 0.f) l.AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + span * f, y1), rgba(img.color), (y1 - y0) * 0.5f);
      for (const float mark : {img.star_marks.second, img.star_marks.third})
        l.AddLine(ImVec2(x0 + span * mark, y0 - 2.f), ImVec2(x0 + span * mark, y1 + 1.f), IM_COL32(255, 255, 255, 220),
                  std::max(1.5f, b.h() * 0.05f));
    }
  } else {
    return false;
  }
  return true;
}

// What a plain image paints: its colour, filled in part.
struct Paint {
  Color color;
  FillMethod fill_method = FillMethod::None;
  float fill = 1.f;
};
Paint paint_of(const Image& img) {
  return {img.color, img.fill_method, img.fill_method == FillMethod::None ? 1.f : img.fill_amount()};
}

// A plain image: a rounded panel, filled in part when it has a fill method.
void panel(ImDrawList& l, const Box& b, const Paint& img, float rounding) {
  Box f = b;
  const float fill = img.fill;
  if (img.fill_method == FillMethod::Radial) {
    const ImVec2 m = b.centre();
    const float r = std::min(b.w(), b.h()) * 0.5f;
    l.PathLineTo(m);
    l.PathArcTo(m, r, -kPi / 2.f, -kPi / 2.f + fill * 2.f * kPi, 32);
    l.PathFillConvex(rgba(img.color));
    return;
  }
  if (img.fill_method == FillMethod::Horizontal) f.max.x = b.min.x + b.w() * fill;
  if (img.fill_method == FillMethod::Vertical) f.min.y = b.max.y - b.h() * fill;
  if (f.w() < 0.5f || f.h() < 0.5f) return;
  l.AddRectFilled(f.min, f.max, rgba(img.color), std::min(rounding, std::min(f.w(), f.h()) * 0.5f));
}

}  // namespace

bool ui_draws_icon(std::string_view sprite) {
  return std::find(std::begin(kIconSprites), std::end(kIconSprites), sprite) != std::end(kIconSprites);
}

// ---------------------------------------------------------------------------------------------
// Set-up.
bool UiRenderer::init(std::string& error) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "bayline";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // the painter adds the offsets itself
  if (!painter_.init(error)) {
    error = "the UI's shaders could not be made: " + error;
    return false;
  }
  if (!build_fonts(1.f)) {
    error = "the DejaVu fonts are missing from " BAYLINE_FONT_DIR " (install fonts-dejavu-core)";
    return false;
  }
  return true;
}

UiRenderer::~UiRenderer() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  if (font_texture_) glDeleteTextures(1, &font_texture_);
  for (auto& [name, t] : pictures_) glDeleteTextures(1, &t.id);
  ImGui::DestroyContext(context_);
}

bool UiRenderer::build_fonts(float scale) {
  // Read once, through SDL's file streams (on a phone the fonts ship inside the app's package),
  // and kept: the atlas is made again from them whenever the scale changes.
  if (font_regular_.empty() || font_bold_.empty()) {
    const std::filesystem::path dir = BAYLINE_FONT_DIR;
    std::string why;
    constexpr std::size_t kMaxFontBytes = std::size_t(8) << 20;
    if (read_asset(dir / "DejaVuSans.ttf", kMaxFontBytes, font_regular_, why) != FileRead::Ok ||
        read_asset(dir / "DejaVuSans-Bold.ttf", kMaxFontBytes, font_bold_, why) != FileRead::Ok)
      return false;
  }
  // The atlas reads the bytes where they are kept and never frees them.
  const auto add_font = [&](std::string& bytes, float px, ImFontConfig config) {
    config.FontDataOwnedByAtlas = false;
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(bytes.data(), int(bytes.size()), px, &config,
                                                      ImGui::GetIO().Fonts->GetGlyphRangesDefault());
  };
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  // The atlas as tall as its glyphs, not the next power of two: 2.3 MB instead of 4 at 1280x720.
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  ImFontConfig config;
  config.OversampleV = 1;
  for (int i = 0; i < 4; ++i) {
    const float px = std::clamp(std::round(kFontSizes[i] * scale), 8.f, kMaxFontPixels);
    // Sub-pixel placement matters for small text only; large glyphs are not oversampled, which
    // keeps the atlas a fraction of the size.
    config.OversampleH = px < 48.f ? 2 : 1;
    fonts_.sizes[i] = px;
    fonts_.bold[i] = add_font(font_bold_, px, config);
    // Regular text is never set larger than 48 (reference pixels), so the largest regular face,
    // a quarter of the atlas, is left out; a larger regular text would be the next face scaled up.
    fonts_.regular[i] = i < 3 ? add_font(font_regular_, px, config) : fonts_.regular[2];
    if (!fonts_.regular[i] || !fonts_.bold[i]) return false;
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!pixels) return false;
  // One byte a texel: the coverage in red, swizzled to read as white with that alpha, as an RGBA
  // atlas would, at a quarter of the memory.
  GLint last = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
  if (!font_texture_) glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  gl::linear_clamp_bound_texture();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, GLuint(last));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
  // The glyphs are baked: neither the fonts' files nor the atlas's pixels are needed on this side.
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
  font_scale_ = scale;
  return true;
}

ImFont* UiRenderer::font_for(float pixels, bool bold) const {
  for (int i = 0; i < 4; ++i)
    if (fonts_.sizes[i] >= pixels * 0.95f) return bold ? fonts_.bold[i] : fonts_.regular[i];
  return bold ? fonts_.bold[3] : fonts_.regular[3];
}

// ---------------------------------------------------------------------------------------------
// One object: its image or icon, its slider or scroll bar, its text; then its children.
void UiRenderer::draw_object(ImDrawList& l, const Object& o, float scale, const UiFrame& frame) {
  if (!o.active_in_hierarchy()) return;
  // Kept to a side of a wide screen: drawn beside the reference canvas too (edge_anchor.h).
  const bool beside = EdgeAnchor::reaches_beside(o);
  if (beside) l.PushClipRect(ImVec2(0.f, 0.f), ImVec2(float(frame.width), float(frame.height)), false);
  Box b;
  const bool placed = box_of(o, frame.height, b);
  const Button* button = o.get<Button>();
  const Image* image = o.get<Image>();
  bool sunk = false;  // a held dashboard pad: its label goes down with its face
  if (placed && image && image->enabled()) {
    const bool full_screen =
        b.w() >= Canvas::kReferenceWidth * scale * 0.98f && b.h() >= Canvas::kReferenceHeight * scale * 0.98f;
    if (full_screen) {
      // A backdrop made for the reference canvas covers the whole window, whatever its shape,
      // past the canvas's clip.
      b.min = {0.f, 0.f};
      b.max = {float(frame.width), float(frame.height)};
      l.PushClipRect(b.min, b.max, false);
    }
    if (image->sprite.empty() || image->sprite == "bar_fill") {
      Color c = image->color;
      const float rounding = full_screen ? 0.f : std::min(button ? b.h() * 0.3f : 22.f * scale, b.h() * 0.5f);
      if (button) {
        const bool hovered = frame.pointer.x >= 0.f && screen_rect(o) && screen_rect(o)->contains(frame.pointer);
        if (!button->interactable) c = shade(c, -0.45f);
        else if (frame.pressed == &o && hovered) c = shade(c, -0.22f);
        else if ((hovered && !frame.pointer_held) || frame.focused == &o) c = shade(c, 0.14f);
        // A soft drop shadow under it, and a lighter top half, so it reads as something to press.
        // Under an opaque face only the shadow's lower edge shows, so only that strip is drawn:
        // the same picture (a shade or two at the strip's top corners), and a quarter of a
        // menu's UI pixels fewer to blend on a software GL.
        const float drop = 4.f * scale;
        const bool opaque = c.a >= 0.99f && image->fill_method == FillMethod::None;
        const float shadow_top = opaque ? std::max(b.min.y + drop, b.max.y - rounding) : b.min.y + drop;
        l.AddRectFilled(ImVec2(b.min.x, shadow_top), ImVec2(b.max.x, b.max.y + drop), IM_COL32(0, 0, 0, 70), rounding,
                        opaque ? ImDrawFlags_RoundCornersBottom : ImDrawFlags_None);
        Paint lit = paint_of(*image);
        lit.color = c;
        panel(l, b, lit, rounding);
        l.AddRectFilled(ImVec2(b.min.x + 2.f * scale, b.min.y + 2.f * scale),
                        ImVec2(b.max.x - 2.f * scale, b.centre().y), IM_COL32(255, 255, 255, 28), rounding);
      } else if (frame.held_pads &&
                 std::find(frame.held_pads->begin(), frame.held_pads->end(), &o) != frame.held_pads->end()) {
        // A held pad sinks: a dark well where it stood, and its face smaller, lower and dimmer.
        sunk = true;
        panel(l, b, Paint{{0.f, 0.f, 0.f, 0.38f}}, rounding);
        const float side = 4.f * scale, top = 8.f * scale;
        const Box face{{b.min.x + side, b.min.y + top}, {b.max.x - side, b.max.y - side * 0.5f}};
        Paint sunk = paint_of(*image);
        sunk.color = shade(sunk.color, -0.3f);
        sunk.color.a *= 0.8f;
        panel(l, face, sunk, rounding);
        l.AddRect(b.min, b.max, IM_COL32(245, 194, 23, 220), rounding, 0, std::max(2.f, 3.f * scale));
      } else {
        if (image->sprite == "bar_fill" && image->fill_method != FillMethod::None)
          panel(l, b, Paint{{0.f, 0.f, 0.f, 0.35f}}, rounding);
        panel(l, b, paint_of(*image), rounding);
        if (image->rim) {
          const float dark = std::max(1.5f, 2.5f * scale), light = std::max(1.f, 1.5f * scale);
          const float out = dark * 0.5f;
          l.AddRect(ImVec2(b.min.x - out, b.min.y - out), ImVec2(b.max.x + out, b.max.y + out), IM_COL32(10, 14, 22, 170),
                    rounding + out, 0, dark);
          const float in = light * 0.5f;
          l.AddRect(ImVec2(b.min.x + in, b.min.y + in), ImVec2(b.max.x - in, b.max.y - in), IM_COL32(255, 255, 255, 150),
                    std::max(0.f, rounding - in), 0, light);
        }
        if (!full_screen && c.a < 0.99f && b.w() > 200.f * scale)
          l.AddRect(b.min, b.max, IM_COL32(255, 255, 255, 30), rounding, 0, std::max(1.f, 1.5f * scale));
      }
    } else if (icon(l, image->sprite, b, *image, time_)) {
    } else if (const unsigned int tex = picture(image->sprite)) {
      // A picture card: the texture itself, so the player sees what a card puts on the car.
      const float rounding = 12.f * scale;
      Color tint = image->color;
      if (button) {
        const bool hovered = frame.pointer.x >= 0.f && screen_rect(o) && screen_rect(o)->contains(frame.pointer);
        if (!button->interactable) tint = shade(tint, -0.45f);
        else if (frame.pressed == &o && hovered) tint = shade(tint, -0.22f);
        const float drop = 4.f * scale;
        l.AddRectFilled(ImVec2(b.min.x, b.max.y - rounding), ImVec2(b.max.x, b.max.y + drop), IM_COL32(0, 0, 0, 70),
                        rounding, ImDrawFlags_RoundCornersBottom);
      }
      l.AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex)), b.min, b.max, ImVec2(0.f, 0.f),
                        ImVec2(1.f, 1.f), rgba(tint), rounding);
      l.AddRect(b.min, b.max, IM_COL32(0, 0, 0, 90), rounding, 0, std::max(1.f, 1.5f * scale));
    } else {
      panel(l, b, paint_of(*image), 12.f * scale);
    }
    if (full_screen) l.PopClipRect();
  }
  if (placed && frame.focused == &o) {
    // The gamepad's or keyboard's focus: a ring in the accent colour just outside the button,
    // breathing a little so the eye finds it.
    const float pad = 6.f * scale, width = std::max(3.f, 5.f * scale);
    const float rounding = b.h() * 0.3f + pad;
    const int alpha = 200 + int(55.f * float(0.5 + 0.5 * std::sin(time_ * 5.0)));
    const float halo = pad + width * 0.5f;  // a dark edge outside it, so it reads on a light floor too
    l.AddRect(ImVec2(b.min.x - halo, b.min.y - halo), ImVec2(b.max.x + halo, b.max.y + halo), IM_COL32(10, 14, 22, 150),
              rounding + width * 0.5f, 0, std::max(1.f, 2.f * scale));
    l.AddRect(ImVec2(b.min.x - pad, b.min.y - pad), ImVec2(b.max.x + pad, b.max.y + pad), IM_COL32(245, 194, 23, alpha),
              rounding, 0, width);
  }
  if (placed) {
    if (const Slider* s = o.get<Slider>(); s && s->enabled()) {
      const float y = b.centre().y, t = std::max(4.f, b.h() * 0.18f);
      l.AddRectFilled(ImVec2(b.min.x, y - t), ImVec2(b.max.x, y + t), IM_COL32(0, 0, 0, 110), t);
      const float x = b.min.x + b.w() * s->normalized();
      l.AddRectFilled(ImVec2(b.min.x, y - t), ImVec2(x, y + t), kAccent, t);
      l.AddCircleFilled(ImVec2(x, y), std::max(t * 2.2f, b.h() * 0.45f), IM_COL32(250, 250, 250, 255), 24);
    }
    if (const ScrollBar* s = o.get<ScrollBar>(); s && s->enabled()) {
      // The long side is the bar's axis; a vertical bar runs top (0) to bottom (1), as the gear
      // lever runs P, D, R from the top.
      const bool vertical = b.h() > b.w();
      const float len = vertical ? b.h() : b.w();
      const float handle = std::clamp(s->size, 0.05f, 1.f) * len;
      const float at = (len - handle) * s->value();
      l.AddRectFilled(b.min, b.max, IM_COL32(10, 14, 22, 190), std::min(b.w(), b.h()) * 0.5f);
      if (s->number_of_steps >= 2) {
        for (int k = 0; k < s->number_of_steps; ++k) {
          const float c = handle * 0.5f + (len - handle) * float(k) / float(s->number_of_steps - 1);
          const ImVec2 p = vertical ? ImVec2(b.centre().x, b.min.y + c) : ImVec2(b.min.x + c, b.centre().y);
          l.AddCircleFilled(p, std::min(b.w(), b.h()) * 0.08f, IM_COL32(255, 255, 255, 90), 12);
        }
      }
      const ImVec2 h0 = vertical ? ImVec2(b.min.x + 3.f * scale, b.min.y + at) : ImVec2(b.min.x + at, b.min.y + 3.f * scale);
      const ImVec2 h1 = vertical ? ImVec2(b.max.x - 3.f * scale, b.min.y + at + handle)
                                 : ImVec2(b.min.x + at + handle, b.max.y - 3.f * scale);
      l.AddRectFilled(ImVec2(h0.x, h0.y + 3.f * scale), ImVec2(h1.x, h1.y + 3.f * scale), IM_COL32(0, 0, 0, 80), 10.f * scale);
      l.AddRectFilled(h0, h1, kAccent, 10.f * scale);
    }
    if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text().empty()) {
      float px = t->font_size * scale;
      ImFont* font = font_for(px, t->bold);
      const char* s = t->text().c_str();
      ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.f, s);
      const float wrap = 0.f;
      if (size.x > b.w()) {
        // Too wide: shrink a little first, then wrap onto more lines, at spaces only (a number's
        // comma is no place to break).
        px = std::max(px * b.w() / size.x, px * 0.8f);
        size = font->CalcTextSizeA(px, FLT_MAX, 0.f, s);
        if (size.x > b.w()) {
          wrap_at_spaces(t->text(), b.w(), [&](std::string_view piece) {
            return font->CalcTextSizeA(px, FLT_MAX, 0.f, piece.data(), piece.data() + piece.size()).x;
          }, wrapped_);
          s = wrapped_.c_str();
          size = font->CalcTextSizeA(px, FLT_MAX, 0.f, s);
        }
      }
      float x = b.min.x;
      if (t->align == TextAlign::Center) x = b.centre().x - size.x * 0.5f;
      if (t->align == TextAlign::Right) x = b.max.x - size.x;
      const float y = t->align_top ? b.min.y : b.centre().y - size.y * 0.5f;
      if (t->band) {
        // Padded to the line's own height, so a short hint gets a short band.
        const float pad = size.y * 0.45f;
        l.AddRectFilled(ImVec2(x - pad, y - pad * 0.35f), ImVec2(x + size.x + pad, y + size.y + pad * 0.35f),
                        IM_COL32(10, 14, 22, 190), size.y * 0.5f + pad * 0.35f);
      }
      const float lift = std::max(1.f, px * 0.05f);
      l.AddText(font, px, ImVec2(x, y + lift), IM_COL32(0, 0, 0, 90), s, nullptr, wrap);
      if (t->outline) {
        // Eight dark copies a hair off each way: white on a white line or a light floor still reads.
        const float o = std::max(1.f, px * 0.06f);
        for (const ImVec2 d : {ImVec2(-o, 0.f), ImVec2(o, 0.f), ImVec2(0.f, -o), ImVec2(0.f, o), ImVec2(-o, -o),
                               ImVec2(o, -o), ImVec2(-o, o), ImVec2(o, o)})
          l.AddText(font, px, ImVec2(x + d.x, y + d.y), IM_COL32(12, 16, 24, 200), s, nullptr, wrap);
      }
      l.AddText(font, px, ImVec2(x, y), rgba(t->color), s, nullptr, wrap);
    }
  }
  const int first_vertex = l.VtxBuffer.Size;
  for (const Object* child : o.children()) draw_object(l, *child, scale, frame);
  if (sunk)
    for (int v = first_vertex; v < l.VtxBuffer.Size; ++v) l.VtxBuffer[v].pos.y += 3.f * scale;
  if (beside) l.PopClipRect();
}

// The window's own lines: the help line of keys and a short notice.
void UiRenderer::draw_overlay(ImDrawList& l, float scale, const UiFrame& frame) {
  const auto banner = [&](const std::string& text, float y, float alpha) {
    const float px = 26.f * scale;
    ImFont* font = font_for(px, false);
    ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, float(frame.width) * 0.9f, text.c_str());
    const ImVec2 at{(float(frame.width) - size.x) * 0.5f, y};
    const float pad = 14.f * scale;
    l.AddRectFilled(ImVec2(at.x - pad, at.y - pad * 0.6f), ImVec2(at.x + size.x + pad, at.y + size.y + pad * 0.6f),
                    IM_COL32(10, 14, 22, int(200 * alpha)), 16.f * scale);
    l.AddText(font, px, at, IM_COL32(255, 255, 255, int(255 * alpha)), text.c_str(), nullptr, float(frame.width) * 0.9f);
  };
  // The help line sits under the top bar, clear of the clock box, the car and the dashboard.
  if (!frame.help_line.empty()) banner(frame.help_line, float(frame.height) * 0.5f - 200.f * scale, 1.f);
  if (!frame.notice.empty()) banner(frame.notice, float(frame.height) * 0.5f + 150.f * scale, 1.f);
}

// The adverts on screen lie over every canvas, in the canvases' frame (ad_drawing.h).
void UiRenderer::draw_adverts_over(ImDrawList& l, const Engine& engine, const UiFrame& frame) {
  const AdScreen* ads = engine.service<AdScreen>();
  if (!ads) return;
  AdDrawing d;
  d.list = &l;
  d.frame = reference_frame(engine, frame.width, frame.height);
  d.room_above = EdgeAnchor::room_above(frame.width, frame.height);
  d.width = frame.width;
  d.height = frame.height;
  d.pointer = frame.pointer;
  d.pointer_held = frame.pointer_held;
  d.time = time_;
  d.font = [this](float px, bool bold) { return font_for(px, bold); };
  draw_adverts(*ads, d);
}

// The UI's colours are written as they are (no sRGB decode), so a picture is uploaded as plain
// RGBA for its bytes to come out as they were made; mipmaps keep a large player's picture smooth
// on a small card.
unsigned int UiRenderer::picture(const std::string& name) {
  const TextureData* data = table_ ? table_->find(name) : nullptr;
  if (!data || data->width <= 0 || data->height <= 0) return 0;
  UiTexture& t = pictures_[name];
  if (t.id && t.version == data->version) return t.id;
  GLint last = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  gl::linear_clamp_bound_texture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBindTexture(GL_TEXTURE_2D, GLuint(last));
  t.version = data->version;
  picture_changed_ = true;  // the same texture name, other pixels: the draw data cannot tell
  return t.id;
}

// ---------------------------------------------------------------------------------------------
void UiRenderer::draw(const Engine& engine, const UiFrame& frame) {
  build(engine, frame);
  paint();
}

namespace {
template <typename T>
void append_bytes(std::vector<unsigned char>& out, const T* data, std::size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}
}  // namespace

bool UiRenderer::build(const Engine& engine, const UiFrame& frame) {
  width_ = frame.width;
  height_ = frame.height;
  signature_.clear();
  if (frame.width <= 0 || frame.height <= 0) return false;
  ImGui::SetCurrentContext(context_);
  time_ += frame.dt;
  const float scale = Canvas::scale_for(frame.width, frame.height);
  if (std::abs(scale - font_scale_) > font_scale_ * 0.08f) build_fonts(scale);

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(frame.width), float(frame.height));
  io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
  io.DeltaTime = frame.dt > 0.f ? frame.dt : 1.f / 60.f;
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  table_ = engine.service<TextureTable>();

  std::vector<const Object*>& canvases = canvases_;
  canvases.clear();
  for (const Object* root : engine.roots())
    if (root->active_in_hierarchy() && root->get<Canvas>()) canvases.push_back(root);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Object* a, const Object* b) {
    return a->get<Canvas>()->sort_order < b->get<Canvas>()->sort_order;
  });
  for (const Object* canvas : canvases) {
    const float s = canvas->get<Canvas>()->scale();
    // Only the reference canvas is drawn, as only it takes taps (hit_test.h).
    const auto area = canvas_area(*canvas, frame.height);
    const bool clipped = area.has_value();
    if (clipped)
      list.PushClipRect(ImVec2(area->min.x, float(frame.height) - area->max.y),
                        ImVec2(area->max.x, float(frame.height) - area->min.y), true);
    for (const Object* child : canvas->children()) draw_object(list, *child, s, frame);
    if (clipped) list.PopClipRect();
  }
  draw_adverts_over(list, engine, frame);
  draw_overlay(list, scale, frame);

  ImGui::Render();
  const ImDrawData& data = *ImGui::GetDrawData();
  const int head[4] = {frame.width, frame.height, int(font_texture_), data.CmdListsCount};
  append_bytes(signature_, head, 4);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    append_bytes(signature_, list.VtxBuffer.Data, std::size_t(list.VtxBuffer.Size));
    append_bytes(signature_, list.IdxBuffer.Data, std::size_t(list.IdxBuffer.Size));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      const float clip[4] = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
      const std::uintptr_t parts[4] = {std::uintptr_t(cmd.TextureId), cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
      append_bytes(signature_, clip, 4);
      append_bytes(signature_, parts, 4);
    }
  }
  const bool changed = picture_changed_ || signature_ != painted_signature_;
  picture_changed_ = false;
  return changed;
}

void UiRenderer::paint() {
  if (width_ <= 0 || height_ <= 0) return;
  ImGui::SetCurrentContext(context_);
  std::swap(painted_signature_, signature_);
  painter_.draw(*ImGui::GetDrawData(), width_, height_, font_texture_, ImGui::GetIO().Fonts->TexUvWhitePixel);
}

}  // namespace bl

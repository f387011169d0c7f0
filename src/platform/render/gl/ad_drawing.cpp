/*
 * Draws the adverts into an ImGui draw list, frame by frame, from the state AdScreen holds;
 * nothing is kept here between calls. draw_adverts is the way in: it lays down the banner first,
 * then the full-screen advert over it. Layout is written in reference units, and a Place turns it
 * into pixels with y running down, after which the helpers work in pixels alone. Both kinds of
 * advert go through picture, which picks a scene by the advert's kind string and clips it to its
 * box. Movement comes from two inputs: the share of the video played, and the clock in AdDrawing.
 */
#include "platform/render/gl/ad_drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "platform/ads/ad_screen.h"
#include "platform/render/gl/draw_shapes.h"
#include "platform/ui/text_wrap.h"

namespace bl {

namespace {

const ImU32 kAccent = IM_COL32(245, 194, 23, 255);
const ImU32 kInk = IM_COL32(20, 24, 34, 255);

// Where the card's parts lie, in reference units (1280 x 720, y down).
constexpr AdRect kCard{150.f, 120.f, 980.f, 500.f};
// The picture spans x 180 to 600 and the text column 640 to 1100, inside a card that runs from 150
// to 1130. The 30 units between picture and card edge also hold the 20-unit frame that rounds the
// picture's corners, so keep the margin at least that wide.
constexpr AdRect kPictureArea{180.f, 150.f, 420.f, 440.f};
constexpr float kTextX = 640.f, kTextWidth = 460.f;

// A rectangle in pixels with y down, so min is the top left corner. The width and height are plain
// differences, and corners given the wrong way round would make them negative.
struct Box {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  // A point at fractions of the box.
  ImVec2 at(float fx, float fy) const { return {min.x + w() * fx, min.y + h() * fy}; }
};

ImU32 colour(float r, float g, float b, float a = 1.f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f), a));
}
// The picture's colour, lightened (k > 0) or darkened (k < 0).
ImU32 tint(const AdPicture& p, float k, float a = 1.f) {
  // Lightening moves a channel part of the way to 1, darkening scales it towards 0, and k = 0
  // leaves it alone. A channel of 0.4 becomes 0.4 + 0.6 * 0.45 = 0.67 at k = 0.45, and 0.4 * 0.7 =
  // 0.28 at k = -0.3.
  const auto f = [k](float v) { return k >= 0.f ? v + (1.f - v) * k : v * (1.f + k); };
  return colour(f(p.r), f(p.g), f(p.b), a);
}

// Reference units to ImGui's pixels (origin top left).
struct Place {
  // Held by reference, so a Place must not outlive the AdDrawing it was made from. Here each one
  // is a local of the function that received the drawing.
  const AdDrawing& d;
  // to_pixels gives y measured from the bottom of the window, so it is taken from the height to
  // suit ImGui, where y runs down.
  ImVec2 at(float x, float y) const {
    const glm::vec2 p = d.frame.to_pixels({x, y});
    return {p.x, float(d.height) - p.y};
  }
  Box box(const AdRect& r) const { return {at(r.x, r.y), at(r.x + r.w, r.y + r.h)}; }
  float len(float units) const { return units * d.frame.scale; }
};

// ---------------------------------------------------------------------------------------------
// Text: a line shrunk to fit a width, or a block wrapped to it; both return their height.
float fitted_line(const AdDrawing& d, ImVec2 at, float px, float min_px, bool bold, ImU32 col, const std::string& text,
                  float width) {
  // Without a font callback, or when it gives no font, nothing is drawn and the height is 0, so a
  // caller stacking text simply leaves no room for the line.
  ImFont* font = d.font ? d.font(px, bold) : nullptr;
  if (!font || text.empty()) return 0.f;
  const float w = font->CalcTextSizeA(px, FLT_MAX, 0.f, text.c_str()).x;
  // Text width grows in step with the size, so one division finds the size that fits: 575 pixels
  // wide at size 24 in a width of 460 gives 24 * 460 / 575 = 19.2. The floor wins over the fit, so
  // a very long line can still run past the width; the banner clips its text for that reason.
  if (w > width && w > 0.f) px = std::max(min_px, px * width / w);
  d.list->AddText(font, px, at, col, text.c_str());
  return px;
}

float wrapped_block(const AdDrawing& d, ImVec2 at, float px, bool bold, ImU32 col, const std::string& text, float width) {
  ImFont* font = d.font ? d.font(px, bold) : nullptr;
  if (!font || text.empty()) return 0.f;
  // Broken at spaces only, so "1,000 coins" never reads "1," over "000 coins".
  std::string lines;
  // Pieces are views into the text with no terminating zero of their own, so the end pointer has
  // to be passed along. The measuring uses the same font and size as the drawing below, or the
  // breaks would not match what is seen.
  wrap_at_spaces(text, width, [&](std::string_view piece) {
    return font->CalcTextSizeA(px, FLT_MAX, 0.f, piece.data(), piece.data() + piece.size()).x;
  }, lines);
  const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.f, lines.c_str());
  d.list->AddText(font, px, at, col, lines.c_str());
  // The height of all the wrapped lines in pixels, not reference units; a caller laying out in
  // reference units must divide by the scale.
  return size.y;
}

// ---------------------------------------------------------------------------------------------
// Pictures. `motion` runs 0..1 while a video plays (1 when still): the car drives into place.

// A car seen from the side, facing right, its wheels on the line `ground_y`.
void side_car(ImDrawList& l, float centre_x, float ground_y, float length, ImU32 body, ImU32 body_dark, ImU32 light) {
  const float k = length / 100.f;
  // The car is drawn on a grid 100 units long, with y counted up from the ground. Since y is
  // flipped here, the rectangles below name their higher y first, which keeps the first corner at
  // the top left as ImGui expects.
  const auto p = [&](float x, float y) { return ImVec2(centre_x + (x - 50.f) * k, ground_y - y * k); };
  l.AddRectFilled(p(6.f, 1.f), p(94.f, -2.f), IM_COL32(0, 0, 0, 60), 1.5f * k);
  l.AddQuadFilled(p(24.f, 27.f), p(76.f, 27.f), p(65.f, 45.f), p(36.f, 45.f), body_dark);
  l.AddQuadFilled(p(29.f, 29.f), p(71.f, 29.f), p(62.f, 42.f), p(39.f, 42.f), IM_COL32(150, 200, 230, 255));
  l.AddLine(p(50.f, 29.f), p(50.f, 42.f), body_dark, 2.5f * k);
  l.AddRectFilled(p(2.f, 30.f), p(98.f, 8.f), body, 7.f * k);
  l.AddLine(p(9.f, 24.f), p(91.f, 24.f), light, 1.4f * k);
  l.AddRectFilled(p(93.f, 24.f), p(98.f, 19.f), IM_COL32(255, 246, 205, 255), 1.5f * k);
  l.AddRectFilled(p(2.f, 25.f), p(6.f, 19.f), IM_COL32(220, 40, 40, 255), 1.5f * k);
  for (float x : {22.f, 78.f}) {
    l.AddCircleFilled(p(x, 9.f), 10.f * k, IM_COL32(26, 26, 30, 255), 28);
    l.AddCircleFilled(p(x, 9.f), 5.6f * k, IM_COL32(196, 200, 208, 255), 20);
    l.AddCircleFilled(p(x, 9.f), 1.8f * k, IM_COL32(60, 62, 70, 255), 12);
  }
}

void car_picture(ImDrawList& l, const Box& b, const AdPicture& pic, float motion) {
  const float ground = b.min.y + b.h() * 0.72f;
  l.AddRectFilledMultiColor(b.min, ImVec2(b.max.x, ground), IM_COL32(92, 150, 214, 255), IM_COL32(92, 150, 214, 255),
                            IM_COL32(214, 228, 240, 255), IM_COL32(214, 228, 240, 255));
  l.AddCircleFilled(b.at(0.8f, 0.2f), b.w() * 0.07f, IM_COL32(255, 236, 176, 255), 32);
  l.AddRectFilled(ImVec2(b.min.x, ground), b.max, IM_COL32(58, 60, 66, 255));
  for (float x = 0.04f; x < 1.f; x += 0.24f)
    l.AddRectFilled(b.at(x, 0.86f), b.at(x + 0.12f, 0.875f), IM_COL32(235, 235, 235, 255));
  // At motion 0 the centre lies at -0.1 of the width, so the car, 0.8 wide, shows only its front
  // up to 0.3. At motion 1 it stands in the middle at 0.5. It moves to the right, the way it
  // faces.
  const float centre = b.min.x + b.w() * (0.5f - 0.6f * (1.f - motion));
  side_car(l, centre, ground + b.h() * 0.04f, b.w() * 0.8f, tint(pic, 0.f), tint(pic, -0.3f), tint(pic, 0.45f));
}

void neon_picture(ImDrawList& l, const Box& b, const AdPicture& pic, double time) {
  const float ground = b.min.y + b.h() * 0.72f;
  l.AddRectFilledMultiColor(b.min, ImVec2(b.max.x, ground), IM_COL32(10, 12, 30, 255), IM_COL32(10, 12, 30, 255),
                            IM_COL32(40, 30, 72, 255), IM_COL32(40, 30, 72, 255));
  l.AddRectFilled(ImVec2(b.min.x, ground), b.max, IM_COL32(22, 22, 28, 255));
  // The glow on the ground, brightest under the car; it breathes a little.
  const float pulse = 0.85f + 0.15f * float(std::sin(time * 3.0));
  const ImVec2 c{b.min.x + b.w() * 0.5f, ground + b.h() * 0.05f};
  // Six translucent layers of one colour, each smaller than the last. Near the centre all six
  // overlap and add up to about 65% cover at full pulse (1 - 0.84^6), while the rim has a single
  // layer at 16%.
  for (int k = 6; k >= 1; --k) {
    const float spread = float(k) / 6.f;
    l.AddRectFilled(ImVec2(c.x - b.w() * (0.3f + 0.16f * spread), c.y - b.h() * 0.03f * spread),
                    ImVec2(c.x + b.w() * (0.3f + 0.16f * spread), c.y + b.h() * 0.06f * spread),
                    tint(pic, 0.1f, 0.16f * pulse), b.h() * 0.05f * spread + 1.f);
  }
  side_car(l, c.x, c.y, b.w() * 0.8f, IM_COL32(44, 46, 56, 255), IM_COL32(30, 31, 38, 255), tint(pic, 0.3f, 0.9f));
}

void bay_picture(ImDrawList& l, const Box& b, const AdPicture& pic, float motion) {
  l.AddRectFilled(b.min, b.max, IM_COL32(56, 59, 66, 255));
  const float line = std::max(1.f, b.w() * 0.012f);
  const float top = 0.3f, bottom = 0.8f;
  for (float x : {0.08f, 0.36f, 0.64f, 0.92f})
    l.AddLine(b.at(x, top), b.at(x, bottom), IM_COL32(236, 236, 236, 255), line);
  // The bay to park in, in the marker's colour, and a kerb behind the row.
  l.AddRect(b.at(0.37f, top), b.at(0.63f, bottom), tint(pic, 0.f), 0.f, 0, line * 1.8f);
  l.AddRectFilled(b.at(0.f, top - 0.06f), b.at(1.f, top - 0.02f), IM_COL32(170, 170, 164, 255));
  // Parked neighbours, and our car coming in from the lane below.
  const auto car_at = [&](float cx, float cy, ImU32 body) {
    const ImVec2 a = b.at(cx - 0.09f, cy - 0.17f), z = b.at(cx + 0.09f, cy + 0.17f);
    l.AddRectFilled(ImVec2(a.x + line, a.y + line), ImVec2(z.x + line, z.y + line), IM_COL32(0, 0, 0, 70), b.w() * 0.04f);
    l.AddRectFilled(a, z, body, b.w() * 0.04f);
    l.AddRectFilled(b.at(cx - 0.07f, cy - 0.1f), b.at(cx + 0.07f, cy - 0.03f), IM_COL32(140, 190, 220, 255), b.w() * 0.015f);
    l.AddRectFilled(b.at(cx - 0.065f, cy - 0.02f), b.at(cx + 0.065f, cy + 0.09f), IM_COL32(255, 255, 255, 40), b.w() * 0.015f);
  };
  car_at(0.22f, 0.56f, IM_COL32(90, 98, 112, 255));
  car_at(0.78f, 0.55f, IM_COL32(235, 235, 240, 255));
  // Starts at 0.9 of the height, with its tail beyond the box and cut off by the clip, and ends at
  // 0.56, level with its neighbours.
  car_at(0.5f, 0.56f + 0.34f * (1.f - motion), IM_COL32(206, 58, 48, 255));
}

void stars_picture(ImDrawList& l, const Box& b, double time) {
  l.AddRectFilledMultiColor(b.min, b.max, IM_COL32(24, 34, 70, 255), IM_COL32(24, 34, 70, 255), IM_COL32(10, 14, 30, 255),
                            IM_COL32(10, 14, 30, 255));
  const float r = b.w() * 0.12f;
  // Only the middle star is moved by this, up and down by 1% of the box height.
  const float bob = float(std::sin(time * 2.0)) * b.h() * 0.01f;
  draw_star(l, b.at(0.22f, 0.42f), r, kAccent);
  draw_star(l, ImVec2(b.at(0.5f, 0.33f).x, b.at(0.5f, 0.33f).y + bob), r * 1.3f, kAccent);
  draw_star(l, b.at(0.78f, 0.42f), r, kAccent);
  const ImVec2 coin = b.at(0.5f, 0.72f);
  const float cr = b.w() * 0.13f;
  l.AddCircleFilled(coin, cr, IM_COL32(190, 140, 10, 255), 40);
  l.AddCircleFilled(ImVec2(coin.x, coin.y - cr * 0.06f), cr * 0.92f, kAccent, 40);
  l.AddCircle(coin, cr * 0.66f, IM_COL32(190, 140, 10, 255), 40, std::max(1.f, cr * 0.1f));
  draw_star(l, coin, cr * 0.4f, IM_COL32(190, 140, 10, 255));
}

// No picture: the game's parking sign.
void sign_picture(ImDrawList& l, const Box& b, const AdDrawing& d) {
  l.AddRectFilledMultiColor(b.min, b.max, IM_COL32(28, 40, 70, 255), IM_COL32(28, 40, 70, 255), IM_COL32(12, 16, 30, 255),
                            IM_COL32(12, 16, 30, 255));
  const float s = std::min(b.w(), b.h()) * 0.56f;
  const ImVec2 c = b.at(0.5f, 0.5f);
  l.AddRectFilled(ImVec2(c.x - s * 0.5f, c.y - s * 0.5f), ImVec2(c.x + s * 0.5f, c.y + s * 0.5f), IM_COL32(255, 255, 255, 255), s * 0.16f);
  l.AddRectFilled(ImVec2(c.x - s * 0.44f, c.y - s * 0.44f), ImVec2(c.x + s * 0.44f, c.y + s * 0.44f), IM_COL32(28, 92, 200, 255), s * 0.12f);
  // Without a font the blue square is still drawn, just with no letter on it.
  if (ImFont* font = d.font ? d.font(s * 0.8f, true) : nullptr) {
    const ImVec2 size = font->CalcTextSizeA(s * 0.8f, FLT_MAX, 0.f, "P");
    l.AddText(font, s * 0.8f, ImVec2(c.x - size.x * 0.5f, c.y - size.y * 0.5f), IM_COL32(255, 255, 255, 255), "P");
  }
}

void picture(const AdDrawing& d, const Box& b, const AdPicture& pic, float motion, float rounding) {
  ImDrawList& l = *d.list;
  // Scenes draw past their box on purpose, such as a car still driving in. Intersecting with the
  // clip already in force keeps a picture inside any outer clip as well.
  l.PushClipRect(b.min, b.max, true);
  if (pic.kind == "car") car_picture(l, b, pic, motion);
  else if (pic.kind == "neon") neon_picture(l, b, pic, d.time);
  else if (pic.kind == "bay") bay_picture(l, b, pic, motion);
  else if (pic.kind == "stars") stars_picture(l, b, d.time);
  else sign_picture(l, b, d);
  l.PopClipRect();
  if (rounding <= 0.f) return;
  // Rounded corners: the card's colour laid over the picture's square ones.
  l.AddRect(ImVec2(b.min.x - rounding * 0.5f, b.min.y - rounding * 0.5f), ImVec2(b.max.x + rounding * 0.5f, b.max.y + rounding * 0.5f),
            IM_COL32(26, 32, 48, 255), rounding * 1.5f, 0, rounding);
}

// ---------------------------------------------------------------------------------------------
// The banner.
void draw_banner(const AdScreen& ads, const AdDrawing& d) {
  const BannerView& view = ads.banner();
  const Place place{d};
  const AdRect r = ads.banner_rect(d.room_above);
  const Box b = place.box(r);
  ImDrawList& l = *d.list;
  const float u = d.frame.scale;
  l.AddRectFilled(ImVec2(b.min.x, b.min.y + 2.f * u), ImVec2(b.max.x, b.max.y + 3.f * u), IM_COL32(0, 0, 0, 80), 8.f * u);
  l.AddRectFilled(b.min, b.max, IM_COL32(250, 250, 252, 255), 8.f * u);
  const float pad = 4.f * u;
  // The icon is a square as tall as the banner less its padding, and the text takes the width that
  // remains.
  const float side = b.h() - 2.f * pad;
  const Box icon{{b.min.x + pad, b.min.y + pad}, {b.min.x + pad + side, b.min.y + pad + side}};
  l.PushClipRect(icon.min, icon.max, true);
  // Motion 1 shows the scene in its final position, as a banner has no video. Scenes driven by the
  // clock still move.
  picture(d, icon, view.picture, 1.f, 0.f);
  l.PopClipRect();
  // "Ad" over the picture's corner, as every banner carries.
  const Box tag{icon.min, {icon.min.x + 20.f * u, icon.min.y + 13.f * u}};
  l.AddRectFilled(tag.min, tag.max, kAccent, 3.f * u);
  fitted_line(d, ImVec2(tag.min.x + 3.f * u, tag.min.y), 11.f * u, 11.f * u, true, kInk, "Ad", tag.w());
  const float x = icon.max.x + 8.f * u, width = b.max.x - x - 8.f * u;
  // The clip ends 4 units beyond the width the lines are fitted to, so text that fits is untouched
  // and text stopped at its smallest size is cut before the banner's edge.
  l.PushClipRect(ImVec2(x, b.min.y), ImVec2(b.max.x - 4.f * u, b.max.y), true);
  const std::string& title = view.title.empty() ? view.text : view.title;
  fitted_line(d, ImVec2(x, b.min.y + 6.f * u), 17.f * u, 11.f * u, true, kInk, title, width);
  fitted_line(d, ImVec2(x, b.min.y + 27.f * u), 14.f * u, 10.f * u, false, IM_COL32(70, 76, 92, 255), view.body, width);
  l.PopClipRect();
}

// ---------------------------------------------------------------------------------------------
// The full-screen advert in front.
void draw_close_button(const AdDrawing& d, bool video_ended) {
  const Place place{d};
  const AdRect r = AdScreen::close_button_rect(d.room_above);
  const ImVec2 c = place.at(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  const float radius = place.len(34.f);
  bool pressed = false;
  // A negative x counts as no pointer, so the button is not shown pressed then.
  if (d.pointer_held && d.pointer.x >= 0.f) {
    const glm::vec2 ref = d.frame.to_reference(d.pointer);
    // The press is judged by AdScreen's own test with the same room_above as the drawn position,
    // so the look follows the area that test accepts and not the drawn circle.
    pressed = AdScreen::on_close_button(ref.x, ref.y, d.room_above);
  }
  ImDrawList& l = *d.list;
  l.AddCircleFilled(ImVec2(c.x, c.y + place.len(3.f)), radius, IM_COL32(0, 0, 0, 90), 40);
  // Pressed wins over ended, so the button still answers a touch once the accent colour has marked
  // the video as over.
  const ImU32 face = pressed ? IM_COL32(190, 192, 200, 255) : video_ended ? kAccent : IM_COL32(245, 246, 250, 255);
  l.AddCircleFilled(c, radius, face, 40);
  const float arm = radius * 0.42f, thick = std::max(2.f, place.len(6.f));
  l.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), kInk, thick);
  l.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), kInk, thick);
}

void draw_full_screen(const FullScreenAdvert& a, const AdDrawing& d) {
  const Place place{d};
  ImDrawList& l = *d.list;
  const float u = d.frame.scale;
  // Opaque over the whole window, whatever its shape: the game waits behind it.
  l.AddRectFilledMultiColor(ImVec2(0.f, 0.f), ImVec2(float(d.width), float(d.height)), IM_COL32(18, 26, 44, 255),
                            IM_COL32(18, 26, 44, 255), IM_COL32(6, 8, 16, 255), IM_COL32(6, 8, 16, 255));
  // Reference y runs down, so taking away room_above lifts the tag into the space above the
  // 720-unit area: with 40 units there, it sits at y = -16.
  const Box tag = place.box({24.f, 24.f - d.room_above, 64.f, 38.f});
  l.AddRectFilled(tag.min, tag.max, IM_COL32(255, 255, 255, 46), 8.f * u);
  fitted_line(d, ImVec2(tag.min.x + 13.f * u, tag.min.y + 5.f * u), 24.f * u, 24.f * u, true, IM_COL32(255, 255, 255, 230),
              "Ad", tag.w());

  const Box card = place.box(kCard);
  l.AddRectFilled(ImVec2(card.min.x, card.min.y + 8.f * u), ImVec2(card.max.x, card.max.y + 10.f * u), IM_COL32(0, 0, 0, 110), 28.f * u);
  l.AddRectFilled(card.min, card.max, IM_COL32(26, 32, 48, 255), 28.f * u);
  l.AddRect(card.min, card.max, IM_COL32(255, 255, 255, 34), 28.f * u, 0, std::max(1.f, 1.5f * u));
  const bool video = a.format == AdFormat::RewardedVideo;
  // The share of the video already played: 7.5 s left of 30 gives 0.75. A still advert, or a video
  // with no length, counts as complete, which also avoids dividing by zero.
  const float progress = video && a.video_seconds > 0.f ? std::clamp(1.f - a.seconds_left / a.video_seconds, 0.f, 1.f) : 1.f;
  picture(d, place.box(kPictureArea), a.picture, video ? progress : 1.f, 20.f * u);

  // The text column: the game's name, the title, the line of text.
  const float x0 = kTextX;
  float y = 170.f;
  // The two escaped bytes are a middle dot in UTF-8. A hex escape runs on for as long as hex
  // digits follow, so the space after it must stay if the wording changes.
  fitted_line(d, place.at(x0, y), 24.f * u, 18.f * u, true, kAccent, video ? "BAYLINE  \xC2\xB7  VIDEO" : "BAYLINE", kTextWidth * u);
  y += 44.f;
  // The block's height comes back in pixels, so it is divided by the scale before joining y. A
  // title on one line takes 48 units and puts the body at 214 + 48 + 18 = 280; on two lines, at
  // 328.
  y += wrapped_block(d, place.at(x0, y), 48.f * u, true, IM_COL32(255, 255, 255, 255), a.title, kTextWidth * u) / u + 18.f;
  wrapped_block(d, place.at(x0, y), 30.f * u, false, IM_COL32(210, 216, 228, 255), a.body, kTextWidth * u);

  if (video) {
    // The countdown: a bar that fills as the video plays, and the seconds left.
    const Box bar = place.box({x0, 560.f, kTextWidth, 14.f});
    l.AddRectFilled(bar.min, bar.max, IM_COL32(255, 255, 255, 40), bar.h() * 0.5f);
    // Skipped at zero, where the fill would have no width.
    if (progress > 0.f)
      l.AddRectFilled(bar.min, ImVec2(bar.min.x + bar.w() * progress, bar.max.y), kAccent, bar.h() * 0.5f);
    char line[64];
    if (a.finished) std::snprintf(line, sizeof line, "Video ended");
    else std::snprintf(line, sizeof line, "Video ends in %.0f s", double(std::ceil(std::max(0.f, a.seconds_left))));
    fitted_line(d, place.at(x0, 512.f), 30.f * u, 24.f * u, true, IM_COL32(255, 255, 255, 235), line, kTextWidth * u);
  } else {
    fitted_line(d, place.at(x0, 552.f), 24.f * u, 18.f * u, false, IM_COL32(150, 158, 176, 255),
                "Close the advert to play on", kTextWidth * u);
  }
  // Drawn last so that nothing of the advert covers it.
  draw_close_button(d, video && a.finished);
}

}  // namespace

void draw_adverts(const AdScreen& ads, const AdDrawing& d) {
  // The helpers use the list without checking it, so this is the one place that keeps a null list
  // out. An empty window is turned away here too.
  if (!d.list || d.width <= 0 || d.height <= 0 || !ads.on_screen()) return;
  if (ads.banner().visible) draw_banner(ads, d);
  // The full-screen advert is opaque, so it must follow the banner in the list to hide it. A null
  // top means there is none to draw.
  if (const FullScreenAdvert* a = ads.top(); a && ads.covers_game()) draw_full_screen(*a, d);
}

}  // namespace bl

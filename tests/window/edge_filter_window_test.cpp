// The edge filter reads the texels round a pixel plainly and blends the nearer pair of its taps
// from them, where the filter it stands for read nine bilinear taps. Run here on a real frame
// (a level with its HUD, so car, bay lines and text) next to that nine-tap filter, kept below as
// the picture to match: a tap taken from the wrong side, an edge of the frame read past its end
// or a flipped axis shows as edge pixels far from the reference's.
#include "window/window_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/scene_shaders.h"

namespace bl::test {
namespace {

// The nine-tap filter: the middle, four bilinear taps between it and its diagonal neighbours for
// the lumas, four along the edge for the blend, the near pair of them held within a texel of the
// middle as the plain reads hold it (on a shallow edge a third of a texel nearer than before).
const char* const kNineTapFilter = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_frame;
uniform vec2 u_texel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 middle = texture(u_frame, v_uv).rgb;
  float nw = luma(texture(u_frame, v_uv + vec2(-0.5, -0.5) * u_texel).rgb);
  float ne = luma(texture(u_frame, v_uv + vec2(0.5, -0.5) * u_texel).rgb);
  float sw = luma(texture(u_frame, v_uv + vec2(-0.5, 0.5) * u_texel).rgb);
  float se = luma(texture(u_frame, v_uv + vec2(0.5, 0.5) * u_texel).rgb);
  float m = luma(middle);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0));
  vec2 near = clamp(dir / 6.0, vec2(-1.0), vec2(1.0)) * u_texel;
  dir *= u_texel;
  vec3 a = 0.5 * (texture(u_frame, v_uv - near).rgb + texture(u_frame, v_uv + near).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_frame, v_uv - dir * 0.5).rgb + texture(u_frame, v_uv + dir * 0.5).rgb);
  float lb = luma(b);
  vec3 smooth_color = (lb < lo || lb > hi) ? a : b;
  o_color = vec4(hi - lo < max(0.04, hi * 0.1) ? middle : smooth_color, 1.0);
}
)";

// `rgba` (bottom row first) through the program `fragment`, as the renderer runs its filter:
// into a texture of the same size. The pixels read back, bottom row first.
std::vector<std::uint8_t> filtered(const std::vector<std::uint8_t>& rgba, int width, int height, const char* fragment,
                                   bool bgra) {
  std::string error;
  const GLuint program = gl::make_program(gl::kPostVertex, fragment, error);
  EXPECT_NE(program, 0u) << error;
  GLuint textures[2], framebuffer = 0, vao = 0;
  glGenTextures(2, textures);
  for (const GLuint t : textures) {
    glBindTexture(GL_TEXTURE_2D, t);
    gl::color_texture_image(width, height, bgra);
    gl::linear_clamp_bound_texture();
  }
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (bgra && gl::is_gles()) {
    // GL ES takes a blue-first texture's pixels only in its own order.
    std::vector<std::uint8_t> swapped(rgba);
    for (std::size_t k = 0; k + 3 < swapped.size(); k += 4) std::swap(swapped[k], swapped[k + 2]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, swapped.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_frame"), 0);
  glUniform2f(glGetUniformLocation(program, "u_texel"), 1.f / float(width), 1.f / float(height));
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<std::uint8_t> out(rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(2, textures);
  glDeleteProgram(program);
  return out;
}

int step(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t pixel) {
  int most = 0;
  for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[pixel * 4 + c]) - int(b[pixel * 4 + c])));
  return most;
}

TEST(EdgeFilter, GivesTheNineTapFiltersPictureWithinRounding) {
  for (const bool gles : {false, true}) {
    WindowGame game(640, 360, false, gles);
    ASSERT_TRUE(game.opened()) << game.error();
    ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n"
                          "call CanvasManager.SetMode\ncall CanvasManager.SetLevel 0\nseconds 2.3\n"),
              "");
    game.attach();
    // The frame unfiltered, at the window's size: the scene's own pixels (and the HUD's).
    game.window().scene_renderer().set_scale(1.f);
    game.window().scene_renderer().set_edge_filter(false);
    game.grab();
    const int w = game.width(), h = game.height();
    std::vector<std::uint8_t> frame;
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const Pixel p = game.pixel(x, y);
        frame.insert(frame.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b), 255});
      }
    for (const bool bgra : {false, true}) {
      const auto reference = filtered(frame, w, h, kNineTapFilter, bgra);
      const auto ours = filtered(frame, w, h, gl::kFxaaFragment, bgra);
      const std::size_t pixels = std::size_t(w) * std::size_t(h);
      int smoothed = 0, apart = 0, far_apart = 0, apart_on_border = 0;
      for (std::size_t k = 0; k < pixels; ++k) {
        smoothed += step(reference, frame, k) > 8 ? 1 : 0;
        apart += step(reference, ours, k) > 8 ? 1 : 0;
        far_apart += step(reference, ours, k) > 48 ? 1 : 0;
        const int x = int(k % std::size_t(w)), y = int(k / std::size_t(w));
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) apart_on_border += step(reference, ours, k) > 8 ? 1 : 0;
      }
      SCOPED_TRACE(std::string(gles ? "GL ES" : "desktop GL") + (bgra ? ", blue first" : ", RGBA"));
      EXPECT_GT(smoothed, 1000) << "the frame has edges to smooth";
      // Rounding (the bilinear taps' fixed-point weights) moves a few edge pixels a little; a
      // tap from the wrong texel moves hundreds.
      EXPECT_LT(apart, smoothed / 50) << smoothed << " pixels smoothed";
      EXPECT_LT(far_apart, smoothed / 400) << smoothed << " pixels smoothed";
      // The frame's edges repeat outwards, as the bilinear taps clamp there.
      EXPECT_LE(apart_on_border, 2);
      // Flat areas keep their pixels: far more pixels match the frame exactly than are smoothed.
      int kept = 0;
      for (std::size_t k = 0; k < pixels; ++k) kept += step(ours, frame, k) == 0 ? 1 : 0;
      EXPECT_GT(kept, int(pixels) * 3 / 4);
    }
  }
}

}  // namespace
}  // namespace bl::test

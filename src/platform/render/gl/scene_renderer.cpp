#include "platform/render/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/render_quality.h"
#include "platform/render/gl/scene_shaders.h"
#include "platform/render/grain_tile.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/texture_table.h"
#include "platform/ui/canvas.h"

namespace bl {

namespace {

using namespace gl;
constexpr float kShadowReach = 22.f;  // half the side of the square the shadow map covers, metres
constexpr float kShadowStepTexels = 32.f;  // the square moves in steps of this many texels (1.4 m)
const glm::vec3 kSunDir = glm::normalize(glm::vec3(-0.42f, 0.78f, -0.46f));
const glm::vec3 kSunColor{2.6f, 2.35f, 2.0f};
const glm::vec3 kSkyColor{0.36f, 0.46f, 0.62f};
const glm::vec3 kGroundColor{0.2f, 0.18f, 0.16f};
const glm::vec3 kFogColor{0.62f, 0.7f, 0.8f};
constexpr float kFogDensity = 0.0085f;

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// sRGB colour components to linear light, as the lit shader wants them.
float to_linear(float c) { return std::pow(std::max(c, 0.f), 2.2f); }
glm::vec3 to_linear(const glm::vec3& c) { return {to_linear(c.r), to_linear(c.g), to_linear(c.b)}; }

// The six planes of a view-projection's clip volume, to leave out what lies wholly outside.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    const glm::vec4 rows[4] = {t[0], t[1], t[2], t[3]};
    for (int i = 0; i < 3; ++i) {
      planes_[2 * i] = rows[3] + rows[i];
      planes_[2 * i + 1] = rows[3] - rows[i];
    }
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
  }
  bool sees(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
  }

 private:
  glm::vec4 planes_[6];
};

// Faces are wound counter-clockwise seen from outside in a right-handed frame. A mirroring
// matrix (the game's cameras flip z: its world is left-handed; a model scaled by a negative
// factor) turns that round, and its front faces are the clockwise ones.
void front_face(bool mirrored) { glFrontFace(mirrored ? GL_CW : GL_CCW); }
bool mirrors(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.f; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up.

// A depth texture the lit shader compares against, in a framebuffer of its own. Sixteen bits:
// the sun's depth range is 140 m, so a step is 2 mm against a bias of centimetres.
bool SceneRenderer::make_shadow_target(GLuint& texture, GLuint& framebuffer) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, quality_.shadow_size, quality_.shadow_size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  gl::linear_clamp_bound_texture();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

bool SceneRenderer::init(std::string& error) {
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  quality_ = RenderQuality::choose(renderer ? renderer : "", int(max_samples));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Which context this is comes first: a phone has GL ES only, and a desktop run may be asked to
  // draw through it (--gles) to show that nothing here needs more.
  log_info("renderer: %s context (%s) on %s; %s GL, %s, scene at %.0f%% of the window, %d shadow tap%s",
           gl::is_gles() ? "GL ES" : "desktop OpenGL", version ? version : "?", renderer ? renderer : "?",
           quality_.software ? "software" : "hardware",
           quality_.samples ? (std::to_string(quality_.samples) + "x MSAA").c_str() : "edge filter",
           double(quality_.scale) * 100.0, quality_.shadow_taps, quality_.shadow_taps == 1 ? "" : "s");

  // The glossy paint's program, which the main menu draws with first, shows that the lit shader
  // builds. The one with every feature stands in where another does not build, so it is built
  // only then: a program costs a software GL a megabyte or more for as long as the context lives.
  if (!build_lit(kGloss, error)) return false;
  depth_ = gl::make_program(kDepthVertex, kDepthFragment, error);
  if (!depth_) return false;
  sky_ = gl::make_program(kSkyVertex, kSkyFragment, error);
  if (!sky_) return false;
  fxaa_ = gl::make_program(kPostVertex, kFxaaFragment, error);
  if (!fxaa_) return false;
  copy_ = gl::make_program(kPostVertex, kCopyFragment, error);
  if (!copy_) return false;
  glGenVertexArrays(1, &empty_vao_);

  if (!make_shadow_target(shadow_tex_, shadow_fbo_) || !make_shadow_target(kept_tex_, kept_fbo_)) {
    error = "the shadow map's framebuffer is not complete";
    return false;
  }

  // The grain, read a texel a pixel: no filtering and no mipmaps, as the hashed cells it stands in
  // for had none.
  const std::vector<std::uint8_t> grain = GrainTile::make();
  glGenTextures(1, &grain_tex_);
  glBindTexture(GL_TEXTURE_2D, grain_tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GrainTile::kCells, GrainTile::kCells, 0, GL_RED, GL_UNSIGNED_BYTE, grain.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_tex_);
  glBindTexture(GL_TEXTURE_2D, white_tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

SceneRenderer::~SceneRenderer() {
  release_rebuildable();
  glDeleteTextures(1, &white_tex_);
  glDeleteTextures(1, &grain_tex_);
  glDeleteFramebuffers(1, &warm_fbo_);
  glDeleteRenderbuffers(1, &warm_color_);
  glDeleteRenderbuffers(1, &warm_depth_);
  glDeleteTextures(1, &warm_tex_);
  glDeleteTextures(1, &warm_target_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &shadow_tex_);
  glDeleteFramebuffers(1, &kept_fbo_);
  glDeleteTextures(1, &kept_tex_);
  glDeleteVertexArrays(1, &empty_vao_);
  for (const LitProgram& p : lit_) glDeleteProgram(p.id);
  glDeleteProgram(depth_);
  glDeleteProgram(sky_);
  glDeleteProgram(fxaa_);
  glDeleteProgram(copy_);
}

void SceneRenderer::release_rebuildable() {
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
  glDeleteFramebuffers(1, &msaa_fbo_);
  glDeleteRenderbuffers(1, &msaa_color_);
  glDeleteRenderbuffers(1, &msaa_depth_);
  glDeleteFramebuffers(2, frame_fbo_);
  glDeleteTextures(2, frame_color_);
  glDeleteRenderbuffers(1, &frame_depth_);
  msaa_fbo_ = msaa_color_ = msaa_depth_ = frame_depth_ = 0;
  frame_fbo_[0] = frame_fbo_[1] = frame_color_[0] = frame_color_[1] = 0;
  target_w_ = target_h_ = 0;  // ensure_targets makes them again
  // The kept map is drawn anew; it also named its casters by their meshes, which are gone.
  shadow_cache_.forget();
  // And so is the scene: its kept frame has gone with the targets.
  kept_frame_ = 0;
  rendered_signature_.clear();
  items_.clear();
  casters_.clear();
}

namespace {
bool complete(const char* what, int width, int height) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  log_warn("renderer: the %dx%d %s framebuffer is not complete", width, height, what);
  return false;
}
}  // namespace

// The scene's own targets at its internal size: a multisampled colour and depth buffer, or
// (without multisampling) a colour texture the edge filter reads with a depth buffer; and the
// single-sampled colour texture that is scaled onto the window when the scene is smaller.
void SceneRenderer::ensure_targets(int width, int height, bool scaled) {
  if (width == target_w_ && height == target_h_ && scaled == target_scaled_ && frame_fbo_[0]) return;
  target_w_ = width;
  target_h_ = height;
  target_scaled_ = scaled;
  if (!frame_fbo_[0]) {
    glGenFramebuffers(2, frame_fbo_);
    glGenTextures(2, frame_color_);
  }
  if (quality_.samples > 0) {
    if (!msaa_fbo_) {
      glGenFramebuffers(1, &msaa_fbo_);
      glGenRenderbuffers(1, &msaa_color_);
      glGenRenderbuffers(1, &msaa_depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
    complete("multisampled", width, height);
  } else if (!frame_depth_) {
    glGenRenderbuffers(1, &frame_depth_);
  }
  // Colour textures: [0] the scene (or its resolved samples), [1] the filtered frame to scale up.
  // Only what this quality uses gets storage. Without multisampling they are kept in the window's
  // own byte order where the GL allows it: llvmpipe then scales a frame up onto the window in a
  // plain 8-bit copy loop, about three times faster than its general shader path, with the same
  // bilinear filter. A resolve blit needs the samples' format, so multisampling keeps RGBA.
  const int textures = quality_.samples > 0 ? (scaled ? 1 : 0) : (scaled ? 2 : 1);
  const bool bgra = scene_target_bgra();
  for (int k = 0; k < 2; ++k) {
    glBindTexture(GL_TEXTURE_2D, frame_color_[k]);
    const bool used = k < textures;
    gl::color_texture_image(used ? width : 1, used ? height : 1, bgra && used);
    gl::linear_clamp_bound_texture();
    glBindFramebuffer(GL_FRAMEBUFFER, frame_fbo_[k]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_color_[k], 0);
    if (k == 0 && quality_.samples == 0) {
      glBindRenderbuffer(GL_RENDERBUFFER, frame_depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame_depth_);
    }
    if (used) complete("scene", width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::scene_target_bgra() const { return quality_.samples == 0 && gl::has_bgra_textures(); }

void SceneRenderer::set_scale(float scale) { quality_.scale = std::clamp(scale, 0.25f, 1.f); }

// ---------------------------------------------------------------------------------------------
// Warming up. The pixel has the formats of the scene's own target (its byte order, its samples),
// the texture those of the game's (mipmapped sRGB), the mesh the vertex layout of every mesh, and
// the state is that of each way the solid pass draws: what a software GL's compiled code depends
// on. One draw a step: a program's first draw in a state can take llvmpipe
// tens of milliseconds.
bool SceneRenderer::warm_up_step() {
  // How a lit draw is blended: solid; the polished floor laid over its mirror image.
  enum WarmDraw { kWarmSolid, kWarmOverMirror };
  struct Warm {
    unsigned features;
    WarmDraw draw;
  };
  // Only the ways the game's surfaces are drawn: each program and each of its states costs a
  // software GL a megabyte or two for as long as the context lives (its compiler's state), and
  // most of the sixteen never draw. The paint is glossy, with its texture or without; the
  // showroom's backdrop is matte, and so is the town round a lot, its far side out of every
  // shadow (kSunlit); paving, kerbs and walls are grainy and glossy; what stands on
  // the polished floor is mirrored without its gloss (paint, rims); the underglow, which only a
  // car with neon shows, lights each of those. Nothing is see-through. A way left out still
  // draws: its program is built the first time it is asked for. What the main menu's first
  // frame draws comes first (glossy paint with and without its texture, the matte stage, the
  // polished floor over its mirror image), those lit by the underglow last.
  static constexpr Warm kOrder[] = {{4, kWarmSolid},  {5, kWarmSolid},  {0, kWarmSolid},  {4, kWarmOverMirror},
                                    {1, kWarmSolid},  {6, kWarmSolid},  {16, kWarmSolid}, {12, kWarmSolid},
                                    {13, kWarmSolid}, {8, kWarmSolid},  {9, kWarmSolid},  {14, kWarmSolid},
                                    {24, kWarmSolid}, {12, kWarmOverMirror}};
  constexpr int kSteps = int(std::size(kOrder));
  if (warm_next_ >= kSteps) return false;
  const GpuMesh* box = mesh("box");
  if (!box) {
    warm_next_ = kSteps;
    return false;
  }
  if (!warm_fbo_) {
    glGenFramebuffers(1, &warm_fbo_);
    glGenRenderbuffers(1, &warm_depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, warm_fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, warm_depth_);
    if (quality_.samples > 0) {
      glGenRenderbuffers(1, &warm_color_);
      glBindRenderbuffer(GL_RENDERBUFFER, warm_color_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.samples, GL_RGBA8, 1, 1);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, warm_color_);
      glBindRenderbuffer(GL_RENDERBUFFER, warm_depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, quality_.samples, GL_DEPTH_COMPONENT24, 1, 1);
    } else {
      glGenTextures(1, &warm_target_);
      glBindTexture(GL_TEXTURE_2D, warm_target_);
      gl::color_texture_image(1, 1, scene_target_bgra());
      gl::linear_clamp_bound_texture();
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, warm_target_, 0);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1, 1);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, warm_depth_);
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &warm_tex_);
    glBindTexture(GL_TEXTURE_2D, warm_tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  const glm::mat4 far_away = glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.f, 5.f));
  const glm::mat4 view_proj = glm::perspective(glm::radians(60.f), 1.f, 0.3f, 1000.f);
  if (warm_next_ == 0) {
    // The shadow casters' program too, into the frame's own shadow map: a frame with moving
    // casters writes all of it before reading it.
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(depth_);
    glUniformMatrix4fv(at(depth_, "u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniformMatrix4fv(at(depth_, "u_model"), 1, GL_FALSE, glm::value_ptr(far_away));
    glBindVertexArray(box->vao);
    glDrawElements(GL_TRIANGLES, box->count, GL_UNSIGNED_INT, nullptr);
  }
  const unsigned features = kOrder[warm_next_].features;
  const WarmDraw draw = kOrder[warm_next_].draw;
  ++warm_next_;
  LitProgram& program = lit_program(features);
  glBindFramebuffer(GL_FRAMEBUFFER, warm_fbo_);
  glViewport(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, grain_tex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_tex_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, (features & kTexture) ? warm_tex_ : white_tex_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const LitFrame frame{view_proj, glm::mat4(1.f), glm::vec3(0.f)};
  program.frame = -1;  // its uniforms are this frame's, not the scene's
  use_lit(program, frame);
  program.frame = -1;
  glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(far_away));
  const glm::mat3 n(1.f);
  glUniformMatrix3fv(program.normal, 1, GL_FALSE, glm::value_ptr(n));
  glUniform4f(program.color, 1.f, 1.f, 1.f, 0.5f);
  glBindVertexArray(box->vao);
  // The states as draw_items() and render() set them.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (draw == kWarmOverMirror) {
    glEnable(GL_BLEND);
    glBlendColor(0.f, 0.f, 0.f, 0.8f);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawElements(GL_TRIANGLES, box->count, GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return warm_next_ < kSteps;
}

// ---------------------------------------------------------------------------------------------
// Meshes and textures, uploaded on first use.
const SceneRenderer::GpuMesh* SceneRenderer::mesh(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.count ? &it->second : nullptr;
  GpuMesh& g = meshes_[name];
  const MeshData* data = find_mesh(name);
  if (!data || data->indices.empty()) return nullptr;
  std::vector<float> packed;
  packed.reserve(data->vertices.size() * 15);
  for (const MeshVertex& v : data->vertices) {
    if (v.grain > 0.f) g.features |= kGrain;
    if (v.gloss > 0.f) g.features |= kGloss;
    const glm::vec3 c = to_linear(glm::vec3(v.color));
    const float f[15] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                         v.normal.z,   c.r,          c.g,          c.b,        v.paint,
                         v.uv.x,       v.uv.y,       v.gloss,      v.emissive, v.grain};
    packed.insert(packed.end(), f, f + 15);
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(float)), packed.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data->indices.size() * sizeof(std::uint32_t)), data->indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 15 * sizeof(float);
  const int sizes[5] = {3, 3, 4, 2, 3};
  std::size_t offset = 0;
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(GLuint(i));
    glVertexAttribPointer(GLuint(i), sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += std::size_t(sizes[i]) * sizeof(float);
  }
  glBindVertexArray(0);
  g.count = GLsizei(data->indices.size());
  g.sunlit_from = GLsizei(std::min(data->sunlit_from, data->indices.size()));
  g.shade_reach = data->shade_reach;
  g.casts_shadow = data->casts_shadow;
  g.reflects = data->reflects;
  g.top = data->max.y;
  g.center = (data->min + data->max) * 0.5f;
  g.half = (data->max - data->min) * 0.5f;
  g.radius = glm::length(data->max - data->min) * 0.5f;
  const std::string stand_in = data->stand_in;
  // The GL holds it now: the library's copy goes (it is made again should the GL lose it).
  release_mesh(name);
  if (!stand_in.empty()) g.stand_in = mesh(stand_in);  // map nodes stay put as it grows
  return &g;
}

GLuint SceneRenderer::texture(const Engine& engine, const std::string& name) {
  const TextureTable* table = engine.service<TextureTable>();
  const TextureData* data = table ? table->find(name) : nullptr;
  if (!data) return 0;
  GpuTexture& t = textures_[name];
  if (t.id && t.version == data->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               data->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  t.version = data->version;
  return t.id;
}

// ---------------------------------------------------------------------------------------------
// What to draw: every enabled MeshRenderer on an active object outside the canvases, and the
// first enabled Projector.
void SceneRenderer::collect(const Engine& engine) {
  items_.clear();
  glow_ = glm::vec4(0.f);
  std::vector<const Object*> stack;
  for (const Object* root : engine.roots())
    if (root->active_in_hierarchy() && !root->get<Canvas>()) stack.push_back(root);
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
        if (const GpuMesh* m = mesh(r->mesh)) {
          const glm::mat4 model = o->world_matrix();
          const glm::mat3 linear(model);
          // The bounding sphere in the world: the centre moved, the radius grown by the
          // largest stretch of any axis.
          const float stretch = std::sqrt(std::max({glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]),
                                                    glm::dot(linear[2], linear[2])}));
          items_.push_back({m, model, r, glm::vec3(model * glm::vec4(m->center, 1.f)), m->radius * stretch,
                            glm::determinant(linear) < 0.f});
        }
      } else if (const auto* p = dynamic_cast<const Projector*>(c.get()); p && glow_.w == 0.f && p->size > 0.f) {
        const Vec3 at = o->position();
        glow_ = {at.x, at.y, at.z, p->size};
        glow_color_ = {p->material.color.r, p->material.color.g, p->material.color.b};
      }
    }
    for (const Object* child : o->children())
      if (child->active_in_hierarchy()) stack.push_back(child);
  }
}

// ---------------------------------------------------------------------------------------------
// Passes.
// Casters leave the map's outermost texels as cleared (the farthest depth): the lit shader reads
// a point off the map through its clamped edge, which must then be in the sun.
void SceneRenderer::draw_casters(const std::vector<int>& which, bool flip) {
  const GLint model = at(depth_, "u_model");
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, quality_.shadow_size - 2, quality_.shadow_size - 2);
  for (const int k : which) {
    const Item& it = *casters_[std::size_t(k)];
    front_face(it.mirrored != flip);
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(it.model));
    glBindVertexArray(it.drawn->vao);
    glDrawElements(GL_TRIANGLES, it.drawn->count, GL_UNSIGNED_INT, nullptr);
    shadow_drawn_ += it.drawn->count / 3;
  }
  glDisable(GL_SCISSOR_TEST);
}

// The still casters' map is drawn only when it must be (ShadowCache); the moving casters go over
// a copy of it.
void SceneRenderer::draw_shadow_map(const glm::mat4& light_view, const glm::mat4& light_view_proj) {
  const Frustum box(light_view_proj);
  casters_.clear();
  frame_casters_.clear();
  for (const Item& it : items_) {
    if ((!it.mesh->casts_shadow && !every_shadow_) || it.renderer->material.color.a < 0.99f ||
        !box.sees(it.center, it.radius))
      continue;
    casters_.push_back(&it);
    frame_casters_.push_back({it.renderer, it.drawn, it.model});
    shadow_triangles_ += it.drawn->count / 3;
  }
  const bool flip = mirrors(light_view);
  glViewport(0, 0, quality_.shadow_size, quality_.shadow_size);
  glUseProgram(depth_);
  glUniformMatrix4fv(at(depth_, "u_view_proj"), 1, GL_FALSE, glm::value_ptr(light_view_proj));
  glEnable(GL_CULL_FACE);

  if (!keep_still_shadows_) {
    all_casters_.resize(casters_.size());
    for (std::size_t k = 0; k < casters_.size(); ++k) all_casters_[k] = int(k);
    shadow_cache_.forget();
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_casters(all_casters_, flip);
    shadow_read_ = shadow_tex_;
    return;
  }
  const ShadowCache::Plan& plan = shadow_cache_.plan(frame_casters_, light_view_proj);
  if (plan.redraw) {
    glBindFramebuffer(GL_FRAMEBUFFER, kept_fbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_casters(plan.kept, flip);
  }
  // With nothing moving the kept map is the frame's; else a straight copy of its texels (same
  // size, same format) with the moving casters over it.
  shadow_read_ = plan.moving.empty() ? kept_tex_ : shadow_tex_;
  if (plan.moving.empty()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_fbo_);
  glBlitFramebuffer(0, 0, quality_.shadow_size, quality_.shadow_size, 0, 0, quality_.shadow_size, quality_.shadow_size,
                    GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  draw_casters(plan.moving, flip);
}

void SceneRenderer::draw_sky(const glm::mat4& view_proj) {
  glDepthMask(GL_FALSE);
  glUseProgram(sky_);
  glUniformMatrix4fv(at(sky_, "u_inverse_view_proj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(view_proj)));
  glUniform3fv(at(sky_, "u_sun_dir"), 1, glm::value_ptr(kSunDir));
  glUniform3fv(at(sky_, "u_fog_color"), 1, glm::value_ptr(kFogColor));
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

int SceneRenderer::lit_programs_built() const {
  return int(std::count_if(std::begin(lit_), std::end(lit_), [](const LitProgram& p) { return p.id != 0; }));
}

SceneRenderer::LitProgram& SceneRenderer::lit_program(unsigned features) {
  LitProgram& p = lit_[features];
  if (!p.id && !p.failed) {
    std::string error;
    if (!build_lit(features, error)) {
      p.failed = true;
      log_warn("renderer: the lit shader for features %u does not build, the full one stands in: %s", features,
               error.c_str());
    }
  }
  if (p.id) return p;
  LitProgram& full = lit_[kAllLitFeatures];
  if (&full != &p && !full.id && !full.failed) {
    std::string error;
    if (!build_lit(kAllLitFeatures, error)) {
      full.failed = true;
      log_warn("renderer: the full lit shader does not build either, the glossy one stands in: %s", error.c_str());
    }
  }
  return full.id ? full : lit_[kGloss];
}

bool SceneRenderer::build_lit(unsigned features, std::string& error) {
  const auto flag = [&](const char* name, unsigned bit) {
    return std::string("#define ") + name + ((features & bit) ? " 1\n" : " 0\n");
  };
  char grain_scale[48];
  std::snprintf(grain_scale, sizeof grain_scale, "#define GRAIN_SCALE %.9g\n",
                double(GrainTile::kCellsPerMetre) / double(GrainTile::kCells));
  const std::string fragment = "#define SHADOW_TAPS " + std::to_string(quality_.shadow_taps) + "\n" + grain_scale +
                               flag("HAS_TEXTURE", kTexture) + flag("HAS_GRAIN", kGrain) + flag("HAS_GLOSS", kGloss) +
                               flag("HAS_GLOW", kGlow) + flag("SUNLIT", kSunlit) + kLitFragment;
  LitProgram& p = lit_[features];
  p.id = gl::make_program(kLitVertex, fragment.c_str(), error);
  if (!p.id) return false;
  p.model = at(p.id, "u_model");
  p.normal = at(p.id, "u_normal_matrix");
  p.color = at(p.id, "u_color");
  p.gloss_scale = at(p.id, "u_gloss_scale");
  return true;
}

void SceneRenderer::use_lit(LitProgram& program, const LitFrame& frame) {
  const GLuint id = program.id;
  glUseProgram(id);
  if (program.frame == frame_) return;
  program.frame = frame_;
  glUniformMatrix4fv(at(id, "u_view_proj"), 1, GL_FALSE, glm::value_ptr(frame.view_proj));
  glUniformMatrix4fv(at(id, "u_shadow_matrix"), 1, GL_FALSE, glm::value_ptr(frame.shadow_matrix));
  glUniform3fv(at(id, "u_sun_dir"), 1, glm::value_ptr(kSunDir));
  glUniform3fv(at(id, "u_sun_color"), 1, glm::value_ptr(kSunColor));
  glUniform3fv(at(id, "u_sky_color"), 1, glm::value_ptr(kSkyColor));
  glUniform3fv(at(id, "u_ground_color"), 1, glm::value_ptr(kGroundColor));
  glUniform3fv(at(id, "u_camera_pos"), 1, glm::value_ptr(frame.camera_pos));
  glUniform3fv(at(id, "u_fog_color"), 1, glm::value_ptr(kFogColor));
  glUniform1f(at(id, "u_fog_density"), kFogDensity);
  glUniform4fv(at(id, "u_glow"), 1, glm::value_ptr(glow_));
  glUniform3fv(at(id, "u_glow_color"), 1, glm::value_ptr(to_linear(glow_color_)));
  glUniform1f(at(id, "u_shadow_texel"), 1.f / float(quality_.shadow_size));
  glUniform1i(at(id, "u_texture"), 0);
  glUniform1i(at(id, "u_shadow_map"), 1);
  glUniform1i(at(id, "u_grain"), 2);
}

// Each item's mesh, or its stand-in where the item is so small on screen that the stand-in's
// square edges could not be told from the bevels: a bounding radius under 40 of the scene's
// pixels (a car some 18 m away at 60 degrees and half size), where a bevel is under half a pixel.
// The shadow map takes the same choice, so a near car's shadow keeps its shape.
void SceneRenderer::choose_detail(const glm::mat4& view_proj, float pixels_per_metre) {
  constexpr float kStandInBelowPixels = 40.f;
  for (Item& it : items_) {
    const float w = (view_proj * glm::vec4(it.center, 1.f)).w;
    const bool small = w > 0.f && it.radius * pixels_per_metre < kStandInBelowPixels * w;
    it.drawn = it.mesh->stand_in && small && !full_meshes_ ? it.mesh->stand_in : it.mesh;
  }
}

// The polished floor in sight this frame, if any (the first), whose reflection the frame draws.
void SceneRenderer::find_mirror_floor(const glm::mat4& view_proj) {
  mirror_floor_ = nullptr;
  const Frustum seen(view_proj);
  for (const Item& it : items_)
    if (it.mesh->reflects && seen.sees(it.center, it.radius)) {
      mirror_floor_ = &it;
      return;
    }
}

// A polished floor's soft reflection: what stands on it (within reach of its middle) drawn
// mirrored beneath it, then the floor laid over that image part see-through. It comes after the
// other solid meshes, so the depth test turns away what the car itself hides; and as only a fifth
// of it shows through, each image is drawn cheaply: its simpler stand-in where it has one, and
// without the clear coat's highlight, which would hardly show through the floor.
void SceneRenderer::draw_reflection(const Engine& engine, const glm::mat4& view, const LitFrame& frame) {
  constexpr float kReach = 4.f;  // metres from the floor's middle: the stage, not the hall
  if (!mirror_floor_) return;
  const float plane = (mirror_floor_->model * glm::vec4(0.f, mirror_floor_->mesh->top, 0.f, 1.f)).y;
  const glm::mat4 mirror =
      glm::translate(glm::mat4(1.f), glm::vec3(0.f, 2.f * plane, 0.f)) * glm::scale(glm::mat4(1.f), glm::vec3(1.f, -1.f, 1.f));
  const glm::vec2 middle{mirror_floor_->center.x, mirror_floor_->center.z};
  mirrored_.clear();
  for (const Item& it : items_) {
    if (&it == mirror_floor_ || it.center.y < plane || it.renderer->material.color.a < 0.99f ||
        glm::distance(glm::vec2(it.center.x, it.center.z), middle) > kReach)
      continue;
    Item m = it;
    m.model = mirror * it.model;
    m.center = glm::vec3(mirror * glm::vec4(it.center, 1.f));
    m.mirrored = !it.mirrored;
    if (it.mesh->stand_in && !full_meshes_) m.drawn = it.mesh->stand_in;
    m.plain = true;
    mirrored_.push_back(m);
  }
  // Each image takes its sun and shadow where its original stands, so it shows the car as lit.
  LitFrame mirrored_frame = frame;
  mirrored_frame.shadow_matrix = frame.shadow_matrix * mirror;
  const Item* floor = mirror_floor_;
  // The images' uniforms in every program they use, then the frame's own again for the floor.
  for (LitProgram& p : lit_) p.frame = -1;
  items_.swap(mirrored_);  // the same drawing, over the mirror images; pointers into either stay good
  draw_items(engine, view, mirrored_frame, false);
  items_.swap(mirrored_);
  for (LitProgram& p : lit_) p.frame = -1;
  draw_items(engine, view, frame, false, floor);
}

bool SceneRenderer::beyond_every_shadow(const Item& it) const {
  // A caster's shadow falls along the sun's rays from its bounds down to the lowest point of
  // `it`: on the ground, within the caster's footprint stretched that far along the rays. That
  // rectangle (with a margin for the filter's texels) must lie within shade_reach, in `it`'s own
  // space.
  constexpr float kMargin = 0.25f;
  const GpuMesh& m = *it.drawn;
  float low = (it.model * glm::vec4(m.center, 1.f)).y;
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner = m.center + m.half * glm::vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
    low = std::min(low, (it.model * glm::vec4(corner, 1.f)).y);
  }
  const glm::mat4 into = glm::inverse(it.model);
  const glm::vec2 along = glm::vec2(-kSunDir.x, -kSunDir.z) / kSunDir.y;  // a metre down the rays
  for (const Item* c : casters_) {
    const glm::mat3 linear(c->model);
    const glm::vec3 mid(c->model * glm::vec4(c->drawn->center, 1.f));
    const glm::vec3 half = glm::abs(linear[0]) * c->drawn->half.x + glm::abs(linear[1]) * c->drawn->half.y +
                           glm::abs(linear[2]) * c->drawn->half.z;
    const glm::vec2 reach = along * std::max(0.f, mid.y + half.y - low);
    const glm::vec2 foot_lo = glm::vec2(mid.x, mid.z) - glm::vec2(half.x, half.z);
    const glm::vec2 foot_hi = glm::vec2(mid.x, mid.z) + glm::vec2(half.x, half.z);
    const glm::vec2 lo = glm::min(foot_lo, foot_lo + reach) - kMargin;
    const glm::vec2 hi = glm::max(foot_hi, foot_hi + reach) + kMargin;
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 p(into * glm::vec4(k & 1 ? hi.x : lo.x, low, k & 2 ? hi.y : lo.y, 1.f));
      if (std::abs(p.x) > m.shade_reach.x || std::abs(p.z) > m.shade_reach.y) return false;
    }
  }
  return true;
}

void SceneRenderer::draw_items(const Engine& engine, const glm::mat4& view, const LitFrame& frame, bool transparent,
                               const Item* only) {
  const Frustum seen(frame.view_proj);
  const bool flip = mirrors(view);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, grain_tex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_read_);
  glActiveTexture(GL_TEXTURE0);
  // Solid meshes near to far, so the depth test turns away the hidden pixels of what comes later
  // before they are shaded; a mesh's far edge sets its place, so the ground, which lies under
  // everything, comes last. Glass far to near, so each pane blends over what lies behind it.
  order_.clear();
  // The polished floor is drawn on its own, over its reflection (draw_reflection).
  if (only)
    order_.push_back({only, 0.f});
  else
    for (const Item& it : items_)
      if ((it.renderer->material.color.a < 0.99f) == transparent && &it != mirror_floor_ &&
          seen.sees(it.center, it.radius))
        order_.push_back({&it, glm::distance(frame.camera_pos, it.center) + (transparent ? 0.f : it.radius)});
  std::sort(order_.begin(), order_.end(), [transparent](const Ordered& a, const Ordered& b) {
    return transparent ? a.key > b.key : a.key < b.key;
  });
  const unsigned glow = glow_.w > 0.f ? kGlow : 0u;
  const LitProgram* current = nullptr;
  for (const Ordered& o : order_) {
    const Item& it = *o.item;
    const Material& mat = it.renderer->material;
    const GLuint tex = mat.main_texture.empty() ? 0 : texture(engine, mat.main_texture);
    const unsigned own = it.plain ? it.mesh->features & ~unsigned(kGloss) : it.mesh->features;
    const unsigned features = own | glow | (tex ? kTexture : 0u);
    LitProgram& program = lit_program(every_feature_ ? unsigned(kAllLitFeatures) : features);
    if (&program != current) {
      use_lit(program, frame);
      current = &program;
    }
    front_face(it.mirrored != flip);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white_tex_);
    const glm::vec3 linear = to_linear(glm::vec3(mat.color.r, mat.color.g, mat.color.b));
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(it.model));
    const auto set_item = [&](const LitProgram& p) {
      glUniform4f(p.color, linear.r, linear.g, linear.b, mat.color.a);
      if (p.gloss_scale >= 0) glUniform1f(p.gloss_scale, it.plain ? 0.f : 1.f);
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(it.model));
      glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(n));
    };
    set_item(program);
    const GLsizei count = it.drawn->count;
    const GLsizei shaded =
        it.drawn->sunlit_from < count && !every_feature_ && beyond_every_shadow(it) ? it.drawn->sunlit_from : count;
    // The polished floor over its mirror image: a fifth of the image shows through.
    const bool over_mirror = &it == mirror_floor_;
    if (over_mirror) {
      glEnable(GL_BLEND);
      glBlendColor(0.f, 0.f, 0.f, 0.8f);
      glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    }
    glBindVertexArray(it.drawn->vao);
    if (shaded > 0) glDrawElements(GL_TRIANGLES, shaded, GL_UNSIGNED_INT, nullptr);
    if (shaded < count) {
      LitProgram& sunlit = lit_program(features | kSunlit);
      use_lit(sunlit, frame);
      current = &sunlit;
      set_item(sunlit);
      glDrawElements(GL_TRIANGLES, count - shaded, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(std::size_t(shaded) * sizeof(std::uint32_t)));
    }
    if (over_mirror) {
      glDisable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ++draw_calls_;
    triangles_ += it.drawn->count / 3;
  }
  front_face(false);
}

// ---------------------------------------------------------------------------------------------
// The scene's frame onto the window: the samples resolved, or the edge filter run; then scaled up
// to the window's size when the scene is drawn smaller.
void SceneRenderer::present(int scene_w, int scene_h, int width, int height) {
  const bool scaled = scene_w != width || scene_h != height;
  kept_frame_ = 0;
  kept_w_ = width;
  kept_h_ = height;
  if (quality_.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? frame_fbo_[0] : 0);
    glBlitFramebuffer(0, 0, scene_w, scene_h, 0, 0, scene_w, scene_h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    pass_done(kFilterPass);
    if (scaled) {
      kept_frame_ = frame_color_[0];
      kept_blitted_ = true;
      scale_onto_window(kept_frame_, scene_w, scene_h, width, height);
    }
    pass_done(kScalePass);
    return;
  }
  // The edge filter, straight onto the window when the scene has its size; then the filtered (or
  // plain) frame drawn onto the window, scaled up when it is smaller.
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(empty_vao_);
  GLuint frame = frame_color_[0];
  if (quality_.edge_filter) {
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? frame_fbo_[1] : 0);
    glViewport(0, 0, scene_w, scene_h);
    glUseProgram(fxaa_);
    glUniform1i(at(fxaa_, "u_frame"), 0);
    glUniform2f(at(fxaa_, "u_texel"), 1.f / float(scene_w), 1.f / float(scene_h));
    glBindTexture(GL_TEXTURE_2D, frame);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    frame = frame_color_[1];
  }
  pass_done(kFilterPass);
  if (scaled || !quality_.edge_filter) {
    // A frame the window's size is kept too when the filter left it in a texture: only the one
    // filtered straight onto the window is not.
    kept_frame_ = frame;
    kept_blitted_ = false;
    scale_onto_window(frame, scene_w, scene_h, width, height);
  }
  glEnable(GL_DEPTH_TEST);
  pass_done(kScalePass);
}

// A scene's frame onto the window's framebuffer, scaled up to its size when it is smaller: a
// linear blit of the resolved samples, or a textured rectangle.
void SceneRenderer::scale_onto_window(GLuint frame, int scene_w, int scene_h, int width, int height) {
  if (kept_blitted_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_fbo_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, scene_w, scene_h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scene_w == width && scene_h == height ? GL_NEAREST : GL_LINEAR);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(empty_vao_);
  glUseProgram(copy_);
  glUniform1i(at(copy_, "u_frame"), 0);
  glBindTexture(GL_TEXTURE_2D, frame);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool SceneRenderer::present_kept(int width, int height) {
  if (!kept_frame_ || width != kept_w_ || height != kept_h_ || rendered_signature_.words.empty()) return false;
  scale_onto_window(kept_frame_, prepared_.scene_w, prepared_.scene_h, width, height);
  glEnable(GL_DEPTH_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  return true;
}

const char* SceneRenderer::pass_name(int pass) {
  static const char* const kNames[kPassCount] = {"shadow map", "solid", "sky", "glass", "edge filter", "scale up"};
  return pass >= 0 && pass < kPassCount ? kNames[pass] : "?";
}

void SceneRenderer::pass_done(Pass pass) {
  if (!timed_) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  pass_seconds_[std::size_t(pass)] = std::chrono::duration<double>(now - pass_start_).count();
  pass_start_ = now;
}

void SceneRenderer::draw(const Engine& engine, int width, int height) {
  prepare(engine, width, height);
  render(engine);
}

// ---------------------------------------------------------------------------------------------
// What a frame draws, and whether it is what the last one drew.
bool SceneRenderer::Signature::operator==(const Signature& o) const {
  if (words != o.words || numbers.size() != o.numbers.size()) return false;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const float a = numbers[k], b = o.numbers[k];
    if (!(std::abs(a - b) <= kSame * std::max({1.f, std::abs(a), std::abs(b)}))) return false;
  }
  return true;
}

void SceneRenderer::Signature::clear() {
  words.clear();
  numbers.clear();
}
void SceneRenderer::Signature::add(const float* v, int n) { numbers.insert(numbers.end(), v, v + n); }
void SceneRenderer::Signature::add(std::uint64_t v) {
  words.push_back(std::uint32_t(v));
  words.push_back(std::uint32_t(v >> 32));
}
void SceneRenderer::Signature::add(const void* p) { add(std::uint64_t(std::uintptr_t(p))); }

bool SceneRenderer::prepare(const Engine& engine, int width, int height) {
  Prepared& p = prepared_;
  p.width = width;
  p.height = height;
  signature_.clear();
  if (width <= 0 || height <= 0) return false;
  p.scene_w = quality_.scaled(width);
  p.scene_h = quality_.scaled(height);
  collect(engine);
  const Camera* camera = Camera::main(engine);
  p.proj = glm::perspective(glm::radians(60.f), float(width) / float(height), 0.3f, 1000.f);
  p.eye = {0.f, 2.f, -10.f};
  p.forward = {0.f, 0.f, 1.f};
  if (camera) {
    p.view = camera->view_matrix();
    p.proj = camera->projection_matrix();
    p.eye = camera->object().position();
    p.forward = camera->object().forward();
  } else {
    p.view = glm::lookAt(p.eye, p.eye + p.forward, glm::vec3(0.f, 1.f, 0.f));
  }
  p.view_proj = p.proj * p.view;
  sign_frame(engine);
  return !(signature_ == rendered_signature_);
}

void SceneRenderer::sign_frame(const Engine& engine) {
  const Prepared& p = prepared_;
  Signature& s = signature_;
  const unsigned flags = (quality_.edge_filter ? 1u : 0u) | (every_feature_ ? 2u : 0u) | (every_shadow_ ? 4u : 0u) |
                         (full_meshes_ ? 8u : 0u) | (keep_still_shadows_ ? 16u : 0u);
  s.words.insert(s.words.end(), {std::uint32_t(p.width), std::uint32_t(p.height), std::uint32_t(p.scene_w),
                                 std::uint32_t(p.scene_h), std::uint32_t(quality_.samples), flags});
  s.add(glm::value_ptr(p.view), 16);
  s.add(glm::value_ptr(p.proj), 16);
  s.add(glm::value_ptr(glow_), 4);
  s.add(glm::value_ptr(glow_color_), 3);
  const TextureTable* table = engine.service<TextureTable>();
  for (const Item& it : items_) {
    s.add(it.mesh);
    s.add(glm::value_ptr(it.model), 16);
    const Material& mat = it.renderer->material;
    const float color[4] = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
    s.add(color, 4);
    const TextureData* texture = mat.main_texture.empty() || !table ? nullptr : table->find(mat.main_texture);
    s.add(texture);
    s.add(texture ? texture->version : std::uint64_t(0));
  }
}

void SceneRenderer::render(const Engine& engine) {
  draw_calls_ = triangles_ = shadow_triangles_ = shadow_drawn_ = 0;
  ++frame_;
  pass_seconds_.fill(0.0);
  if (timed_) {
    glFinish();
    pass_start_ = std::chrono::steady_clock::now();
  }
  const Prepared& p = prepared_;
  if (p.width <= 0 || p.height <= 0) return;
  std::swap(rendered_signature_, signature_);
  const int width = p.width, height = p.height, scene_w = p.scene_w, scene_h = p.scene_h;
  const bool scaled = scene_w != width || scene_h != height;
  ensure_targets(scene_w, scene_h, scaled);
  const glm::mat4& view = p.view;
  const glm::mat4& proj = p.proj;
  const glm::vec3& eye = p.eye;
  const glm::vec3& forward = p.forward;
  const glm::mat4& view_proj = p.view_proj;
  choose_detail(view_proj, std::abs(proj[1][1]) * 0.5f * float(scene_h));

  // The sun's square follows the point the camera looks at on the ground in steps of whole
  // texels of a grid fixed in the world, so shadows do not crawl as the camera moves, and so the
  // still casters' map is kept while the camera moves within a step.
  const glm::vec3 up{0.f, 1.f, 0.f};
  const glm::mat4 sun_axes = glm::lookAt(glm::vec3(0.f), -kSunDir, up);
  const float step = 2.f * kShadowReach / float(quality_.shadow_size) * kShadowStepTexels;
  glm::vec3 focus = eye + forward * 12.f;
  focus.y = 0.f;
  glm::vec4 on_grid = sun_axes * glm::vec4(focus, 1.f);
  for (int k = 0; k < 3; ++k) on_grid[k] = std::round(on_grid[k] / step) * step;  // along the rays too: the depths
  const glm::vec3 centre = glm::vec3(glm::inverse(sun_axes) * on_grid);
  const glm::mat4 light_view = glm::lookAt(centre + kSunDir * 60.f, centre, up);
  const glm::mat4 light_proj = glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.f, 140.f);
  const glm::mat4 light_view_proj = light_proj * light_view;
  const glm::mat4 bias = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  draw_shadow_map(light_view, light_view_proj);
  pass_done(kShadowPass);

  glBindFramebuffer(GL_FRAMEBUFFER, quality_.samples > 0 ? msaa_fbo_ : frame_fbo_[0]);
  glViewport(0, 0, scene_w, scene_h);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Every face is wound outwards and what is a single face (painted lines, plates) is seen from
  // its front only, so back faces are left out; glass keeps both sides, so the far side of a
  // cabin shows through the near one.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const LitFrame lit{view_proj, bias * light_view_proj, eye};
  find_mirror_floor(view_proj);
  draw_items(engine, view, lit, false);
  draw_reflection(engine, view, lit);
  pass_done(kSolidPass);
  glDisable(GL_CULL_FACE);
  // The sky after the solid meshes, at the far plane with the depth test: it shades only the
  // pixels nothing covers.
  draw_sky(view_proj);
  pass_done(kSkyPass);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_items(engine, view, lit, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  pass_done(kGlassPass);

  present(scene_w, scene_h, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

}  // namespace bl

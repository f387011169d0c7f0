// Draws the 3D scene of an engine from its main camera: every active, enabled MeshRenderer with
// its mesh from the mesh library, lit by one sun with a shadow map, the hemisphere and the car's
// underglow Projector, in a sky with distance fog, into a multisampled buffer that is resolved
// into the window's framebuffer, or (where samples are dear: software GL) into a texture that an
// edge filter smooths, drawn at a fraction of the window's size and scaled up (RenderQuality).
// Needs a current GL 3.3 core (or GL ES 3.0) context.
//
// Meshes are uploaded the first time they are drawn; textures from the engine's TextureTable
// whenever their version changes, or ahead of it (upload_texture: the window's boot wait).
#pragma once
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/gl/render_quality.h"
#include "platform/render/shadow_cache.h"

namespace bl {

class Engine;
class MeshRenderer;
struct MeshData;

class SceneRenderer {
 public:
  // False, with `error` set, when the shaders do not build.
  bool init(std::string& error);
  ~SceneRenderer();

  // Draws into the window's framebuffer (0), `width` x `height` pixels: prepare() and render().
  void draw(const Engine& engine, int width, int height);
  // Gathers what a frame of `width` x `height` would draw now. True when its picture would
  // differ from the last one rendered (or none was), false when it would come out the same: then
  // the frame need not be drawn again.
  bool prepare(const Engine& engine, int width, int height);
  // Draws what prepare() gathered into the window's framebuffer.
  void render(const Engine& engine);
  // Puts the last rendered scene on the window's framebuffer again without drawing it, where it
  // is kept in a texture (a scene drawn smaller than the window and scaled up: software GL), so
  // that the UI can be drawn anew over it. False, with nothing done, where none is kept for a
  // window of this size: the scene must be rendered.
  bool present_kept(int width, int height);

  // One step of getting the drawing ready before it is needed, for frames that have nothing to
  // draw (the boot scene's wait): each draws a pixel, out of sight and into a target of the
  // scene's own formats, with one of the lit programs a scene may ask for in one of the ways the
  // solid pass draws (plain, or the polished floor over its mirror image), so that a software GL
  // compiles its code for them then, and not in the first frame that shows them. The main menu's
  // first come first. False once there is nothing left to do.
  bool warm_up_step();
  // Uploads the engine's texture `name` now, as its first draw would (false: the table has none).
  bool upload_texture(const Engine& engine, const std::string& name) { return texture(engine, name) != 0; }
  // Makes (in the mesh library) and uploads the mesh `name` now, as its first draw would, once.
  bool upload_mesh(const std::string& name) { return mesh(name) != nullptr; }

  // Lets go of what the next frames can make again: every mesh's buffers and every texture on the
  // GL, the frame's own targets and the still casters' shadows (the shadow maps themselves and
  // the programs stay). For a device low on memory; each draw uploads again what it draws.
  void release_rebuildable();
  // Meshes and textures held on the GL now.
  int meshes_on_gpu() const { return int(meshes_.size()); }
  int textures_on_gpu() const { return int(textures_.size()); }
  // The lit programs built so far (the boot wait's warm-up builds those the game draws with).
  int lit_programs_built() const;

  const RenderQuality& quality() const { return quality_; }
  // The scene's resolution from the next frame on, as a fraction of the window's (0.25 to 1).
  void set_scale(float scale);
  // Whether the edge filter runs from the next frame on (without multisampling only).
  void set_edge_filter(bool on) { quality_.edge_filter = on; }
  // What the last frame drew in its main pass, what its shadow map holds, and how much of that
  // was drawn that frame (the rest was kept from earlier frames).
  int draw_calls() const { return draw_calls_; }
  int triangles() const { return triangles_; }
  int shadow_triangles() const { return shadow_triangles_; }
  int shadow_triangles_drawn() const { return shadow_drawn_; }

  // The time of each pass of the last frame, when timing is on: each pass then waits for the GL
  // to finish, which costs the overlap a game frame has, so only a bench turns it on.
  enum Pass { kShadowPass, kSolidPass, kSkyPass, kGlassPass, kFilterPass, kScalePass, kPassCount };
  static const char* pass_name(int pass);
  void set_timed(bool on) { timed_ = on; }
  const std::array<double, kPassCount>& pass_seconds() const { return pass_seconds_; }

  // Every lit draw with the shader that has every feature, as a check that leaving out what a
  // draw lacks changes no pixel (tests).
  void use_every_lit_feature(bool on) { every_feature_ = on; }
  // Every solid mesh into the shadow map, floors too, as a check that leaving them out changes
  // no pixel (tests).
  void cast_every_shadow(bool on) { every_shadow_ = on; }
  // Every mesh in full, near and far and in the shadow map, never its simpler stand-in (tests).
  void use_full_meshes(bool on) { full_meshes_ = on; }
  // The whole shadow map drawn every frame, as a check that keeping the still casters' map
  // changes no pixel (tests).
  void keep_still_shadows(bool on) { keep_still_shadows_ = on; }

 private:
  // What a lit draw has, each a part of the lit shader that is built in only when needed.
  // kSunlit leaves out the shadow map's read, for what no shadow reaches (MeshData::sunlit_from).
  enum LitFeature : unsigned { kTexture = 1, kGrain = 2, kGloss = 4, kGlow = 8, kAllLitFeatures = 15, kSunlit = 16 };
  struct LitProgram {
    GLuint id = 0;
    GLint model = -1, normal = -1, color = -1, gloss_scale = -1;
    int frame = -1;  // the frame whose uniforms it holds
    bool failed = false;
  };
  // What every lit draw of a frame shares.
  struct LitFrame {
    glm::mat4 view_proj, shadow_matrix;
    glm::vec3 camera_pos;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    unsigned features = 0;  // kGrain, kGloss where any vertex has some
    bool casts_shadow = true;
    const GpuMesh* stand_in = nullptr;  // drawn for it far away (mesh_data.h)
    bool reflects = false;              // a polished floor (mesh_data.h)
    GLsizei sunlit_from = 0;            // the first index no shadow reaches (mesh_data.h), else count
    glm::vec2 shade_reach{0.f};
    glm::vec3 half{0.f};                // half the bounds' sizes, about `center`
    float top = 0.f;                    // its highest point, where its mirror lies
    glm::vec3 center{0.f};
    float radius = 0.f;
  };
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
  };
  struct Item {
    const GpuMesh* mesh;
    glm::mat4 model;
    const MeshRenderer* renderer;
    glm::vec3 center;  // the bounding sphere in the world
    float radius;
    bool mirrored;     // the model matrix turns the winding round
    const GpuMesh* drawn = nullptr;  // this frame: the mesh or its stand-in (choose_detail)
    bool plain = false;              // drawn without gloss (a reflection)
  };

  const GpuMesh* mesh(const std::string& name);
  // The lit program for `features`, built the first time it is asked for; the one with every
  // feature stands in if a smaller one does not build, and the glossy one (built at start) if
  // that does not build either.
  LitProgram& lit_program(unsigned features);
  bool build_lit(unsigned features, std::string& error);
  void use_lit(LitProgram& program, const LitFrame& frame);
  GLuint texture(const Engine& engine, const std::string& name);
  void ensure_targets(int width, int height, bool scaled);
  // Whether the scene's colour targets keep their pixels blue first (ensure_targets).
  bool scene_target_bgra() const;
  void present(int scene_w, int scene_h, int width, int height);
  void scale_onto_window(GLuint frame, int scene_w, int scene_h, int width, int height);
  void collect(const Engine& engine);
  void sign_frame(const Engine& engine);
  bool make_shadow_target(GLuint& texture, GLuint& framebuffer);
  void draw_shadow_map(const glm::mat4& light_view, const glm::mat4& light_view_proj);
  void draw_casters(const std::vector<int>& which, bool flip);  // indices into casters_
  void draw_sky(const glm::mat4& view_proj);
  // The solid or the see-through items in sight, each pass in its order; or `only` that one.
  void draw_items(const Engine& engine, const glm::mat4& view, const LitFrame& frame, bool transparent,
                  const Item* only = nullptr);
  void find_mirror_floor(const glm::mat4& view_proj);
  void choose_detail(const glm::mat4& view_proj, float pixels_per_metre);
  void draw_reflection(const Engine& engine, const glm::mat4& view, const LitFrame& frame);
  // Whether every shadow this frame's casters throw falls within `it`'s shade_reach, so that its
  // triangles from sunlit_from on are in the sun.
  bool beyond_every_shadow(const Item& it) const;
  void pass_done(Pass pass);

  LitProgram lit_[2 * (kAllLitFeatures + 1)];  // by features, kSunlit among them
  GLuint depth_ = 0, sky_ = 0, fxaa_ = 0, copy_ = 0;
  GLuint empty_vao_ = 0;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;  // the frame's shadow map
  GLuint kept_fbo_ = 0, kept_tex_ = 0;      // the still casters' map (ShadowCache)
  GLuint shadow_read_ = 0;                  // the one of the two the lit passes read this frame
  GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  GLuint white_tex_ = 0;
  GLuint grain_tex_ = 0;  // GrainTile, for the lit shader's grain
  // warm_up_step()'s own pixel (a texture, or with multisampling a renderbuffer) and texture
  GLuint warm_fbo_ = 0, warm_target_ = 0, warm_color_ = 0, warm_depth_ = 0, warm_tex_ = 0;
  int warm_next_ = 0;  // the next of its steps
  GLuint frame_fbo_[2] = {}, frame_color_[2] = {}, frame_depth_ = 0;
  RenderQuality quality_;
  // What prepare() gathered for render().
  struct Prepared {
    int width = 0, height = 0, scene_w = 0, scene_h = 0;
    glm::mat4 view{1.f}, proj{1.f}, view_proj{1.f};
    glm::vec3 eye{0.f}, forward{0.f, 0.f, 1.f};
  };
  Prepared prepared_;
  // Everything a frame's picture follows from (sizes, quality, camera, each item's mesh, pose,
  // colour and texture version, the glow), so that two frames with the same one look the same.
  // The numbers are the same when they differ by no more than ten parts in a million: a camera
  // that has come to rest still moves in the last bits of its floats from frame to frame, a
  // small fraction of a pixel; the drift is measured against the last frame rendered, so it
  // cannot add up unseen.
  struct Signature {
    static constexpr float kSame = 1e-5f;
    std::vector<std::uint32_t> words;  // sizes, flags, meshes, textures and their versions
    std::vector<float> numbers;        // matrices and colours
    void clear();
    void add(const float* v, int n);
    void add(std::uint64_t v);
    void add(const void* p);
    bool operator==(const Signature& o) const;
  };
  Signature signature_, rendered_signature_;
  // The last rendered scene as the window got it from a texture (0: it went straight onto the
  // window), and whether it was blitted from there (multisampling) or drawn.
  GLuint kept_frame_ = 0;
  bool kept_blitted_ = false;
  int kept_w_ = 0, kept_h_ = 0;
  int target_w_ = 0, target_h_ = 0;
  bool target_scaled_ = false;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  std::map<std::string, GpuTexture, std::less<>> textures_;
  std::vector<Item> items_;
  std::vector<Item> mirrored_;          // what stands on a polished floor, mirrored beneath it
  const Item* mirror_floor_ = nullptr;  // that floor, this frame: laid over its mirror image
  struct Ordered {
    const Item* item;
    float key;
  };
  std::vector<Ordered> order_;  // one pass's items in drawing order
  ShadowCache shadow_cache_;
  std::vector<const Item*> casters_;  // this frame's shadow casters
  std::vector<ShadowCache::Caster> frame_casters_;
  std::vector<int> all_casters_;
  glm::vec4 glow_{0.f};
  glm::vec3 glow_color_{0.f};
  int draw_calls_ = 0, triangles_ = 0, shadow_triangles_ = 0, shadow_drawn_ = 0;
  int frame_ = 0;
  bool timed_ = false;
  std::array<double, kPassCount> pass_seconds_{};
  std::chrono::steady_clock::time_point pass_start_;
  bool every_feature_ = false;
  bool every_shadow_ = false;
  bool full_meshes_ = false;
  bool keep_still_shadows_ = true;
};

}  // namespace bl

#include "platform/render/gl/scene_shaders.h"

namespace bl::gl {

// Linear light to the screen's gamma 2.2, for colours in 0..1: x^(1/2.2) as a sum of square roots
// (a least-squares fit, at most 0.43 of an 8-bit step off), because a power is an exp2 and a log2
// per channel on a software rasteriser and a square root is one instruction.
#define GAMMA_GLSL                                                  \
  "vec3 gamma(vec3 x) {\n"                                         \
  "  vec3 s1 = sqrt(x);\n"                                         \
  "  vec3 s2 = sqrt(s1);\n"                                        \
  "  return 0.8992710558 * s1 + 0.1758406256 * s2\n"               \
  "       - 0.0382419658 * sqrt(s2) - 0.0373866417 * x;\n"         \
  "}\n"

// ---------------------------------------------------------------------------------------------
// Lit surfaces: one warm sun with a PCF shadow map, a sky/ground hemisphere, a clear-coat
// highlight and sky reflection for glossy parts, emissive lamps, the underglow projector on the
// ground, distance fog, then a filmic curve and gamma. Colours are lit in linear light: vertex
// colours are made linear when the mesh is uploaded, the material's colours before each draw,
// and textures are sRGB textures, so no pixel pays for the conversion.
//
// Defined in front of the fragment shader: SHADOW_TAPS (1 or 4), GRAIN_SCALE (the grain tile's
// texture coordinates a metre), HAS_TEXTURE, HAS_GRAIN, HAS_GLOSS, HAS_GLOW (0 or 1) for what
// the draw has, and SUNLIT (1 where no shadow reaches: the shadow map is not read). A software rasteriser runs both sides of a branch for every pixel, so a feature a
// mesh lacks is left out of its shader rather than skipped at run time; left out, each gives the
// same pixel as its term at zero.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec3 a_surface;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_surface;
out vec3 v_shadow;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_color = a_color;
  v_uv = a_uv;
  v_surface = a_surface;
  v_shadow = (u_shadow_matrix * world).xyz;
  gl_Position = u_view_proj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_surface;
in vec3 v_shadow;
out vec4 o_color;
uniform vec4 u_color;          // rgb linear
uniform sampler2D u_texture;   // white where the material has none
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform vec4 u_glow;        // xyz: the projector, w: half size (0: none)
uniform vec3 u_glow_color;  // linear
uniform float u_gloss_scale;  // 0 for a draw without the clear coat (a reflection), else 1
uniform sampler2D u_grain;    // GrainTile: a texel a cell of GRAIN_SCALE metres, repeating

// The sun's projection is orthographic (w is 1). A point off the map reads its clamped edge,
// which no caster is drawn into, and a depth past the far plane compares as the farthest (the
// map is fixed-point): in the sun either way, with no test here.
float sun_shadow(vec3 n) {
  vec3 p = v_shadow;
  float bias = 0.0008 + 0.0015 * (1.0 - max(dot(n, u_sun_dir), 0.0));
#if SHADOW_TAPS >= 4
  // Four bilinear compares (each already a 2 x 2 PCF in hardware) make a soft 4 x 4 edge.
  float lit = 0.0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      lit += texture(u_shadow_map, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * 1.5 * u_shadow_texel, p.z - bias));
  return lit * 0.25;
#else
  // One bilinear compare: a 2 x 2 PCF edge in a single fetch.
  return texture(u_shadow_map, vec3(p.xy, p.z - bias));
#endif
}

vec3 filmic(vec3 x) {
  x *= 0.85;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
)" GAMMA_GLSL R"(

void main() {
  float paint = v_color.a;
#if HAS_TEXTURE
  vec3 tint = u_color.rgb * texture(u_texture, v_uv).rgb;
#else
  vec3 tint = u_color.rgb;
#endif
  vec3 base = v_color.rgb * mix(vec3(1.0), tint, paint);
#if HAS_GRAIN
  float grain = v_surface.z;
  vec2 q = v_world.xz + vec2(v_world.y * 0.7);
  float grit = texture(u_grain, q * GRAIN_SCALE).r;
  base *= mix(1.0, 0.72 + 0.56 * grit, grain);
#endif
  vec3 n = normalize(v_normal);
  float ndl = max(dot(n, u_sun_dir), 0.0);
#if SUNLIT
  float shadow = ndl > 0.0 ? 1.0 : 0.0;
#else
  float shadow = ndl > 0.0 ? sun_shadow(n) : 0.0;
#endif
  vec3 ambient = mix(u_ground_color, u_sky_color, n.y * 0.5 + 0.5);
  vec3 color = base * (u_sun_color * ndl * shadow + ambient);

#if HAS_GLOSS
  vec3 v = normalize(u_camera_pos - v_world);
  float gloss = v_surface.x * u_gloss_scale;
  vec3 h = normalize(u_sun_dir + v);
  float power = mix(6.0, 300.0, gloss * gloss);
  float edge = 1.0 - max(dot(n, v), 0.0);
  float edge2 = edge * edge;
  float fresnel = edge2 * edge2 * edge;
  float f = mix(0.03, 0.08, gloss) + (1.0 - mix(0.03, 0.08, gloss)) * fresnel;
  color += u_sun_color * pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 40.0 * shadow * gloss * 0.6;
  vec3 r = reflect(-v, n);
  vec3 env = mix(u_ground_color * 0.8, u_sky_color * 1.6, smoothstep(-0.15, 0.35, r.y));
  color = mix(color, env, f * gloss * 0.85);
#endif

  color += base * v_surface.y * 3.0;
#if HAS_GLOW
  vec2 d = (v_world.xz - u_glow.xz) / u_glow.w;
  float spread = clamp(1.0 - dot(d, d), 0.0, 1.0);
  float near_ground = clamp(1.0 - (v_world.y - u_glow.y + 0.1) / 0.7, 0.0, 1.0);
  color += u_glow_color * (base + 0.05) * spread * spread * near_ground * 3.0 * max(n.y, 0.25);
#endif
  float dist = length(u_camera_pos - v_world) * u_fog_density;
  color = mix(color, u_fog_color, 1.0 - exp(-dist * dist));
  o_color = vec4(gamma(filmic(color)), u_color.a);
}
)";

// ---------------------------------------------------------------------------------------------
// Depth from the sun for the shadow map.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * u_model * vec4(a_position, 1.0); }
)";

const char* const kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// ---------------------------------------------------------------------------------------------
// The sky: a gradient from the haze at the horizon to blue overhead, and the sun's disc with its
// glow. One triangle covers the screen; the view ray comes from the inverse view-projection.
// The ray is found at the corners and interpolated: the far and near planes' points are linear
// across the screen, so this is exact.
const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inverse_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inverse_view_proj * vec4(p, 1.0, 1.0);
  v_ray = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_ray;
out vec4 o_color;
uniform vec3 u_sun_dir;
uniform vec3 u_fog_color;
vec3 filmic(vec3 x) {
  x *= 0.85;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
)" GAMMA_GLSL R"(
void main() {
  vec3 dir = normalize(v_ray);
  float up = dir.y;
  vec3 zenith = vec3(0.10, 0.26, 0.62);
  vec3 sky = mix(u_fog_color, zenith, pow(clamp(up, 0.0, 1.0), 0.55));
  sky = mix(sky, u_fog_color * 0.85, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sun_dir), 0.0);
  // sun^12 and sun^300 by squaring: a power is an exp2 and a log2 on a software rasteriser.
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s12 = s8 * s4, s300 = (s64 * s64) * (s64 * s64) * s32 * s12;
  sky += vec3(1.0, 0.8, 0.55) * (s12 * 0.35 + s300 * 1.5 + smoothstep(0.9994, 0.9997, sun) * 12.0);
  o_color = vec4(gamma(filmic(sky)), 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// The scene's frame onto the window: one triangle over the screen reading the scene's texture.
const char* const kPostVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The edge filter that stands in for multisampling where samples are dear: where the luma
// changes sharply across a pixel, the colour is blended along the edge (not across it); flat
// areas keep their pixel as it is. A software rasteriser pays for every read and runs every
// branch, and a bilinear read costs it about four plain ones, so the filter reads the 3x3 texels
// round the pixel once, plainly, and takes from them the corners' lumas (each the mean of four
// texels, what a bilinear read between them gives) and the near pair of blends, which lie within
// a texel of the middle; only the far pair, up to four texels away, is read bilinearly. Half the
// cost of nine bilinear reads, and the same picture within rounding.
const char* const kFxaaFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_frame;
uniform vec2 u_texel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(ivec2 p) { return texelFetch(u_frame, p, 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 lo_p = max(p - 1, ivec2(0)), hi_p = min(p + 1, textureSize(u_frame, 0) - 1);
  // cXY: the texel X - 1 across and Y - 1 up from this one; the edges of the frame repeat.
  vec3 c00 = at(lo_p), c10 = at(ivec2(p.x, lo_p.y)), c20 = at(ivec2(hi_p.x, lo_p.y));
  vec3 c01 = at(ivec2(lo_p.x, p.y)), middle = at(p), c21 = at(ivec2(hi_p.x, p.y));
  vec3 c02 = at(ivec2(lo_p.x, hi_p.y)), c12 = at(ivec2(p.x, hi_p.y)), c22 = at(hi_p);
  float m = luma(middle), l10 = luma(c10), l01 = luma(c01), l21 = luma(c21), l12 = luma(c12);
  float nw = 0.25 * (luma(c00) + l10 + l01 + m);
  float ne = 0.25 * (l10 + luma(c20) + m + l21);
  float sw = 0.25 * (l01 + m + luma(c02) + l12);
  float se = 0.25 * (m + l21 + l12 + luma(c22));
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0));  // texels along the edge
  // The near pair, a sixth of the way each side: bilinear blends of the texels at hand.
  vec2 near = clamp(dir / 6.0, vec2(-1.0), vec2(1.0)), f = abs(near);
  bool right = near.x >= 0.0, up = near.y >= 0.0;
  vec3 ahead = mix(mix(middle, right ? c21 : c01, f.x),
                   up ? mix(c12, right ? c22 : c02, f.x) : mix(c10, right ? c20 : c00, f.x), f.y);
  vec3 behind = mix(mix(middle, right ? c01 : c21, f.x),
                    up ? mix(c10, right ? c00 : c20, f.x) : mix(c12, right ? c02 : c22, f.x), f.y);
  vec3 a = 0.5 * (ahead + behind);
  vec2 far = dir * 0.5 * u_texel;
  vec3 b = a * 0.5 + 0.25 * (texture(u_frame, v_uv - far).rgb + texture(u_frame, v_uv + far).rgb);
  float lb = luma(b);
  vec3 smooth_color = (lb < lo || lb > hi) ? a : b;
  o_color = vec4(hi - lo < max(0.04, hi * 0.1) ? middle : smooth_color, 1.0);
}
)";

// The frame as it stands, filtered bilinearly: the scene scaled up onto the window. On llvmpipe
// this draw does it about a tenth faster than glBlitFramebuffer.
const char* const kCopyFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_frame;
void main() { o_color = texture(u_frame, v_uv); }
)";

}  // namespace bl::gl

/*
 * Settles the starting render quality from the GL's renderer string, its sample limit and the
 * environment. choose() works in layers: the defaults, the software settings, the overrides, then
 * the clamps, which come last so that they bind overrides too.
 */
#include "platform/render/gl/render_quality.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace bl {

namespace {

// `word` must be lower case already, as only `text` is lowered.
bool contains_word(std::string_view text, std::string_view word) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find(word) != std::string::npos;
}

// A number from the environment; false when unset or not a number (said once in the log).
bool env_number(const char* name, double& out) {
  const char* text = std::getenv(name);
  if (!text || !*text) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Trailing characters reject the whole value ("4x" stops at the x), and so do "inf" and "nan",
  // which strtod accepts.
  if (end == text || *end != '\0' || !std::isfinite(v)) {
    log_warn("renderer: %s='%s' is not a number; it is ignored", name, text);
    return false;
  }
  out = v;
  return true;
}

}  // namespace

bool RenderQuality::is_software_renderer(std::string_view gl_renderer) {
  for (std::string_view word : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
    if (contains_word(gl_renderer, word)) return true;
  return false;
}

RenderQuality RenderQuality::choose(std::string_view gl_renderer, int max_samples) {
  RenderQuality q;
  q.software = is_software_renderer(gl_renderer);
  // Read before the software settings, which depend on it: 0 on llvmpipe keeps the hardware
  // defaults.
  if (double v = 0; env_number("BAYLINE_SOFTWARE_GL", v)) q.software = v != 0.0;
  if (q.software) {
    q.samples = 0;
    q.scale = kSoftwareScale;
    q.dynamic_scale = true;
    q.shadow_taps = 1;
  }
  if (double v = 0; env_number("BAYLINE_MSAA", v)) q.samples = int(v);
  if (double v = 0; env_number("BAYLINE_RENDER_SCALE", v)) {
    q.scale = float(v);
    q.dynamic_scale = false;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  q.samples = std::clamp(q.samples, 0, std::max(0, max_samples));
  if (q.samples == 1) q.samples = 0;  // one sample is no multisampling
  q.scale = std::clamp(q.scale, 0.25f, 1.f);
  return q;
}

// 1920x1080 gives rung 0, 1280x720 rung 1.
int RenderQuality::lowest_rung(int width, int height) { return std::min(width, height) >= kLargeWindowSide ? 0 : 1; }

// 720 at 0.5 gives 360; 1 at 0.25 rounds to 0 and is raised to 1.
int RenderQuality::scaled(int pixels) const { return std::max(1, int(std::lround(float(pixels) * scale))); }

}  // namespace bl

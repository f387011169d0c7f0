// How the 3D scene is drawn for the GL it runs on: multisampling or a post-process edge filter,
// the internal resolution of the scene, the shadow map's size and taps. A GPU gets 4x MSAA at
// full resolution; a software rasteriser (llvmpipe, softpipe, SwiftShader), which pays for every
// sample and every pixel on the CPU, draws the scene at a lower resolution with the edge filter
// and a one-fetch shadow filter, and the UI still goes on top at full resolution.
//
// Environment overrides for players and benchmarks (each clamped to what the GL can do):
//   BAYLINE_MSAA=N          multisample count (0: the edge filter instead)
//   BAYLINE_RENDER_SCALE=S  the scene's resolution as a fraction of the window's, 0.25 to 1,
//                           held there (software GL otherwise lets it follow the frame time)
//   BAYLINE_SOFTWARE_GL=0|1 take the GL for hardware or software whatever it calls itself
#pragma once
#include <string_view>

namespace bl {

struct RenderQuality {
  static constexpr float kSoftwareScale = 0.5f;  // the scene's resolution on software GL, at first
  // How far the scene's resolution may follow the frame time on software GL (ResolutionGovernor):
  // up to 0.6 where frames have time to spare, never below the start. Measured on two cores,
  // 0.35 made the picture soft for about two frames a second: the passes at the window's size
  // (the UI, the scaling up) and the shadow map cost the same at any scene size. Above 0.6 the
  // larger targets took the run's peak memory past 150 MB.
  static constexpr float kSoftwareMinScale = kSoftwareScale;
  static constexpr float kSoftwareMaxScale = 0.6f;

  bool software = false;
  int samples = 4;          // 0: no MSAA, the edge filter (FXAA) smooths edges instead
  float scale = 1.f;        // the scene's pixels per window pixel along each side
  bool dynamic_scale = false;  // the scale follows the frame time (software GL, unless fixed by hand)
  int shadow_size = 1024;   // texels per side of the shadow map
  int shadow_taps = 4;      // hardware-filtered shadow lookups per pixel: 4 (soft) or 1

  // True for the renderer strings of the software rasterisers.
  static bool is_software_renderer(std::string_view gl_renderer);
  // The quality for a GL called `gl_renderer` that can do up to `max_samples`, with the
  // environment's overrides applied.
  static RenderQuality choose(std::string_view gl_renderer, int max_samples);
  // The scene's size in pixels for a window side of `pixels` (at least 1).
  int scaled(int pixels) const;
};

}  // namespace bl

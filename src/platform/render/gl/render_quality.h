// How the 3D scene is drawn for the GL it runs on: multisampling or a post-process edge filter,
// the internal resolution of the scene, the shadow map's size and taps. A GPU gets 4x MSAA at
// full resolution; a software rasteriser (llvmpipe, softpipe, SwiftShader), which pays for every
// sample and every pixel on the CPU, draws the scene at a lower resolution with the edge filter
// and a one-fetch shadow filter, and the UI still goes on top at full resolution. There the
// frame time picks a rung of a ladder of such settings (QualityGovernor), cheapest first.
//
// Environment overrides for players and benchmarks (each clamped to what the GL can do):
//   BAYLINE_MSAA=N          multisample count (0: the edge filter instead)
//   BAYLINE_RENDER_SCALE=S  the scene's resolution as a fraction of the window's, 0.25 to 1,
//                           held there (software GL otherwise lets it follow the frame time)
//   BAYLINE_SOFTWARE_GL=0|1 take the GL for hardware or software whatever it calls itself
#pragma once
#include <array>
#include <string_view>

namespace bl {

struct RenderQuality {
  // What software GL may draw as frames allow, cheapest first. Every rung keeps the edge filter
  // (about 3 ms a frame at half size on two cores, llvmpipe, 1280x720): a picture whose edges
  // roughen and smooth again as the load changes looks worse than one that is a little softer
  // throughout. Below half size a window of 720 rows bought about two frames a second for a much
  // softer picture, because the passes at the window's size (the UI, the scaling up) cost the
  // same at any scene size; so the rung under half size is only for a window whose shorter side
  // has 1080 pixels or more, where it still has as many scene pixels as the top rung at 720 and
  // the passes at the window's size take a third of the frame. Above 0.6 the larger targets
  // took the run's peak memory past 150 MB.
  struct Rung {
    float scale;
    bool edge_filter;
  };
  static constexpr std::array<Rung, 4> kSoftwareLadder{{{0.4f, true}, {0.5f, true}, {0.55f, true}, {0.6f, true}}};
  static constexpr int kLargeWindowSide = 1080;  // a shorter side from which the lowest rung may be taken
  // The cheapest rung of the ladder a drawable of `width` x `height` pixels may take, which is
  // also the one software GL starts on there.
  static int lowest_rung(int width, int height);
  static constexpr float kSoftwareScale = kSoftwareLadder[1].scale;  // the start below the large windows

  bool software = false;
  int samples = 4;          // 0: no MSAA, the edge filter (FXAA) smooths edges instead
  bool edge_filter = true;  // without MSAA: the edge filter runs
  float scale = 1.f;        // the scene's pixels per window pixel along each side
  bool dynamic_scale = false;  // the rung follows the frame time (software GL, unless the scale is set by hand)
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

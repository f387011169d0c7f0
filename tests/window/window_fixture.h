// The real game in a window under SDL's offscreen driver (llvmpipe; no X server needed): booted
// headless first, so the slow software drawing is spent only on the frames a test looks at.
// A window that cannot open fails the test with SDL's reason; nothing is skipped.
#pragma once
#include "support/script_text.h"
#include "support/temp_folder.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/hit_test.h"

namespace bl::test {

struct Pixel {
  int r = 0, g = 0, b = 0;
};

class WindowGame {
 public:
  // `adverts`: the house adverts on screen, as a player's window run has them, every load filling,
  // no frequency cap and no ad switch to look up. `gles`: the window asks for a GL ES 3.0 context first.
  // `settings`: the data folder's settings.json, when not empty (and adverts are off).
  explicit WindowGame(int width = 1280, int height = 720, bool adverts = false, bool gles = false,
                      const std::string& settings = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    log_set_quiet(true);
    if (adverts) write_bytes(folder_ / "settings.json", R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_min_interval_s": 0})");
    else if (!settings.empty()) write_bytes(folder_ / "settings.json", settings);
    runtime_ = std::make_unique<GameRuntime>(RuntimeConfig{folder_.path(), 60, 7, adverts});
    runtime_->services().set_screen_size(width, height);
    runtime_->start();
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.gles = gles;
    bool no_display = false;
    window_ = GameWindow::open(options, error_, no_display);
  }
  ~WindowGame() {
    window_.reset();
    runtime_.reset();
    log_set_quiet(false);
  }

  bool opened() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  GameRuntime& runtime() { return *runtime_; }
  Engine& engine() { return runtime_->engine(); }
  GameWindow& window() { return *window_; }

  // Headless frames (no window attached yet), then the window draws every frame from here on.
  void frames_headless(int n) {
    for (int k = 0; k < n; ++k) runtime_->step();
  }
  void attach() { window_->attach(*runtime_); }
  void frames(int n) {
    for (int k = 0; k < n; ++k) runtime_->step();
  }
  // Through the boot screen into the main menu without drawing (the boot scene's 2.2 s wait and a
  // frame over, unless told), then `drawn` frames in the window.
  void to_main_menu(int drawn = 2, int boot_frames = int(2.3f * 60.f) + 1) {
    frames_headless(boot_frames);
    ASSERT_EQ(engine().active_scene_name(), "Main");
    attach();
    frames(drawn);
  }
  std::string script(const std::string& text) { return run_script_text(*runtime_, text); }

  // The frame as it stands; pixel(x, y) with the origin at the top left, as a PNG has it.
  void grab() { ASSERT_TRUE(window_->read_pixels(pixels_, width_, height_)); }
  Pixel pixel(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4u;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel under a point in the input's convention (origin bottom left).
  Pixel pixel_at(glm::vec2 p) const { return pixel(int(p.x), height_ - 1 - int(p.y)); }

  // Synthetic events, as SDL delivers them from a real mouse or touch screen.
  void mouse(glm::vec2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(at.x);
    e.button.y = window_->height() - int(at.y);  // the window's own height: no frame need be grabbed first
    e.button.windowID = SDL_GetWindowID(window_->sdl_window());
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(window_->sdl_window());
    SDL_PushEvent(&e);
  }
  void pad_button(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = Uint8(b);
    e.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }
  void finger(std::int64_t id, glm::vec2 at, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / float(window_->width());
    e.tfinger.y = 1.f - at.y / float(window_->height());
    e.tfinger.pressure = 1.f;
    SDL_PushEvent(&e);
  }

 private:
  TempFolder folder_;
  std::unique_ptr<GameRuntime> runtime_;
  std::unique_ptr<GameWindow> window_;
  std::string error_;
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace bl::test

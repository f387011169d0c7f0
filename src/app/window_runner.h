// The window runner: the game in a resizable SDL2 window with an OpenGL 3.3 core context (or a
// GL ES 3.0 one, asked for first with --gles), in real time. Each frame: the window's events become input (keyboard, mouse, touch, gamepad),
// taps and drags go to the UI, the engine runs its frame (physics at its fixed step, then the
// per-frame steps) and draws: the 3D scene from the main camera, then every active canvas.
//
// Keys of the window itself: F11 or Alt+Enter fullscreen, F12 a screenshot into the data folder,
// Esc Back in the menus and Pause (or Resume) in a level, P / D / R the gear lever, M mute, C the
// level's view (the gamepad's X too); the arrows, Tab and Enter, and the gamepad's d-pad, left
// stick and A, move a focus through the buttons and press them (window_focus.h). While a
// full-screen advert is up it takes the input: a tap on its close button, Esc or the gamepad's B
// closes it, and nothing else reaches the game. A picture file
// dropped on the window while the garage shows becomes the player's picture. The window's
// size and fullscreen are kept in saved progress ("WindowWidth", "WindowHeight",
// "WindowFullscreen"); losing focus pauses a level and silences the game until focus returns, and
// an advert in front silences it until it closes. A phone's app events (to the background and
// back, low memory, terminating) are window_lifecycle.cpp's. With no display the run says so
// in one line, naming --headless, and exits 2.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "app/command_line.h"
#include "app/window_focus.h"
#include "app/window_pointer.h"
#include "platform/core/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/input/touch_drag.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/render/gl/ui_renderer.h"
#include "platform/render/quality_governor.h"

namespace bl {

class GameRuntime;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // tests and benchmarks: no window shown on a desktop
  // GL ES 3.0 first, desktop GL 3.3 core as the fallback (--gles, or BAYLINE_GLES=1 in the
  // environment); otherwise the other way round. A phone has only the first.
  bool gles = false;
};

// Seconds spent in the parts of the last frame.
struct FrameTimes {
  double logic = 0.0;  // game logic and physics: the frame without its drawing
  double scene = 0.0;  // 3D scene drawing
  double ui = 0.0;     // UI drawing
  double total = 0.0;
};

class GameWindow final : public FrameDrawer {
 public:
  // Null, with `error` set, when there is no display or neither a GL 3.3 core nor a GL ES 3.0
  // context; `no_display` tells the first from the second.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string& error, bool& no_display);
  // Starts SDL's video; false, with `error` set, when there is no display to show a window on.
  // Every successful call is matched by the window's own shutdown or by SDL_QuitSubSystem.
  static bool display_available(std::string& error);
  ~GameWindow() override;

  // Draws `runtime`'s engine and feeds its input from now on; the window's size becomes the
  // screen size the game sees.
  void attach(GameRuntime& runtime);
  void detach();
  // The window drawing `runtime`, or null (a headless run).
  static GameWindow* attached_to(const GameRuntime& runtime);

  // One real-time frame: the time since the last one (at most 0.1 s), the engine's frame; then,
  // if it came in under the display's interval, a wait for the rest of it. A screen that has
  // stood still for a while (the main menu waiting for the player) runs the engine's frame only
  // every few intervals; a waiting event (a touch, a key, the pointer moving) still gets one in
  // the next. True when the engine's frame ran.
  bool real_time_frame();
  // Whether a still screen's frames are spaced out as above (on unless turned off: the
  // autopilot's demo counts frames, and runs every one).
  void set_rest_when_still(bool on) { rest_when_still_ = on; }
  // How long a real-time frame that drew the scene took, without waiting for the display. Where
  // the renderer allows it (software GL), the scene's resolution follows it to hold the frame
  // rate (QualityGovernor, RenderQuality::kSoftwareLadder); real_time_frame() calls it, scripted
  // frames do not, so their pictures do not depend on the machine's speed. True when the drawing
  // changed rung.
  bool frame_took(double seconds);
  bool close_requested() const { return close_requested_; }

  // Draws the current frame again and saves it as a PNG.
  bool screenshot(const std::filesystem::path& file, std::string& error);
  // The frame's pixels, RGBA, rows top to bottom (for tests).
  bool read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

  void set_size(int width, int height);
  void toggle_fullscreen();
  int width() const { return drawable_w_; }
  int height() const { return drawable_h_; }
  SDL_Window* sdl_window() const { return window_; }
  // The window's context is GL ES (asked for with WindowOptions::gles, or the only one there was).
  bool gles() const { return gles_; }
  PointerRouter& pointer() { return pointer_; }
  // glFinish after each part of the drawing, so that FrameTimes say where the time goes.
  void set_measure(bool on);
  const FrameTimes& times() const { return times_; }
  // The last frame drew the 3D scene (rather than putting the kept one on again, or nothing).
  bool scene_drawn() const { return scene_drawn_; }
  // Every frame drawn whole, changed or not (benchmarks of the drawing's cost).
  void set_draw_every_frame(bool on) { draw_every_frame_ = on; }
  const SceneRenderer& scene_renderer() const { return *scene_; }
  SceneRenderer& scene_renderer() { return *scene_; }

  void draw(Engine& engine) override;
  // A key going down or up, as if it came from SDL: into the input, then the window's and the
  // game's keys. Scripts' `key` lands here while a window draws their run.
  void key_event(const SDL_KeyboardEvent& e);

  // A phone's app events (SDL_APP_*; window_lifecycle.cpp): to the background, back, low memory,
  // terminating. poll_events() hands them over; tests push them into the queue.
  void handle_app_event(Uint32 type);
  // Sent to the background and not back yet: nothing is drawn and the game is silent.
  bool in_background() const { return in_background_; }
  // Frames drawn and shown so far: a frame in which nothing changed is not drawn or shown again
  // (the window keeps showing the last one).
  long long frames_drawn() const { return frames_drawn_; }
  // The dashboard pads the last frame drew held (a finger, the mouse, a key or the pad on them).
  const std::vector<const Object*>& held_pads() const { return held_pads_; }

 private:
  GameWindow() = default;
  void poll_events();
  void handle_window_event(const SDL_WindowEvent& e);
  void handle_key(const SDL_KeyboardEvent& e);
  void handle_nav_key(const SDL_KeyboardEvent& e);
  void handle_pad_button(const SDL_ControllerButtonEvent& e);
  void handle_finger(const SDL_TouchFingerEvent& e);
  void handle_drop(const SDL_DropEvent& e);
  void refresh_size();
  void use_rung();  // the governor's rung, on the scene renderer from the next frame
  float screen_dpi() const;
  void read_display_rate();
  bool render(Engine& engine, float dt, bool full);
  void warm_up(Engine& engine);  // window_warm_up.cpp
  bool warm_up_turn_ = false;     // whose turn it is there
  std::size_t warm_up_meshes_ = 0;  // the meshes made there so far
  bool advert_in_front() const;
  void update_silence();
  void pause_running_level();
  void enter_background();
  void move_gear_lever(float value, bool relative);
  void save_window_prefs();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::optional<QualityGovernor> governor_;
  GameRuntime* runtime_ = nullptr;
  SdlInput sdl_input_;
  PointerRouter pointer_;
  TouchDrag look_;  // drags on the 3D view: the level's orbit and the garage's controls
  WindowFocus focus_;  // the gamepad's and the keyboard's way through the buttons
  int drawable_w_ = 0, drawable_h_ = 0;
  float pixel_ratio_ = 1.f;
  bool close_requested_ = false;
  bool screenshot_requested_ = false;
  bool measure_ = false;
  bool focused_ = true;  // the window has the keyboard focus
  bool in_background_ = false;
  long long frames_drawn_ = 0;
  FrameTimes times_;
  bool redraw_ = true;            // the next frame is drawn, changed or not
  bool draw_every_frame_ = false;
  bool scene_drawn_ = false;      // the last frame drew the scene
  double display_interval_ = 1.0 / 60.0;
  static constexpr int kStillFrames = 30;  // frames in a row that drew nothing: a still screen
  static constexpr int kStillStride = 4;   // its frames run every this many display intervals
  bool rest_when_still_ = true;
  int still_frames_ = 0;  // real-time frames in a row that drew nothing (out of the boot scene)
  int passed_ = 0;        // display intervals passed over since the last frame that ran
  std::chrono::steady_clock::time_point last_frame_{};
  std::chrono::steady_clock::time_point frame_start_{};
  float draw_dt_ = 0.f;
  std::vector<const Object*> held_pads_;  // reused every frame
  std::string notice_;
  double notice_until_ = 0.0;
};

// The whole windowed run for a parsed command line; returns the exit code.
int run_window(const CommandLine& line);
// Adds the window's script command (screenshot FILE); register_game() calls it.
void register_window_script();

}  // namespace bl

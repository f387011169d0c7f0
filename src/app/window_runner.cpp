#include "app/window_runner.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <ctime>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/game_keys.h"
#include "app/runtime.h"
#include "app/window_game.h"
#include "garage/picture_import.h"
#include "level/level_panels.h"
#include "platform/core/browser.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/screenshot.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/dashboard_hold.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// options_from in window_run.cpp reads these three keys by the same literal text, so a renamed key
// must change in both places or the saved size is lost.
constexpr const char* kPrefWidth = "WindowWidth";
constexpr const char* kPrefHeight = "WindowHeight";
constexpr const char* kPrefFullscreen = "WindowFullscreen";

// An environment switch: set, and neither empty nor "0".
bool env_flag(const char* name) {
  const char* v = SDL_getenv(name);
  return v && *v && SDL_strcmp(v, "0") != 0;
}

double seconds_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Asks for a context of one kind; null when the window cannot have one.
SDL_GLContext make_context(SDL_Window* window, bool gles) {
  // Asks for ES 3.0 or for core 3.3. A null result is how open() knows to try the other kind.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing.
bool GameWindow::display_available(std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A phone's back button comes to the game as AC_Back (the way back: a panel, a pause, "Quit?"),
  // instead of the system closing the game at the first press.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL falls back to drivers that show nothing when there is no display; only someone who asks
  // for one by name (tests, the screenshot script) gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    error = std::string("only SDL's '") + driver + "' video driver is available";
    return false;
  }
  return true;
}

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, std::string& error, bool& no_display) {
  no_display = false;
  if (!display_available(error)) {
    no_display = true;
    return nullptr;
  }
#if defined(__GLIBC__)
  // A software GL's textures and framebuffers are heap blocks of a megabyte or more, made anew
  // each time the drawing changes rung. glibc raises its threshold for mapping a block on its own
  // to the size of each such block freed, after which they come from the heap and fragment it;
  // held at 256 KB they go back to the system when freed: 2.6 MB less at the peak on all cores.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  std::unique_ptr<GameWindow> w(new GameWindow());
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow("Bayline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 320),
                                std::max(options.height, 240), flags);
  if (!w->window_) {
    error = std::string("the window could not be made: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 240);
  const bool gles_first = options.gles || env_flag("BAYLINE_GLES");
  for (const bool gles : {gles_first, !gles_first}) {
    w->context_ = make_context(w->window_, gles);
    if (w->context_) break;
  }
  if (!w->context_) {
    error = std::string("neither an OpenGL 3.3 core nor a GL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(1);
  w->gles_ = gl::is_gles();
  log_info("window: asked for %s first, got a %s context", gles_first ? "GL ES 3.0" : "OpenGL 3.3 core",
           w->gles_ ? "GL ES" : "desktop OpenGL");
  w->scene_ = std::make_unique<SceneRenderer>();
  if (!w->scene_->init(error)) {
    error = "the renderer could not start: " + error;
    return nullptr;
  }
  w->ui_ = std::make_unique<UiRenderer>();
  if (!w->ui_->init(error)) return nullptr;
  w->refresh_size();
  if (w->scene_->quality().dynamic_scale) {
    // On the cheapest rung the window's size allows.
    const int start = RenderQuality::lowest_rung(w->drawable_w_, w->drawable_h_);
    w->governor_.emplace(start, int(RenderQuality::kSoftwareLadder.size()));
    w->governor_->set_lowest(start);
    w->use_rung();
  }
  w->read_display_rate();
  w->last_frame_ = std::chrono::steady_clock::now();
  return w;
}

GameWindow::~GameWindow() {
  detach();
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  ui_.reset();
  scene_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
#if defined(__GLIBC__)
  // A software GL's context leaves megabytes of its compiler's small blocks freed in the middle
  // of the heap, which glibc keeps resident: a window opened after this one (a phone's surface
  // made again after the game comes back) would otherwise hold both.
  malloc_trim(0);
#endif
}

namespace {
// The windows drawing a runtime; one in a game, a few in tests. Main thread only.
std::vector<GameWindow*>& attached_windows() {
  static std::vector<GameWindow*> list;
  return list;
}
}  // namespace

GameWindow* GameWindow::attached_to(const GameRuntime& runtime) {
  for (GameWindow* w : attached_windows())
    if (w->runtime_ == &runtime) return w;
  return nullptr;
}

void GameWindow::attach(GameRuntime& runtime) {
  detach();
  runtime_ = &runtime;
  attached_windows().push_back(this);
  runtime.engine().set_drawer(this);
  runtime.services().url_opener = open_in_browser;
  runtime.before_frame = [this] {
    frame_start_ = std::chrono::steady_clock::now();
    poll_events();
  };
  refresh_size();
  redraw_ = true;
}

void GameWindow::detach() {
  if (!runtime_) return;
  auto& list = attached_windows();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  runtime_->engine().set_drawer(nullptr);
  runtime_->services().url_opener = nullptr;
  runtime_->before_frame = nullptr;
  runtime_ = nullptr;
}

void GameWindow::refresh_size() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
  pixel_ratio_ = ww > 0 ? float(drawable_w_) / float(ww) : 1.f;
  if (governor_ && governor_->set_lowest(RenderQuality::lowest_rung(drawable_w_, drawable_h_))) {
    use_rung();
    log_info("renderer: the window is smaller; the scene is now drawn at %.0f%% of it",
             double(scene_->quality().scale) * 100.0);
  }
  if (runtime_) {
    HeadlessServices& services = runtime_->services();
    services.set_screen_size(drawable_w_, drawable_h_);
    const float dpi = screen_dpi();
    services.set_screen_dpi(dpi);
    services.set_safe_margin_px(float(runtime_->settings().hud_safe_margin_mm) * dpi / 25.4f);
  }
}

// The drawable's pixels per inch: BAYLINE_DPI where it is set (a platform that does not say, or
// says wrong), else what SDL reads from the display, else 0 (not known: sizes stay as laid out).
float GameWindow::screen_dpi() const {
  if (const char* v = SDL_getenv("BAYLINE_DPI"); v && *v) {
    const double dpi = SDL_strtod(v, nullptr);
    if (dpi >= 50.0 && dpi <= 2000.0) return float(dpi);
    if (log_first_time("window: BAYLINE_DPI")) log_warn("window: BAYLINE_DPI='%s' is not a DPI from 50 to 2000; ignored", v);
  }
  float diagonal = 0.f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.f)) return 0.f;
  // SDL measures the display in its own points; the drawable may have more pixels than that.
  return diagonal * pixel_ratio_;
}

void GameWindow::set_size(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  refresh_size();
}

void GameWindow::toggle_fullscreen() {
  // SDL's desktop fullscreen flag includes the plain fullscreen bit, so the test is true in either
  // fullscreen mode.
  const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  refresh_size();
  save_window_prefs();
}

void GameWindow::save_window_prefs() {
  if (!runtime_) return;
  PrefStore& prefs = runtime_->prefs();
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  prefs.set_int(kPrefFullscreen, full ? 1 : 0);
  // In fullscreen the stored size is left alone, so the last windowed size survives. It is kept in
  // window units, which SDL_CreateWindow expects, not in drawable pixels.
  if (!full) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    prefs.set_int(kPrefWidth, w);
    prefs.set_int(kPrefHeight, h);
  }
}

// ---------------------------------------------------------------------------------------------
// Events.
void GameWindow::poll_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (runtime_) sdl_input_.handle(e, runtime_->input(), drawable_h_, pixel_ratio_);
    switch (e.type) {
      case SDL_QUIT:
        close_requested_ = true;
        if (runtime_) runtime_->services().quit();
        break;
      case SDL_WINDOWEVENT: handle_window_event(e.window); break;
      case SDL_KEYDOWN: handle_key(e.key); break;
      case SDL_CONTROLLERBUTTONDOWN: handle_pad_button(e.cbutton); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: handle_finger(e.tfinger); break;
      case SDL_DROPFILE: handle_drop(e.drop); break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
      case SDL_APP_LOWMEMORY:
      case SDL_APP_TERMINATING: handle_app_event(e.type); break;
      default: break;
    }
  }
  if (runtime_) {
    pointer_.update(runtime_->engine(), runtime_->input());
    if (pointer_.press_on_view()) look_.update(runtime_->input(), drawable_w_, drawable_h_);
    // The focus waits behind an advert: neither the keys nor the pad move or press it.
    if (!advert_in_front()) focus_.update(runtime_->engine(), runtime_->input());
    update_silence();
  }
}

// The game falls silent behind another window and behind an advert, as a phone's game does
// behind another screen; the volume is kept for when it comes back.
void GameWindow::update_silence() {
  if (!runtime_) return;
  const bool silent = !focused_ || in_background_ || advert_in_front();
  if (runtime_->audio().suspended() != silent) runtime_->audio().set_suspended(silent);
}

void GameWindow::handle_window_event(const SDL_WindowEvent& e) {
  // What the window shows may have been lost (uncovered, shown again, moved to another display).
  if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SHOWN || e.event == SDL_WINDOWEVENT_RESTORED ||
      e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
    redraw_ = true;
    read_display_rate();
  }
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
    refresh_size();
    if (e.event == SDL_WINDOWEVENT_RESIZED) save_window_prefs();
  } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && runtime_) {
    // A player coming back is met by the paused game, not by an advert that the pause asked for.
    runtime_->ad_cap().set_window_away(true);
    pause_running_level();
    focused_ = false;  // silent behind another window, volume kept
    update_silence();
  } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED && runtime_) {
    runtime_->ad_cap().set_window_away(false);
    focused_ = true;
    update_silence();
  }
}

void GameWindow::pause_running_level() {
  if (!runtime_) return;
  Engine& engine = runtime_->engine();
  // Behind an advert the game already stands still; pausing would ask for another advert.
  if (!advert_in_front() && level_pausable(engine)) call_menu_operation(engine, "Pause");
}

bool GameWindow::advert_in_front() const { return runtime_ && runtime_->game_held_by_advert(); }

void GameWindow::move_gear_lever(float value, bool relative) {
  // Under a panel the shoulders wait, as the lever keys do: the panel has the level.
  if (!runtime_ || level_covered(runtime_->engine())) return;
  for (Vantor_UIDashboardButton* c : Vantor_UIDashboardButton::enabled_controls()) {
    if (&c->engine() != &runtime_->engine() || c->_buttonType != ControlKind::Gear) continue;
    ScrollBar* bar = c->gear_slider();
    if (!bar || !bar->active_and_enabled()) continue;
    bar->set_value(relative ? bar->value() + value : value);
    return;
  }
}

// Arrows, Tab and Enter move through the buttons and press one; held arrows repeat. In a running
// level with no panel over it nothing holds the focus, so the arrows only drive.
void GameWindow::handle_nav_key(const SDL_KeyboardEvent& e) {
  // Only one move is kept until the next focus update, so a later key in the same poll replaces an
  // earlier one. Enter ignores repeats, so holding it presses once, and leaves Alt+Enter to the
  // fullscreen switch.
  const SDL_Keycode k = e.keysym.sym;
  if (k == SDLK_UP) focus_.key_move(NavMove::Up);
  else if (k == SDLK_DOWN) focus_.key_move(NavMove::Down);
  else if (k == SDLK_LEFT) focus_.key_move(NavMove::Left);
  else if (k == SDLK_RIGHT) focus_.key_move(NavMove::Right);
  else if (k == SDLK_TAB) focus_.key_move((e.keysym.mod & KMOD_SHIFT) ? NavMove::Previous : NavMove::Next);
  else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !(e.keysym.mod & KMOD_ALT) && !e.repeat) focus_.key_activate();
}

// The window's own keys first; the game's keys (game_keys.h) are the same for a script.
void GameWindow::handle_key(const SDL_KeyboardEvent& e) {
  if (!advert_in_front()) handle_nav_key(e);
  if (e.repeat) return;
  const SDL_Keycode k = e.keysym.sym;
  if (k == SDLK_F11 || (k == SDLK_RETURN && (e.keysym.mod & KMOD_ALT))) toggle_fullscreen();
  else if (k == SDLK_F12) screenshot_requested_ = true;
  else if (runtime_) game_key(*runtime_, e);
}

void GameWindow::key_event(const SDL_KeyboardEvent& e) {
  if (!runtime_) return;
  sdl_key_to_input(e, runtime_->input());
  if (e.type == SDL_KEYDOWN) handle_key(e);
}

void GameWindow::handle_pad_button(const SDL_ControllerButtonEvent& e) {
  if (!runtime_) return;
  Engine& engine = runtime_->engine();
  if (advert_in_front()) {
    // B (or Back, or Start) closes the advert in front; the game's buttons wait for it.
    if (e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_BACK || e.button == SDL_CONTROLLER_BUTTON_START)
      runtime_->ad_screen().close_top();
    return;
  }
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_START: escape_pressed(engine); break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: back_pressed(engine); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: move_gear_lever(-0.5f, true); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: move_gear_lever(0.5f, true); break;
    case SDL_CONTROLLER_BUTTON_X: next_view(engine); break;
    default: break;
  }
}

void GameWindow::handle_finger(const SDL_TouchFingerEvent& e) {
  if (!runtime_) return;
  // SDL gives finger positions as fractions from the top left, while the router wants pixels from
  // the bottom left. In a 1280x720 drawable, (0.5, 0.25) becomes (640, 540).
  const glm::vec2 at{e.x * float(drawable_w_), float(drawable_h_) - e.y * float(drawable_h_)};
  Engine& engine = runtime_->engine();
  Input& input = runtime_->input();
  const auto finger = std::int64_t(e.fingerId);
  if (e.type == SDL_FINGERDOWN) pointer_.finger_down(engine, input, finger, at);
  else if (e.type == SDL_FINGERMOTION) pointer_.finger_move(engine, input, finger, at);
  else pointer_.finger_up(engine, input, finger, at);
}

// A file dropped on the window: the player's picture, while the garage shows.
void GameWindow::handle_drop(const SDL_DropEvent& e) {
  if (!e.file) return;
  // SDL hands over ownership of the name, so it is copied and then freed before the runtime check,
  // which may return early.
  const std::filesystem::path file = e.file;
  SDL_free(e.file);
  if (!runtime_) return;
  std::string message;
  import_dropped_picture(runtime_->engine(), file, message);
  if (!message.empty()) {
    notice_ = message;
    // Measured in unscaled time, so the notice also runs out while the game's own time is slowed
    // or stopped.
    notice_until_ = runtime_->engine().time().unscaled_time + 3.0;
  }
}

// ---------------------------------------------------------------------------------------------
// Frames and drawing.
// The governor is told the frame's own time, without the wait for the display, and only for
// frames that drew the scene: a frame that drew little or nothing says nothing about the cost of
// the drawing. Frames come at most at the display's rate, also where the swap does not wait for
// it (offscreen, some drivers): a frame that came in early waits out the rest of the interval.
bool GameWindow::real_time_frame() {
  if (!runtime_) return false;
  // Nothing is drawn, so no swap waits for the display: wait for an event instead of spinning.
  if (in_background_) SDL_WaitEventTimeout(nullptr, 100);
  const auto now = std::chrono::steady_clock::now();
  const auto next = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(display_interval_));
  // Half a second with nothing new to show: the game's logic, the UI's layout and the scene's
  // gathering still cost a frame's share of a core each interval, for nothing on screen. Such a
  // screen is looked at again every fourth interval, which is soon enough for whatever changes
  // by itself (a timer, a reply from the network); a waiting event runs the frame at once.
  if (rest_when_still_ && !in_background_ && still_frames_ >= kStillFrames && ++passed_ < kStillStride) {
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      std::this_thread::sleep_until(next);
      return false;
    }
  }
  passed_ = 0;
  const double interval = seconds_between(last_frame_, now);
  const float dt = float(std::clamp(interval, 0.0, 0.1));
  last_frame_ = now;
  const long long drawn = frames_drawn_;
  runtime_->step(dt);
  const bool still = frames_drawn_ == drawn && !in_background_ && runtime_->engine().active_scene_index() != 0;
  still_frames_ = still ? still_frames_ + 1 : 0;
  const auto done = std::chrono::steady_clock::now();
  times_.total = seconds_between(now, done);
  times_.logic = std::max(0.0, times_.total - times_.scene - times_.ui);
  if (scene_drawn_) frame_took(times_.total);
  scene_drawn_ = false;
  if (done < next) std::this_thread::sleep_until(next);
  return true;
}

// The display's refresh interval; 60 a second where the display does not say.
void GameWindow::read_display_rate() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  display_interval_ = 1.0 / (known ? double(mode.refresh_rate) : 60.0);
}

bool GameWindow::frame_took(double seconds) {
  if (!governor_ || !governor_->frame(seconds)) return false;
  use_rung();
  const RenderQuality::Rung& rung = RenderQuality::kSoftwareLadder[std::size_t(governor_->rung())];
  log_info("renderer: frames took %.1f ms; the scene is now drawn at %.0f%% of the window, %s the edge filter",
           governor_->average() * 1000.0, double(rung.scale) * 100.0, rung.edge_filter ? "with" : "without");
  return true;
}

void GameWindow::use_rung() {
  const RenderQuality::Rung& rung = RenderQuality::kSoftwareLadder[std::size_t(governor_->rung())];
  scene_->set_scale(rung.scale);
  scene_->set_edge_filter(rung.edge_filter);
}

void GameWindow::set_measure(bool on) {
  measure_ = on;
  scene_->set_timed(on);
}

// Draws the frame unless nothing in it changed: a scene that would come out as last drawn is put
// on again from the texture it was kept in (software GL), so only the UI is drawn anew, and a
// frame whose scene and UI are both the same is not drawn at all (the window keeps showing it).
// True when it drew. `full`: the scene drawn whatever (a screenshot reads the frame back).
bool GameWindow::render(Engine& engine, float dt, bool full) {
  SDL_GL_MakeCurrent(window_, context_);
  const auto t0 = std::chrono::steady_clock::now();
  const bool scene_changed = scene_->prepare(engine, drawable_w_, drawable_h_);
  UiFrame frame;
  frame.width = drawable_w_;
  frame.height = drawable_h_;
  frame.dt = dt;
  if (runtime_) {
    const Input& in = runtime_->input();
    frame.pointer = in.pointer_position();
    frame.pointer_held = in.pointer_held();
  }
  frame.pressed = pointer_.pressed(engine);
  frame.focused = focus_.shown(engine);
  held_pads_.clear();
  // Under a panel the car's controls are let go, so no pad shows held whatever keys are down.
  if (runtime_ && !level_covered(engine)) {
    for (const Vantor_UIDashboardButton* c : Vantor_UIDashboardButton::enabled_controls())
      if (&c->engine() == &engine && control_looks_held(*c, runtime_->input())) held_pads_.push_back(&c->object());
  }
  frame.held_pads = &held_pads_;
  const double now = engine.time().unscaled_time;
  if (now < notice_until_) frame.notice = notice_;
  const bool ui_changed = ui_->build(engine, frame);
  const bool redraw = full || redraw_ || draw_every_frame_;
  if (!scene_changed && !ui_changed && !redraw) {
    // A frame of the boot scene's wait, with nothing to draw, gets the main scene's drawing
    // ready. Only there: a step can take a software GL tens of milliseconds (hundreds on a
    // first launch, before the driver has cached its shaders). Not in the frame that ends the
    // wait: the main scene is built at its end, and the title would stand still for both.
    if (engine.active_scene_index() == 0 && !engine.load_pending()) warm_up(engine);
    times_.scene = times_.ui = 0.0;
    scene_drawn_ = false;
    return false;
  }
  redraw_ = false;
  scene_drawn_ = scene_changed || full || draw_every_frame_ || !scene_->present_kept(drawable_w_, drawable_h_);
  if (scene_drawn_) scene_->render(engine);
  if (measure_) glFinish();
  const auto t1 = std::chrono::steady_clock::now();
  ui_->paint();
  if (measure_) glFinish();
  const auto t2 = std::chrono::steady_clock::now();
  times_.scene = seconds_between(t0, t1);
  times_.ui = seconds_between(t1, t2);
  return true;
}

void GameWindow::draw(Engine& engine) {
  // In the background the surface may be gone (a phone takes it away), and no one looks.
  if (in_background_) return;
  if (!render(engine, engine.time().unscaled_delta_time, screenshot_requested_)) return;
  if (screenshot_requested_ && runtime_) {
    screenshot_requested_ = false;
    char name[64];
    const std::time_t t = std::time(nullptr);
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&t));
    const std::filesystem::path file = runtime_->data_folder() / name;
    std::string error;
    if (save_framebuffer_png(drawable_w_, drawable_h_, file, error)) {
      log_info("window: screenshot saved to %s", file.c_str());
      notice_ = "Screenshot saved: " + file.filename().string();
    } else {
      log_warn("window: %s", error.c_str());
      notice_ = "Screenshot not saved";
    }
    notice_until_ = engine.time().unscaled_time + 2.5;
  }
  SDL_GL_SwapWindow(window_);
  ++frames_drawn_;
}

bool GameWindow::screenshot(const std::filesystem::path& file, std::string& error) {
  if (!runtime_) {
    error = "the window shows no game";
    return false;
  }
  render(runtime_->engine(), 0.f, true);
  return save_framebuffer_png(drawable_w_, drawable_h_, file, error);
}

bool GameWindow::read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!runtime_) return false;
  render(runtime_->engine(), 0.f, true);
  width = drawable_w_;
  height = drawable_h_;
  std::vector<std::uint8_t> flipped(std::size_t(width) * std::size_t(height) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  rgba.resize(flipped.size());
  const std::size_t stride = std::size_t(width) * 4u;
  for (int y = 0; y < height; ++y)
    std::copy_n(flipped.data() + std::size_t(height - 1 - y) * stride, stride, rgba.data() + std::size_t(y) * stride);
  return true;
}

}  // namespace bl

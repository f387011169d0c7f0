#include "app/game_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "app/runtime.h"
#include "app/script_registry.h"
#include "app/window_game.h"
#include "app/window_runner.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// The gear lever of the active dashboard, when it is showing.
ScrollBar* gear_lever(Engine& engine) {
  for (Vantor_UIDashboardButton* c : Vantor_UIDashboardButton::enabled_controls()) {
    if (&c->engine() != &engine || c->_buttonType != ControlKind::Gear) continue;
    ScrollBar* bar = c->gear_slider();
    return bar && bar->active_and_enabled() ? bar : nullptr;
  }
  return nullptr;
}

bool is_back(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_AC_BACK; }

}  // namespace

void game_key(GameRuntime& runtime, const SDL_KeyboardEvent& e) {
  if (e.type != SDL_KEYDOWN || e.repeat) return;
  const SDL_Keycode k = e.keysym.sym;
  Engine& engine = runtime.engine();
  if (runtime.game_held_by_advert()) {
    // The advert in front takes the keys: Esc closes it, the game's keys wait for it.
    if (is_back(k)) runtime.ad_screen().close_top();
    return;
  }
  // Under the pause panel the lever keys wait, as the view key does: a P there would park a level
  // that stands still, its completion behind the pause panel. Under an end panel the level is
  // over and the keys are the panel's.
  ScrollBar* lever = level_paused(engine) || level_over(engine) ? nullptr : gear_lever(engine);
  if (is_back(k)) escape_pressed(engine);
  else if (k == SDLK_p && lever) lever->set_value(0.f);
  else if (k == SDLK_r && lever) lever->set_value(1.f);
  else if ((k == SDLK_g || (k == SDLK_d && (e.keysym.mod & KMOD_SHIFT))) && lever) lever->set_value(0.5f);
  // D also steers right, so on its own it only takes the lever out of park into drive.
  else if (k == SDLK_d && lever && lever->value() == 0.f) lever->set_value(0.5f);
  else if (k == SDLK_m) toggle_mute(engine);
  else if (k == SDLK_c) next_view(engine);
}

void send_key(GameRuntime& runtime, const SDL_KeyboardEvent& e) {
  if (GameWindow* window = GameWindow::attached_to(runtime)) {
    window->key_event(e);
    return;
  }
  sdl_key_to_input(e, runtime.input());
  game_key(runtime, e);
}

bool key_event_named(std::string_view name, bool down, SDL_KeyboardEvent& e, std::string& error) {
  std::string sdl_name(name);
  for (char& c : sdl_name)
    if (c == '_') c = ' ';
  // Both look-ups read SDL's fixed tables, so they need no video or keyboard started.
  const SDL_Keycode code = sdl_name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(sdl_name.c_str());
  if (code == SDLK_UNKNOWN) {
    error = "'" + std::string(name) + "' is not a key name SDL knows (W, Up, Space, Escape, AC_Back, ...)";
    return false;
  }
  e = SDL_KeyboardEvent{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.keysym.sym = code;
  e.keysym.scancode = SDL_GetScancodeFromName(sdl_name.c_str());
  return true;
}

namespace {

bool cmd_key(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  const std::string& how = call.arg(1);
  if (how != "down" && how != "up") return call.fail("'" + how + "' is neither down nor up");
  SDL_KeyboardEvent e{};
  std::string error;
  if (!key_event_named(call.arg(0), how == "down", e, error)) return call.fail(error);
  // A held Shift key shifts the press, as SDL's own modifier state would.
  if (call.runtime.input().key_held(Key::Shift)) e.keysym.mod = KMOD_LSHIFT;
  send_key(call.runtime, e);
  return true;
}

}  // namespace

void register_key_script() { register_script_command("key", "key NAME down|up", cmd_key); }

}  // namespace bl

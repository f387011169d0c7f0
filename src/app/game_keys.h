// The game's keys, one path for a window's key events and a script's `key NAME down|up`, so a
// script drives exactly as a player at the keyboard does:
//   - the key's held state goes into the engine's input (arrows or WASD drive and steer, Space
//     the handbrake, I or E the engine), where the car reads it every frame with its own ramps;
//   - on a press: Esc (or a phone's Back, AC_Back) as escape_pressed (window_game.h) says,
//     P / R / G the gear lever to park / reverse / drive, D out of park into drive (Shift+D
//     to drive from anywhere), M mute, C the level's view. While a full-screen advert
//     is up it takes the keys: Esc or Back closes it and nothing else reaches the game.
// What only a window has (fullscreen, screenshots, the focus through the buttons) stays in the
// window runner.
#pragma once
#include <SDL2/SDL_events.h>

#include <string>
#include <string_view>

namespace bl {

class GameRuntime;

// The game's action for a key press (repeats and releases do nothing here).
void game_key(GameRuntime& runtime, const SDL_KeyboardEvent& event);
// A key event as a script sends it: through the window when one draws the runtime (its focus
// and window keys included), else into the input (sdl_key_to_input) and game_key.
void send_key(GameRuntime& runtime, const SDL_KeyboardEvent& event);

// A key event from an SDL key name ("W", "Up", "Space", "Escape", "AC Back"; case does not
// matter, an underscore stands for a space). False, with `error` set, for a name SDL does not know.
bool key_event_named(std::string_view name, bool down, SDL_KeyboardEvent& event, std::string& error);

// Registers the script command `key NAME down|up`.
void register_key_script();

}  // namespace bl

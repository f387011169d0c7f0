// SDL events to engine input: the keyboard, the mouse as the primary pointer and its wheel, and
// the first game controller (plugged in or out at any time). Touch is routed by the window runner,
// which knows the on-screen controls; mouse events SDL makes up from touches are ignored here.
//
// Screen points are turned into the input's pixels (origin bottom left) with the window's pixel
// ratio, so a HiDPI window reads the same as any other.
#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

namespace bl {

class Input;

// A key going down or up, as the engine's input holds it; keys the game does not know change
// nothing. SdlInput::handle uses it, and so do scripts' key presses.
void sdl_key_to_input(const SDL_KeyboardEvent& event, Input& input);

class SdlInput {
 public:
  ~SdlInput();

  // `drawable_height` in pixels, `pixel_ratio` drawable pixels per window point.
  void handle(const SDL_Event& event, Input& input, int drawable_height, float pixel_ratio);
  bool pad_connected() const { return pad_ != nullptr; }

 private:
  void open_pad(int device_index, Input& input);
  void close_pad(Input& input);

  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID pad_id_ = -1;
};

}  // namespace bl

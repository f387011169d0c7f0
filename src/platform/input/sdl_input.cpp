/*
 * Translates one SDL event at a time into writes on the Input that the caller passes in. Small
 * lookup functions turn SDL codes into the engine's enums and return false for codes without an
 * entry, so such an event writes no key, axis or button. The state kept between events is the open
 * controller and its instance id: a device-added event fills both, axis and button events are
 * matched against the id, and the removal event for that id resets them.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace bl {

namespace {

// Matches key codes, not scancodes, so letters follow the keyboard layout: the key that types W
// counts as W wherever it sits. `out` is untouched when the result is false.
bool key_of(SDL_Keycode code, Key& out) {
  switch (code) {
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_w: out = Key::W; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_LSHIFT: case SDLK_RSHIFT: out = Key::Shift; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_i: case SDLK_e: out = Key::StartEngine; return true;
    default: return false;
  }
}

bool pad_axis_of(Uint8 axis, Input::PadAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = Input::PadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = Input::PadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = Input::PadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = Input::PadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = Input::PadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = Input::PadAxis::RightTrigger; return true;
    default: return false;
  }
}

// On an Xbox-style layout A is the bottom face button, hence South, and B the right one, hence
// East.
bool pad_button_of(Uint8 button, Input::PadButton& out) {
  using B = Input::PadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = B::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = B::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = B::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = B::North; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = B::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = B::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = B::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = B::Start; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = B::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = B::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = B::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = B::DpadRight; return true;
    default: return false;
  }
}

}  // namespace

void sdl_key_to_input(const SDL_KeyboardEvent& e, Input& input) {
  Key key{};
  if (key_of(e.keysym.sym, key)) input.set_key(key, e.type == SDL_KEYDOWN);
  // Any press marks the keyboard as the last device, even a key without a mapping; a release does
  // not.
  if (e.type == SDL_KEYDOWN) input.set_last_device(InputDevice::Keyboard);
}

SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void SdlInput::open_pad(int device_index, Input& input) {
  // The first controller opened keeps its place: a second one is ignored while `pad_` is set.
  // Joysticks without a controller mapping are passed over too.
  if (pad_ || !SDL_IsGameController(device_index)) return;
  pad_ = SDL_GameControllerOpen(device_index);
  if (!pad_) {
    log_warn("input: the game controller %d could not be opened: %s", device_index, SDL_GetError());
    return;
  }
  // The device index is only good for opening; later events name the pad by its instance id, so
  // that is what must be remembered.
  pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  input.set_pad_connected(true);
  log_info("input: game controller '%s' connected", SDL_GameControllerName(pad_));
}

void SdlInput::close_pad(Input& input) {
  if (!pad_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  // SDL's instance ids are not negative, so -1 matches no pad.
  pad_id_ = -1;
  input.set_pad_connected(false);
  log_info("input: game controller disconnected");
}

void SdlInput::handle(const SDL_Event& e, Input& input, int drawable_height, float pixel_ratio) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      sdl_key_to_input(e.key, input);
      break;
    case SDL_FINGERDOWN:
      input.set_last_device(InputDevice::Touch);
      break;
    case SDL_MOUSEMOTION:
      // Motion passes the current held state back in, so moving neither presses nor releases. With
      // a pixel ratio of 2 and a height of 1600, a y of 100 points becomes 1600 - 200 = 1400.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.set_pointer({float(e.motion.x) * pixel_ratio, float(drawable_height) - float(e.motion.y) * pixel_ratio},
                          input.pointer_held());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Any mouse button marks the last device, but only the left one moves or presses the pointer
      // below.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.type == SDL_MOUSEBUTTONDOWN) input.set_last_device(InputDevice::Keyboard);
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.set_pointer({float(e.button.x) * pixel_ratio, float(drawable_height) - float(e.button.y) * pixel_ratio},
                          e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports its notches with the opposite sign, so they are negated to keep up
      // positive.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        input.add_scroll(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal event below it is an instance id.
      open_pad(e.cdevice.which, input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && e.cdevice.which == pad_id_) close_pad(input);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      Input::PadAxis axis{};
      if (pad_ && e.caxis.which == pad_id_ && pad_axis_of(e.caxis.axis, axis)) {
        // SDL's axis values are 16-bit: 32767 gives exactly 1, and 16384 about 0.5.
        float v = float(e.caxis.value) / 32767.f;
        // SDL's y points down; the input's up.
        if (axis == Input::PadAxis::LeftY || axis == Input::PadAxis::RightY) v = -v;
        input.set_pad_axis(axis, v < -1.f ? -1.f : v);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Input::PadButton button{};
      if (pad_ && e.cbutton.which == pad_id_ && pad_button_of(e.cbutton.button, button))
        input.set_pad_button(button, e.type == SDL_CONTROLLERBUTTONDOWN);
      if (e.type == SDL_CONTROLLERBUTTONDOWN) input.set_last_device(InputDevice::Gamepad);
      break;
    }
    default:
      break;
  }
}

}  // namespace bl

#include "flow/help_card.h"

#include "flow/canvas_manager.h"
#include "level/camera_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
constexpr const char* kSeenKey = "HelpSeen";
}

const char* HelpCard::controls_for(InputDevice device) {
  switch (device) {
    case InputDevice::Touch:
      return "Hold Gas and Brake, and the arrows or the wheel\n"
             "Slide the lever: D to drive, R to reverse, P to park\n"
             "View: the view button   Drag the view to look around";
    case InputDevice::Gamepad:
      return "Left stick steers, RT is gas, LT is brake\n"
             "A: handbrake   Y: engine\n"
             "LB / RB: gear lever   X: view\n"
             "Start: pause   B: back\n"
             "Menus: d-pad or stick to choose, A to press";
    case InputDevice::Keyboard: break;
  }
  return "W / S or Up / Down: gas and brake\n"
         "A / D or Left / Right: steer   Space: handbrake\n"
         "E: engine   P, R, G: park, reverse, drive\n"
         "Esc: pause   C: view   M: sound\n"
         "Drag with the mouse to look around";
}

bool HelpCard::showing() const { return Card && Card->active_in_hierarchy(); }

void HelpCard::Open() {
  if (!Card) return;
  if (ControlsText) ControlsText->set_text(controls_for(input_of(engine()).last_device()));
  Card->set_active(true);
  hold_level();
}

// A level under the card stands still while it is read, however the clock was started again
// (a Resume from a key, a script or a lost focus): the card lets it go only on closing.
void HelpCard::hold_level() {
  const CameraController* level = CameraController::instance;
  if (!showing() || !level || !level->active_and_enabled()) return;
  if (engine().time().time_scale > 0.f) {
    engine().set_time_scale(0.f);
    paused_it_ = true;
  }
}

void HelpCard::Close() {
  if (Card) Card->set_active(false);
  // Any close counts as seen, also one after opening the card by hand, so a player who read it
  // earlier does not get it unasked in the first level.
  prefs_of(engine()).set_int(kSeenKey, 1);
  if (paused_it_) {
    // A pause taken while the card showed keeps the game still.
    const CanvasManager* menu = CanvasManager::instance;
    if (!menu || !menu->PausePanel || !menu->PausePanel->active_in_hierarchy()) engine().set_time_scale(1.f);
    paused_it_ = false;
  }
}

// The first level's start: the card opens over the level and holds the game until it closes.
void HelpCard::update() {
  if (showing()) {
    if (ControlsText) ControlsText->set_text(controls_for(input_of(engine()).last_device()));
    hold_level();
    return;
  }
  if (!open_before_first_level || paused_it_) return;
  const CameraController* level = CameraController::instance;
  if (!level || !level->active_and_enabled()) return;
  if (prefs_of(engine()).get_int(kSeenKey, 0) == 1) return;
  Open();
}

void register_help_operations() {
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();
  ops.add<HelpCard>("Open", &HelpCard::Open);
  ops.add<HelpCard>("Close", &HelpCard::Close);
}

}  // namespace bl

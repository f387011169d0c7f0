/*
 * Tells the window what state the level is in and carries out its keys. The state is not stored
 * here: each question is answered afresh from which scene objects are active, starting from the
 * CanvasManager that menu() finds. escape_pressed builds on those answers to choose one action per
 * press.
 */
#include "level/level_views.h"
#include "sound/sound_settings.h"
#include "app/window_game.h"

#include "flow/canvas_manager.h"
#include "flow/help_card.h"
#include "level/level_panels.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/ui/back_key.h"
#include "platform/ui/button.h"

namespace bl {

namespace {
// The instance is shared by all engines, so one that belongs to another engine is treated as no
// menu.
CanvasManager* menu(const Engine& engine) {
  CanvasManager* cm = CanvasManager::instance;
  return cm && &cm->engine() == &engine ? cm : nullptr;
}
}  // namespace

bool level_running(const Engine& engine) {
  const CanvasManager* cm = menu(engine);
  if (!cm) return false;
  // Levels may hold null entries; one active level is enough.
  for (const Object* level : cm->Levels)
    if (level && level->active_in_hierarchy()) return true;
  return false;
}

bool level_paused(const Engine& engine) {
  const CanvasManager* cm = menu(engine);
  return cm && cm->PausePanel && cm->PausePanel->active_in_hierarchy();
}

bool level_over(const Engine& engine) { return level_running(engine) && end_panel_showing(engine); }

bool level_pausable(const Engine& engine) {
  return level_running(engine) && !level_paused(engine) && !level_over(engine);
}

const Object* level_overlay(const Engine& engine) {
  const CanvasManager* cm = menu(engine);
  return cm && level_running(engine) ? cm->CameraOrbitCanvas : nullptr;
}

// False also when the menu controller is disabled, so a key does nothing then.
bool call_menu_operation(Engine& engine, std::string_view name) {
  CanvasManager* cm = menu(engine);
  const Operation* op = Operations::global().find(CanvasManager::kTypeName, name);
  if (!cm || !op || !cm->active_and_enabled()) return false;
  op->invoke(*cm, OpArg::none());
  return true;
}

bool press_back(Engine& engine) {
  Button* back = BackKey::top(engine);
  return back && back->press();
}

namespace {
bool close_help_card(Engine& engine) {
  HelpCard* card = engine.find_component<HelpCard>();
  if (!card || !card->showing()) return false;
  card->Close();
  return true;
}
}  // namespace

// The order matters: with the card showing over a running level, the first press only closes the
// card and the second pauses. Once a pause or resume is chosen its result is final; a failed one
// does not fall through to press_back. An ended level is not pausable, so it does reach
// press_back.
bool escape_pressed(Engine& engine) {
  if (close_help_card(engine)) return true;
  if (level_paused(engine)) return call_menu_operation(engine, "Resume");
  if (level_pausable(engine)) return call_menu_operation(engine, "Pause");
  return press_back(engine);
}

bool back_pressed(Engine& engine) { return escape_pressed(engine); }

bool toggle_mute(Engine& engine) {
  SoundSettings* sound = engine.find_component<SoundSettings>();
  if (!sound || !sound->active_and_enabled()) return false;
  sound->ToggleMute();
  return true;
}

bool next_view(Engine& engine) {
  LevelViews* views = engine.find_component<LevelViews>();
  // Under the pause panel or an end panel the view waits: the level behind it is not the player's.
  if (!views || !level_running(engine) || level_covered(engine)) return false;
  views->NextView();
  return true;
}

}  // namespace bl

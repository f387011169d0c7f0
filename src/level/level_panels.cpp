/*
 * Works out which panel covers a level by reading the panels' live state on each call, storing
 * nothing, and counts a canvas manager or car only when it belongs to the asking engine.
 */
#include "level/level_panels.h"

#include "flow/canvas_manager.h"
#include "level/time_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

const CanvasManager* menu(const Engine& engine) {
  const CanvasManager* cm = CanvasManager::instance;
  return cm && &cm->engine() == &engine ? cm : nullptr;
}

}  // namespace

// If several end panels show at once, the order of these tests decides: complete, then failed,
// then time-up.
const Object* end_panel_showing(const Engine& engine) {
  const CanvasManager* cm = menu(engine);
  if (cm && showing(cm->LevelCompletePanel)) return cm->LevelCompletePanel;
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (car && &car->engine() == &engine && showing(car->LevelFailedPanel)) return car->LevelFailedPanel;
  // The countdown is looked up on entry 1, so a shorter list or empty slot means no time-up panel.
  if (cm && cm->StarBox.size() > 1 && cm->StarBox[1])
    if (const TimeManager* countdown = cm->StarBox[1]->get<TimeManager>(); countdown && showing(countdown->FailPanel))
      return countdown->FailPanel;
  return nullptr;
}

bool other_end_panel_showing(const Engine& engine, const Object* panel) {
  const Object* shown = end_panel_showing(engine);
  return shown && shown != panel;
}

bool level_covered(const Engine& engine) {
  const CanvasManager* cm = menu(engine);
  return (cm && showing(cm->PausePanel)) || end_panel_showing(engine);
}

}  // namespace bl

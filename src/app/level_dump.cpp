/*
 * Reports the state of the level in play as the "level" section of a script's dump. fill_level
 * first finds the level through the CanvasManager and writes null if none is showing; otherwise it
 * gathers the bay, lever, clock, sensors, panels and result from the components that own them.
 * Several of these are reached through process-wide pointers or lists, so their engine is compared
 * with the one being dumped, which keeps another engine's objects out of the section.
 */
#include "app/level_dump.h"

#include <cmath>
#include <string_view>

#include "app/dump_numbers.h"
#include "app/script_registry.h"
#include "flow/canvas_manager.h"
#include "level/get_trigger.h"
#include "level/level_complete.h"
#include "level/parking_sensors.h"
#include "level/shift_hint.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// The first showing entry wins and its position is the index, counted from 0; -1 means that no
// level is showing.
int running_level(const CanvasManager& menu) {
  for (std::size_t k = 0; k < menu.Levels.size(); ++k)
    if (showing(menu.Levels[k])) return int(k);
  return -1;
}

// StarBox[0] holds the star clock and StarBox[1] the countdown. The countdown is read second, so
// it replaces the star clock if both are showing; with neither, the result stays null.
nlohmann::json clock_of(const CanvasManager& menu) {
  const Object* normal = menu.StarBox.size() > 0 ? menu.StarBox[0] : nullptr;
  const Object* countdown = menu.StarBox.size() > 1 ? menu.StarBox[1] : nullptr;
  nlohmann::json clock = nullptr;
  if (showing(normal))
    if (const StarCalculator* c = normal->get<StarCalculator>()) {
      clock = {{"kind", "stars"}, {"seconds", thousandths(c->Timing)}};
      clock["text"] = c->TimerText ? c->TimerText->text() : "";
      clock["fill"] = c->StarImage ? thousandths(c->StarImage->fill_amount()) : 0.0;
    }
  if (showing(countdown))
    if (const TimeManager* t = countdown->get<TimeManager>()) {
      clock = {{"kind", "countdown"}, {"seconds", thousandths(t->CurrentTime)}};
      clock["text"] = t->Text ? t->Text->text() : "";
      clock["fill"] = t->StarImage ? thousandths(t->StarImage->fill_amount()) : 0.0;
    }
  return clock;
}

// The list holds the enabled controls of the whole process, hence the engine test.
const Vantor_UIDashboardButton* gear_lever(const Engine& engine) {
  for (const Vantor_UIDashboardButton* b : Vantor_UIDashboardButton::enabled_controls())
    if (&b->engine() == &engine && b->_buttonType == ControlKind::Gear) return b;
  return nullptr;
}

void fill_level(Engine& engine, nlohmann::json& section) {
  const CanvasManager* menu = CanvasManager::instance;
  const int level = menu && &menu->engine() == &engine ? running_level(*menu) : -1;
  if (level < 0) {
    section = nullptr;
    return;
  }
  section["index"] = level;
  const PrefStore* prefs = engine.service<PrefStore>();
  // Only a stored 1 means Impossible; a missing key or store reads as Normal.
  section["mode"] = prefs && prefs->get_int("Mod", 0) == 1 ? "Impossible" : "Normal";

  nlohmann::json corners = nlohmann::json::object();
  for (std::string_view tag : kBayCorners) corners[std::string(tag)] = corner_held(engine, tag);
  section["corners"] = corners;
  // Without a marker or its renderer the key "bay_color" is left out rather than set to null;
  // "lever" and "shift_hint" are left out in the same way.
  if (const Object* placing = engine.find_with_tag("Placing"))
    if (const MeshRenderer* r = placing->get<MeshRenderer>()) {
      const Color& c = r->material.color;
      section["bay_color"] = {thousandths(c.r), thousandths(c.g), thousandths(c.b), thousandths(c.a)};
    }
  section["guide_arrow"] = showing(menu->Arrow);
  section["park_arrow"] = showing(menu->GearArrow);
  if (const Vantor_UIDashboardButton* lever = gear_lever(engine)) {
    section["lever"] = lever->gearDirection;
    // The hint component is looked up on the lever's parent, not on the lever itself.
    if (const ShiftHint* hint = lever->object().parent() ? lever->object().parent()->get<ShiftHint>() : nullptr)
      section["shift_hint"] = showing(hint->Hint) || showing(hint->BumperHint);
  }
  section["clock"] = clock_of(*menu);
  // What the sensor bars show: metres from each bumper, null with nothing in range.
  const ParkingSensors* sensors = engine.find_component<ParkingSensors>();
  // A disabled component counts as absent, so both gaps become null.
  if (sensors && !sensors->active_and_enabled()) sensors = nullptr;
  const auto metres = [](std::optional<float> gap) { return gap ? nlohmann::json(thousandths(*gap)) : nlohmann::json(nullptr); };
  section["sensors"] = {{"front", metres(sensors ? sensors->front() : std::nullopt)},
                        {"rear", metres(sensors ? sensors->rear() : std::nullopt)}};

  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  const Object* time_out = nullptr;
  // The fail panel is taken from the countdown even when the countdown itself is hidden, since the
  // panel's own visibility is what gets reported.
  if (menu->StarBox.size() > 1 && menu->StarBox[1])
    if (const TimeManager* t = menu->StarBox[1]->get<TimeManager>()) time_out = t->FailPanel;
  section["panels"] = {{"complete", showing(menu->LevelCompletePanel)},
                       {"crash", car && &car->engine() == &engine && showing(car->LevelFailedPanel)},
                       {"time_out", showing(time_out)},
                       {"pause", showing(menu->PausePanel)}};

  const LevelComplete* done = menu->LevelCompletePanel ? menu->LevelCompletePanel->get<LevelComplete>() : nullptr;
  section["stars"] = done ? done->rated_stars() : 0;
  // Coins counts as a reward only once the completion has started; until then 0 is written.
  section["reward"] = done && done->started() ? done->Coins : 0;
  int shown = 0;
  if (done)
    for (const Object* star : done->Stars) shown += showing(star);
  section["stars_shown"] = shown;
  section["coin_text"] = done && done->text ? done->text->text() : "";
  section["time_scale"] = thousandths(engine.time().time_scale);
}

}  // namespace

void register_level_dump() { register_dump_section("level", fill_level); }

}  // namespace bl

// The game's part of the dashboard's gear lever (Vantor_UIDashboardButton of kind Gear), run by
// the lever's gear_changed_hook after the car has been told the new position. Parking wins the
// level: when the lever enters position 0 (park) while the corners "BL", "BR", "FL" and "FR" all
// hold the car, the in-level orbit canvas hides, the dashboard on "VantorCanvas" switches Off,
// the level camera turns to its end-of-level view and the level-complete panel opens (its first
// showing starts the completion sequence, LevelComplete).
//
// The check is made only at the moment the lever enters park: a car that rolls into the bay
// already in park has to shift out and back. Outside the bay, park only holds the car. A missing
// corner counts as one that does not hold the car; a missing canvas, dashboard or panel skips
// only its own step.
//
// install_gear_lever_park() puts it into the hook; every runtime installs it when it is made
// (install_game_hooks).
#pragma once

namespace bl {

class Engine;
class Vantor_UIDashboardButton;

void gear_lever_park(Vantor_UIDashboardButton& lever, int position);
void install_gear_lever_park();

// All four corners of the active bay hold the car.
bool bay_holds_car(const Engine& engine);

}  // namespace bl

// The seasons as the showroom and the season car-choice panels show them, read from the launch's
// own rule (CanvasManager::season_of and season_admits) over the content's levels and cars, so
// what the menus say is what a launch does.
#pragma once
#include <string>
#include <vector>

#include "scenes/content.h"

namespace bl {

struct SeasonInfo {
  int season = 0;
  int first_level = 0;  // level indices from 0
  int last_level = 0;
  std::vector<int> cars;  // admitted showroom car indices, in order
};

// Every season that holds at least one of the content's levels, in order.
std::vector<SeasonInfo> season_table(const GameContent& content);

// "Season 1 (levels 1-10)": numbers as the player sees them, from 1.
std::string season_title(const SeasonInfo& season);
// What the showroom says about `car`: "Drives in Season 1 (levels 1-10)", "Drives in every season
// (levels 1-27)", or, for a car no season admits, that no level admits it.
std::string car_seasons_text(const std::vector<SeasonInfo>& seasons, int level_count, int car);

}  // namespace bl

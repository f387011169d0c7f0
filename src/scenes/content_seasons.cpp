// Seasons: blocks of levels_per_season levels, each admitting the cars seasons.json lists. The
// showroom's season line and the season car-choice panels are both made from this one table.
#include <algorithm>

#include "scenes/content.h"

namespace bl {

namespace {

// "levels 1-10": level numbers as the player sees them, from 1, cut at the last level.
std::string level_range(const GameContent& content, int season) {
  const int first = season * content.levels_per_season;
  const int last = std::min<int>((season + 1) * content.levels_per_season, int(content.levels.size())) - 1;
  if (first > last) return "no levels yet";
  if (first == last) return "level " + std::to_string(first + 1);
  return "levels " + std::to_string(first + 1) + "-" + std::to_string(last + 1);
}

}  // namespace

int season_of_level(const GameContent& content, int level) {
  if (level < 0) return 0;  // the launch counts any index below the first season's end as season 0
  const int s = level / content.levels_per_season;
  return s < int(content.seasons.size()) ? s : -1;
}

bool season_admits(const GameContent& content, int season, int car) {
  if (season < 0 || season >= int(content.seasons.size())) return false;
  const std::vector<int>& cars = content.seasons[std::size_t(season)].cars;
  return std::find(cars.begin(), cars.end(), car) != cars.end();
}

std::vector<int> seasons_of_car(const GameContent& content, int car) {
  std::vector<int> out;
  for (int s = 0; s < int(content.seasons.size()); ++s)
    if (season_admits(content, s, car)) out.push_back(s);
  return out;
}

std::string car_seasons_text(const GameContent& content, int car) {
  const std::vector<int> seasons = seasons_of_car(content, car);
  if (seasons.empty()) return "Drives in no season: no level admits this car";
  if (seasons.size() == content.seasons.size() && seasons.size() > 1)
    return "Drives in every season (levels 1-" + std::to_string(content.levels.size()) + ")";
  std::string out = "Drives in ";
  for (std::size_t k = 0; k < seasons.size(); ++k) {
    if (k > 0) out += k + 1 == seasons.size() ? " and " : ", ";
    out += content.seasons[std::size_t(seasons[k])].name + " (" + level_range(content, seasons[k]) + ")";
  }
  return out;
}

}  // namespace bl

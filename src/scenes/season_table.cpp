/*
 * Groups the content's levels into seasons by asking CanvasManager about each level index, then
 * words those groups for the player. season_title and car_seasons_text both read the list
 * season_table makes. Indices count from 0 in the data and gain one only as they are printed.
 */
#include "scenes/season_table.h"

#include <algorithm>

#include "flow/canvas_manager.h"

namespace bl {

std::vector<SeasonInfo> season_table(const GameContent& content) {
  std::vector<SeasonInfo> out;
  for (int level = 0; level < int(content.levels.size()); ++level) {
    const int s = CanvasManager::season_of(level);
    // A level that belongs to no season is left out, so it widens no range.
    if (s == CanvasManager::kNoSeason) continue;
    auto it = std::find_if(out.begin(), out.end(), [s](const SeasonInfo& e) { return e.season == s; });
    if (it == out.end()) {
      SeasonInfo info;
      info.season = s;
      // Both ends start at this level; later levels of the season only widen the range.
      info.first_level = info.last_level = level;
      for (int car = 0; car < int(content.cars.size()); ++car)
        if (CanvasManager::season_admits(s, car)) info.cars.push_back(car);
      out.push_back(std::move(info));
    } else {
      it->first_level = std::min(it->first_level, level);
      it->last_level = std::max(it->last_level, level);
    }
  }
  // Seasons were added in the order their first levels came up, which need not be their numeric
  // order.
  std::sort(out.begin(), out.end(), [](const SeasonInfo& a, const SeasonInfo& b) { return a.season < b.season; });
  return out;
}

std::string season_title(const SeasonInfo& season) {
  std::string out = "Season " + std::to_string(season.season + 1) + " (";
  if (season.first_level == season.last_level) return out + "level " + std::to_string(season.first_level + 1) + ")";
  return out + "levels " + std::to_string(season.first_level + 1) + "-" + std::to_string(season.last_level + 1) + ")";
}

std::string car_seasons_text(const std::vector<SeasonInfo>& seasons, int level_count, int car) {
  std::vector<const SeasonInfo*> admitting;
  for (const SeasonInfo& s : seasons)
    if (std::find(s.cars.begin(), s.cars.end(), car) != s.cars.end()) admitting.push_back(&s);
  if (admitting.empty()) return "Drives in no season: no level admits this car";
  // With a single season in the table, its title is more use than "every season", so that case
  // falls through.
  if (admitting.size() == seasons.size() && seasons.size() > 1)
    return "Drives in every season (levels 1-" + std::to_string(level_count) + ")";
  std::string out = "Drives in ";
  for (std::size_t k = 0; k < admitting.size(); ++k) {
    // Three titles join as "A, B and C": k = 1 gets the comma, k = 2 is the last and gets "and".
    if (k > 0) out += k + 1 == admitting.size() ? " and " : ", ";
    out += season_title(*admitting[k]);
  }
  return out;
}

}  // namespace bl

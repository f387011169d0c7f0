// The house adverts' cards: our own adverts for the game's cars and levels, read from
// content/house_ads.json:
//   {"banner": [{"title": "...", "body": "..."}], "interstitial": [...], "rewarded": [...]}
// Each list must hold at least one card with a title that is not empty. A file that does not fit
// is named in one log line and a plain card stands in, so the adverts still run.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace bl {

struct HouseAdCard {
  std::string title;
  std::string body;
};

struct HouseAdCards {
  std::vector<HouseAdCard> banner;
  std::vector<HouseAdCard> interstitial;
  std::vector<HouseAdCard> rewarded;

  const std::vector<HouseAdCard>& of(AdFormat format) const;
};

HouseAdCards read_house_ad_cards(const std::filesystem::path& file);
// One plain card per format.
HouseAdCards plain_house_ad_cards();

}  // namespace bl

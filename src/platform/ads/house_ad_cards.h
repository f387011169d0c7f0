// The house adverts' cards: our own adverts for the game's cars and levels, read from
// content/house_ads.json (through SDL's file streams, as every shipped file is: asset_read.h):
//   {"banner": [{"title": "...", "body": "...", "picture": "car", "color": "#2f7de1"}],
//    "interstitial": [...], "rewarded": [...]}
// Each list must hold at least one card with a title that is not empty; "body", "picture" (car,
// bay, neon or stars; ad_screen.h) and "color" (#rrggbb, the picture's colour) may be left out. A file that does not fit
// is named in one log line and a plain card stands in, so the adverts still run.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_screen.h"

namespace bl {

struct HouseAdCard {
  std::string title;
  std::string body;
  AdPicture picture;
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

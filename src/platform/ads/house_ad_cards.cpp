#include "platform/ads/house_ad_cards.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace bl {
using nlohmann::json;

const std::vector<HouseAdCard>& HouseAdCards::of(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return banner;
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::RewardedVideo: return rewarded;
  }
  return banner;
}

HouseAdCards plain_house_ad_cards() {
  HouseAdCards cards;
  cards.banner = {{"Bayline", "Park it like you mean it."}};
  cards.interstitial = {{"Bayline", "New cars wait in the showroom."}};
  cards.rewarded = {{"Bayline", "Watch to skip this level."}};
  return cards;
}

namespace {

bool read_list(const json& root, const char* key, std::vector<HouseAdCard>& out, std::string& why) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_array() || it->empty()) {
    why = std::string("\"") + key + "\" must be a list of at least one card";
    return false;
  }
  for (std::size_t k = 0; k < it->size(); ++k) {
    const json& card = (*it)[k];
    const std::string field = std::string(key) + "[" + std::to_string(k) + "]";
    if (!card.is_object() || !card.contains("title") || !card["title"].is_string() ||
        card["title"].get_ref<const std::string&>().empty()) {
      why = field + " must be an object with a \"title\" text";
      return false;
    }
    if (card.contains("body") && !card["body"].is_string()) {
      why = field + ".body must be a text";
      return false;
    }
    out.push_back({card["title"].get<std::string>(), card.value("body", std::string())});
  }
  return true;
}

}  // namespace

HouseAdCards read_house_ad_cards(const std::filesystem::path& file) {
  std::string text, why;
  const FileRead got = read_regular_file(file, 256 * 1024, text, why);
  if (got != FileRead::Ok) {
    log_error("ads: %s cannot be read (%s); the house adverts show a plain card", file.c_str(),
              got == FileRead::Missing ? "missing" : why.c_str());
    return plain_house_ad_cards();
  }
  const json root = json::parse(text, nullptr, false);
  HouseAdCards cards;
  if (!root.is_object()) {
    why = "not a JSON object";
  } else if (read_list(root, "banner", cards.banner, why) && read_list(root, "interstitial", cards.interstitial, why) &&
             read_list(root, "rewarded", cards.rewarded, why)) {
    return cards;
  }
  log_error("ads: %s: %s; the house adverts show a plain card", file.c_str(), why.c_str());
  return plain_house_ad_cards();
}

}  // namespace bl

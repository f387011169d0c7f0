/*
 * Turns a JSON file of adverts into one list of cards per format, or falls back to built-in cards.
 * Reading is all or nothing: the first list, card or field that does not fit stops it, the reason
 * travels up through `why`, and the top-level reader logs it and returns the plain set. Either way
 * the caller gets at least one card in each list.
 */
#include "platform/ads/house_ad_cards.h"

#include <nlohmann/json.hpp>

#include "platform/core/asset_read.h"
#include "platform/core/log.h"

namespace bl {
using nlohmann::json;

const std::vector<HouseAdCard>& HouseAdCards::of(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return banner;
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::RewardedVideo: return rewarded;
  }
  // Reached only by a value outside the enum; it gives every path a return.
  return banner;
}

HouseAdCards plain_house_ad_cards() {
  HouseAdCards cards;
  cards.banner = {{"Bayline", "Park it like you mean it.", {}}};
  cards.interstitial = {{"Bayline", "New cars wait in the showroom.", {}}};
  cards.rewarded = {{"Bayline", "Watch to skip this level.", {}}};
  return cards;
}

namespace {

constexpr const char* kPictures[] = {"car", "bay", "neon", "stars"};

// "#rrggbb" into 0..1 colours; false when the text is not that.
bool parse_colour(const std::string& text, AdPicture& out) {
  // The exact length check keeps the fixed indexing below, up to character 6, inside the text.
  if (text.size() != 7 || text[0] != '#') return false;
  float c[3];
  for (int k = 0; k < 3; ++k) {
    int v = 0;
    for (int d = 0; d < 2; ++d) {
      const char h = text[std::size_t(1 + k * 2 + d)];
      const int n = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (n < 0) return false;
      // Two hex digits make one channel: in "#2f7de1" the pair 2f gives 2 * 16 + 15 = 47, and 47 /
      // 255 is about 0.18 for red.
      v = v * 16 + n;
    }
    c[k] = float(v) / 255.f;
  }
  // Written only once all three channels have parsed, so a bad text leaves the colour as it was.
  out.r = c[0];
  out.g = c[1];
  out.b = c[2];
  return true;
}

// Both fields are optional: one that is absent leaves the default in `out`, so a card with neither
// keeps an empty kind and the accent yellow.
bool read_picture(const json& card, const std::string& field, AdPicture& out, std::string& why) {
  if (card.contains("picture")) {
    const json& p = card["picture"];
    bool known = false;
    if (p.is_string())
      for (const char* name : kPictures) known = known || p.get_ref<const std::string&>() == name;
    if (!known) {
      why = field + ".picture must be one of car, bay, neon, stars";
      return false;
    }
    out.kind = p.get<std::string>();
  }
  // The contains() test must come first, because operator[] on a const json object needs the key
  // to exist.
  if (card.contains("color") && (!card["color"].is_string() || !parse_colour(card["color"].get<std::string>(), out))) {
    why = field + ".color must be a colour written #rrggbb";
    return false;
  }
  return true;
}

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
    HouseAdCard read{card["title"].get<std::string>(), card.value("body", std::string()), {}};
    if (!read_picture(card, field, read.picture, why)) return false;
    // Cards before a bad one are already in `out` when the read fails; the caller then drops the
    // whole set.
    out.push_back(std::move(read));
  }
  return true;
}

}  // namespace

HouseAdCards read_house_ad_cards(const std::filesystem::path& file) {
  std::string text, why;
  const FileRead got = read_asset(file, 256 * 1024, text, why);
  if (got != FileRead::Ok) {
    log_error("ads: %s cannot be read (%s); the house adverts show a plain card", file.c_str(),
              got == FileRead::Missing ? "missing" : why.c_str());
    return plain_house_ad_cards();
  }
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so takes the error path below.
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

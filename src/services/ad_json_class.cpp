/*
 * Turns downloaded text into ad switch entries, all or nothing. The text is trimmed, measured and
 * parsed, then each element is checked into a local list, which reaches the caller only when the
 * whole text has passed.
 */
#include "services/ad_json_class.h"

#include <nlohmann/json.hpp>

namespace bl {
using nlohmann::json;

namespace {

// Form feed and vertical tab are not JSON white space, so the parser would refuse them if they
// were not trimmed first.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool parse_ad_switch(std::string_view body, std::vector<AdJsonClass>& out, std::string& why) {
  const std::string_view text = trimmed(body);
  // Measured after trimming, so padding does not count; exactly 262144 bytes still passes.
  if (text.size() > kMaxAdSwitchBytes) {
    why = "the text is larger than " + std::to_string(kMaxAdSwitchBytes) + " bytes";
    return false;
  }
  // With exceptions off, bad text comes back as a discarded value.
  const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    why = "the text is not JSON";
    return false;
  }
  if (!root.is_array()) {
    why = "the text is not a JSON array";
    return false;
  }
  std::vector<AdJsonClass> list;
  list.reserve(root.size());
  for (std::size_t k = 0; k < root.size(); ++k) {
    const json& item = root[k];
    const std::string where = "entry " + std::to_string(k);
    if (!item.is_object()) {
      why = where + " is not an object";
      return false;
    }
    AdJsonClass entry;
    if (auto id = item.find("ID"); id != item.end()) {
      // Only a missing member keeps the default; an explicit null is refused here.
      if (!id->is_string()) {
        why = where + ": \"ID\" is not a string";
        return false;
      }
      entry.ID = id->get<std::string>();
    }
    if (auto active = item.find("IsActive"); active != item.end()) {
      if (!active->is_boolean()) {
        why = where + ": \"IsActive\" is not a boolean";
        return false;
      }
      entry.IsActive = active->get<bool>();
    }
    list.push_back(std::move(entry));
  }
  // No failure can follow, so the caller's old list is replaced whole.
  out = std::move(list);
  return true;
}

}  // namespace bl

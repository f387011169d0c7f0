// libFuzzer target for the ad switch parser: the text a remote server sends us. Built only with
// -DBAYLINE_FUZZ=ON and clang (see fuzz/README.md); the checks match tests/ads' mutation run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/ad_json_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::vector<bl::AdJsonClass> list = {{"sentinel", true}};
  std::string why;
  if (!bl::parse_ad_switch(body, list, why)) {
    if (why.empty() || list.size() != 1 || list[0].ID != "sentinel") std::abort();
    return 0;
  }
  nlohmann::json again = nlohmann::json::array();
  for (const bl::AdJsonClass& e : list) again.push_back({{"ID", e.ID}, {"IsActive", e.IsActive}});
  std::vector<bl::AdJsonClass> back;
  if (!bl::parse_ad_switch(again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), back, why)) std::abort();
  if (back.size() != list.size()) std::abort();
  return 0;
}

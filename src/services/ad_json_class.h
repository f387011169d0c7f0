// AdJsonClass: one entry of the remote ad switch list, and the parser of the list's text.
//
// The list is a JSON array of objects; each object's "ID" (a string) and "IsActive" (a boolean)
// fill one entry, a member left out keeps the entry's default (empty ID, not active), and other
// members are ignored. White space around the text is removed before it is read. Anything else
// (not JSON, not an array, an element that is not an object, a member of the wrong type) is not a
// list: the parser says why and the caller keeps the list it had.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct AdJsonClass {
  std::string ID;
  bool IsActive = false;
};

// The largest ad switch text the game reads; a larger download is a failure.
constexpr std::size_t kMaxAdSwitchBytes = 256 * 1024;

// True with `out` replaced when `body` is a list; false with `why` set (and `out` untouched).
bool parse_ad_switch(std::string_view body, std::vector<AdJsonClass>& out, std::string& why);

}  // namespace bl

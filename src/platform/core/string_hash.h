// A hash for string-keyed unordered maps and sets that can be looked up by std::string_view
// without building a std::string: the per-frame lookups (tags, axes) stay free of allocation.
//
//   std::unordered_map<std::string, T, StringHash, std::equal_to<>> map;
#pragma once
#include <functional>
#include <string_view>

namespace bl {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace bl

#include "platform/ui/text_wrap.h"

namespace bl {

void wrap_at_spaces(std::string_view text, float width, const TextMeasure& measure, std::string& out) {
  out.assign(text);
  std::size_t line_start = 0;  // in `out`
  std::size_t last_space = std::string::npos;
  for (std::size_t i = 0; i <= out.size(); ++i) {
    const bool end = i == out.size();
    if (!end && out[i] == '\n') {
      line_start = i + 1;
      last_space = std::string::npos;
      continue;
    }
    if (!end && out[i] != ' ') continue;
    // A word ends at i: does the line up to here still fit?
    if (last_space != std::string::npos &&
        measure(std::string_view(out).substr(line_start, i - line_start)) > width) {
      out[last_space] = '\n';
      line_start = last_space + 1;
    }
    last_space = end ? last_space : i;
  }
}

}  // namespace bl

// Composite saved-progress keys ("Car" + 12 + "Body" gives "Car12Body") built into a buffer that is
// reused, so a per-frame lookup allocates nothing once the buffer has grown to its longest key.
#pragma once
#include <string>
#include <string_view>

namespace bl {

class PrefKey {
 public:
  // Concatenates the parts: texts as they are, integers in decimal with no leading zeros, a minus
  // only when negative and no grouping. The view stays valid until the next make() on this key.
  template <class... Parts>
  std::string_view make(const Parts&... parts) {
    buf_.clear();
    (append(parts), ...);
    return buf_;
  }

 private:
  void append(std::string_view text) { buf_.append(text); }
  void append(const char* text) { buf_.append(text); }
  void append(const std::string& text) { buf_.append(text); }
  void append(int number) { append(static_cast<long long>(number)); }
  void append(long number) { append(static_cast<long long>(number)); }
  void append(long long number);
  // A char or bool part is almost always a mistake (it would print as a number or a letter).
  void append(char) = delete;
  void append(bool) = delete;

  std::string buf_;
};

}  // namespace bl

#include "platform/prefs/pref_key.h"

#include <charconv>

namespace bl {

void PrefKey::append(long long number) {
  char digits[24];  // 20 digits of the widest value, its sign, and room to spare
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  buf_.append(digits, result.ptr);
}

}  // namespace bl

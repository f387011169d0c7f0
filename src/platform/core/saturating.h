// Saved counts (coins, unlocked levels) are 32-bit ints that only ever grow by rewards; a stored
// value near the top must not wrap round to a negative balance. Additions that could reach the
// limit go through saturating_add, which stops at the int range's ends instead.
#pragma once
#include <climits>

namespace bl {

constexpr int saturating_add(int a, int b) {
  if (b > 0 && a > INT_MAX - b) return INT_MAX;
  if (b < 0 && a < INT_MIN - b) return INT_MIN;
  return a + b;
}

}  // namespace bl

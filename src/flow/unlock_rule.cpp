#include "flow/unlock_rule.h"

#include <cstdint>

#include "platform/core/saturating.h"

namespace bl {

bool unlock_write(const PrefStore& prefs, const ModeKeys& keys, PrefWrite& out) {
  const int locks = prefs.get_int(keys.locks, 1);
  // Wide arithmetic: a count tampered down to the lowest int must not wrap round to the highest.
  if (std::int64_t(prefs.get_int(keys.level, 0)) != std::int64_t(locks) - 1) return false;
  out = PrefWrite::of_int(keys.locks, saturating_add(locks, 1));
  return true;
}

}  // namespace bl

// The unlock rule and the saved-progress keys of each mode: finishing the highest open level
// opens one more, replaying an older level opens nothing. The level's completion applies it as
// its panel opens, and the panel's ways out apply it again, by then opening nothing more.
#pragma once

#include "platform/prefs/pref_store.h"

namespace bl {

// The saved-progress keys of one mode.
struct ModeKeys {
  const char* level;     // the level last launched
  const char* locks;     // the unlock count, default 1
  const char* complete;  // next-level flag
  const char* restart;   // restart flag
};

inline constexpr ModeKeys kNormalKeys{"Levels", "LevelLocks", "CompletePer", "RestartPer"};
inline constexpr ModeKeys kImpossibleKeys{"ImpLevels", "ImpLevelLocks", "ImpCompletePer", "ImpRestartPer"};

// True, with the write, when finishing the mode's last launched level opens one more; the count
// has no upper bound but the int's.
bool unlock_write(const PrefStore& prefs, const ModeKeys& keys, PrefWrite& out);

}  // namespace bl

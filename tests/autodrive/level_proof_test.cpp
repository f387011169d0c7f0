// Every level can be won: started from its level button with a car its season admits, the
// automatic driver parks it in Normal mode with at least two stars (within 0.68 of the level's
// time after the intro) and in Impossible mode before the countdown ends, without a crash.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/level_proof.h"
#include "flow/canvas_manager.h"
#include "scenes/content.h"
#include "support/temp_folder.h"

namespace bl::test {
namespace {

struct LevelRun {
  int level;
  bool impossible;
  friend void PrintTo(const LevelRun& r, std::ostream* os) { *os << "level " << r.level + 1 << (r.impossible ? " Impossible" : " Normal"); }
};

std::vector<LevelRun> runs() {
  std::vector<LevelRun> all;
#ifdef BAYLINE_SANITIZED
  // The sanitizers run ten times slower: one level of each kind, both modes.
  const std::vector<int> levels{0, 7, 10, 21, 26};
#else
  std::vector<int> levels;
  for (int k = 0; k < 27; ++k) levels.push_back(k);
#endif
  for (int k : levels)
    for (bool impossible : {false, true}) all.push_back({k, impossible});
  return all;
}

class LevelProof : public ::testing::TestWithParam<LevelRun> {};

TEST_P(LevelProof, TheDriverParksFromTheLevelButtonInTime) {
  const LevelRun run = GetParam();
  const GameContent& content = game_content();
  ASSERT_LT(run.level, int(content.levels.size()));
  const LevelDef& level = content.levels[std::size_t(run.level)];
  const int car = proof_car_for_level(run.level);
  ASSERT_TRUE(CanvasManager::season_admits(CanvasManager::season_of(run.level), car));

  TempFolder folder;
  const LevelPlay play = play_level_from_button(folder.path(), run.level, run.impossible, car);
  ASSERT_TRUE(play.error.empty()) << play.error;
  const AutoparkOutcome& o = play.outcome;
  ASSERT_TRUE(o.parked()) << level.name << ": " << describe(o);
  EXPECT_EQ(o.level, run.level);
  EXPECT_EQ(o.impossible, run.impossible);
  if (run.impossible) {
    EXPECT_LT(o.clock, float(level.stage_time)) << level.name << ": " << describe(o);
  } else {
    EXPECT_GE(o.stars, 2) << level.name << ": " << describe(o);
    EXPECT_LE(o.clock, 0.68f * float(level.stage_time)) << level.name << ": " << describe(o);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelProof, ::testing::ValuesIn(runs()), [](const auto& info) {
  return "Level" + std::to_string(info.param.level + 1) + (info.param.impossible ? "Impossible" : "Normal");
});

}  // namespace
}  // namespace bl::test

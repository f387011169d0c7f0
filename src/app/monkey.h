// The monkey: random taps and drive inputs through the game, as a restless player would make
// them, with the game's invariants checked after every event.
//
// An event is one of: a tap on a button that a finger could reach at that moment (showing,
// enabled, interactable, on screen and not covered by anything that takes the tap; all but the
// main menu's exit, which would end the run), a move of the
// dashboard's gear lever while it shows, or a new hold of the pedal or steering axis; each is
// followed by a few frames. Every event is a script line (press, gear, input, frames), run through
// the script runner, so the lines run so far replay the run exactly with the same --seed.
//
// Invariants, after every event:
//   "Coins" is never negative, and falls only on a tap of a purchase button (one bound to an
//   operation named Buy...: a car, a garage item, a paid save of the wheel settings);
//   saved progress is never lost: the unlock counts never fall, and a car or a garage item once
//   owned (its key holds 1) stays owned;
//   while a level runs, no menu screen (main, garage, mode, a level page, a season's car choice)
//   nor the menu's back button shows over it;
//   a level page whose strip has come to rest shows a page arrow (else its other sub-pages and
//   their levels are out of reach until the next reload);
//   while the showroom shows (the garage panel is open), exactly one showroom car shows;
//   at most one level clock runs;
//   no panel is left open that nothing can close: every open panel of the menus and of a level
//   (pause, crash, time-out, level complete, not enough coins, a season's car choice) has a
//   button that a tap reaches, or another of them covers it (it closes first), and something on
//   screen takes a tap within kStuckSeconds;
//   no error line in the log.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bl {

class CanvasManager;
class GameRuntime;

struct MonkeyResult {
  long long events = 0;          // events run
  std::string broken;            // the invariant that broke, empty when none did
  std::vector<std::string> lines;  // the script lines run, for the replay
  long long taps = 0, lever_moves = 0, holds = 0;
  int buttons_tapped = 0;          // different buttons
  int levels_started = 0;          // times a level's content came up
  bool ok() const { return broken.empty(); }
};

inline constexpr float kStuckSeconds = 8.f;

// Runs `events` events on a started runtime, picking them from a generator seeded with `seed`.
// Stops at the first broken invariant (or a script line that fails).
MonkeyResult run_monkey(GameRuntime& runtime, long long events, std::uint64_t seed);

// The showroom's rule on its own: while the garage panel shows, exactly one showroom car shows.
// Empty while it holds (or the panel is closed), else what is wrong. The menu controller puts the
// rule right every frame, so the monkey's check after each event sees it only when that fails.
std::string showroom_rule_broken(const CanvasManager& menu);

// The replay script of a result: a header with the command line, then its lines.
std::string replay_script(const MonkeyResult& result, std::uint64_t seed, int fps);

}  // namespace bl

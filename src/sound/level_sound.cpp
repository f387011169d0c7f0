/*
 * Plays the level's cues by comparing what shows now with what the last frame saw, so a cue sounds
 * on the change and not for as long as a panel stays up. The remembered values move on even
 * without an audio service, so a missed cue is not played late.
 */
#include "sound/level_sound.h"

#include <cmath>

#include "level/level_complete.h"
#include "level/time_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"

namespace bl {

namespace {

// Each star's chime a major third above the last.
constexpr float kStarPitch[] = {1.f, 1.26f, 1.5f};

}  // namespace

void LevelSound::late_update() {
  stars_and_coins();
  countdown();
  stings();
}

void LevelSound::stars_and_coins() {
  if (!Complete) return;
  Audio* audio = audio_of(engine());
  for (std::size_t k = 0; k < star_shown_.size(); ++k) {
    const bool now = showing(Complete->Stars[k]);
    if (now && !star_shown_[k] && audio) audio->play(Cue::Chime, 0.8f, kStarPitch[k]);
    star_shown_[k] = now;
  }
  if (!showing(&Complete->object())) {
    coins_shown_ = -1;
    return;
  }
  // The counting text rises a step a frame; a tick per step would be a buzz, so one every other.
  const int shown = Complete->InitialCoins;
  // -1 means the panel was hidden, so the first count seen sets the baseline silently. After that
  // 200 gives 2 and ticks, 300 gives 3 and does not.
  if (coins_shown_ >= 0 && shown != coins_shown_ && audio && shown / 100 % 2 == 0) audio->play(Cue::CoinTick, 0.5f);
  coins_shown_ = shown;
}

void LevelSound::countdown() {
  if (!Countdown || !Countdown->active_and_enabled() || !Countdown->started() || Countdown->timed_out()) {
    // One above the first beep, so the next countdown can beep at ten again.
    last_beep_second_ = kCountdownBeeps + 1;
    return;
  }
  if (Countdown->FailPanel && showing(Countdown->FailPanel)) return;
  const int second = int(std::ceil(Countdown->CurrentTime));
  // Rounded up, 9.2 s left counts as 10 and beeps once; the next beep waits until 9.0. Time added
  // back repeats no beep.
  if (second <= kCountdownBeeps && second >= 1 && second < last_beep_second_) {
    if (Audio* audio = audio_of(engine())) audio->play(Cue::Beep, 0.6f, second <= 3 ? 1.5f : 1.f);
    last_beep_second_ = second;
  }
}

void LevelSound::stings() {
  Audio* audio = audio_of(engine());
  const bool crash = showing(CrashPanel);
  if (crash && !crash_shown_ && audio) audio->play(Cue::CrashSting, 0.8f);
  crash_shown_ = crash;
  const bool timeout = Countdown && showing(Countdown->FailPanel);
  if (timeout && !timeout_shown_ && audio) audio->play(Cue::TimeoutSting, 0.8f);
  timeout_shown_ = timeout;
}

}  // namespace bl

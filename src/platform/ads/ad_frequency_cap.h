// The frequency cap of the house's full-screen adverts, shared by the house ad network and the
// house engine ad service so that one limit covers both: no interstitial fills or shows within
// `min_interval_seconds` of the last full-screen advert leaving the screen, nor while one is up,
// nor while the window is away (a player coming back to the game is not met by an advert). A
// request meanwhile finds nothing ready, as with any network that has no fill. The rewarded video,
// which the player asks for, is never held; its close starts the interval like any other.
// 0 seconds: no cap at all (the window's absence still holds them).
//
// It watches the advert screen rather than being told of each close, so no way an advert leaves
// (a close, a screen taken down, an ad object released) can leave it holding for good.
#pragma once
#include <cstdint>

namespace bl {

class AdScreen;

class AdFrequencyCap {
 public:
  static constexpr float kDefaultMinIntervalSeconds = 60.f;

  explicit AdFrequencyCap(const AdScreen& screen, float min_interval_seconds = kDefaultMinIntervalSeconds)
      : screen_(screen) {
    set_min_interval_seconds(min_interval_seconds);
  }

  float min_interval_seconds() const { return min_interval_; }
  void set_min_interval_seconds(float seconds) { min_interval_ = seconds > 0.f ? seconds : 0.f; }

  // Once a frame, in real time, after the screen's own advance: the interval runs whether or not
  // the game is paused.
  void advance(float real_dt);
  void set_window_away(bool away) { window_away_ = away; }

  // True while an interstitial may neither fill nor show.
  bool holds_interstitials() const;
  // Seconds until the interval ends (0 once it has, or before any advert), for the log and the dump.
  float seconds_left() const;
  bool window_away() const { return window_away_; }

 private:
  // An advert is up, or one opened (and maybe already closed) since the last advance.
  bool advert_seen() const;

  const AdScreen& screen_;
  float min_interval_ = kDefaultMinIntervalSeconds;
  float since_last_ = -1.f;  // seconds since a full-screen advert was last seen; negative: none yet
  std::uint64_t opened_seen_ = 0;
  bool window_away_ = false;
};

}  // namespace bl

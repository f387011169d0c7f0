/*
 * Times the gap since a full-screen advert was last seen, comparing the screen's running count of
 * opened adverts with the count at the last advance, so one that opens and closes between two
 * frames still counts.
 */
#include "platform/ads/ad_frequency_cap.h"

#include "platform/ads/ad_screen.h"

namespace bl {

bool AdFrequencyCap::advert_seen() const { return screen_.top() || screen_.adverts_opened() != opened_seen_; }

void AdFrequencyCap::advance(float real_dt) {
  if (advert_seen()) {
    opened_seen_ = screen_.adverts_opened();
    since_last_ = 0.f;
    return;
  }
  // Stays negative, and so uncapped, until a first advert is seen.
  if (since_last_ >= 0.f && real_dt > 0.f) since_last_ += real_dt;
}

float AdFrequencyCap::seconds_left() const {
  if (advert_seen()) return min_interval_;
  if (since_last_ < 0.f || since_last_ >= min_interval_) return 0.f;
  return min_interval_ - since_last_;
}

bool AdFrequencyCap::holds_interstitials() const { return window_away_ || seconds_left() > 0.f; }

}  // namespace bl

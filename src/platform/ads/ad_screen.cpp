/*
 * Keeps the full-screen adverts as a stack whose back is the advert in front, and works out where
 * the banner and the close button lie. An entry comes in through open(), advance() runs the front
 * video's countdown, and end_top() pops an entry before telling its listener how it ended.
 * remove() is the silent way out, with no callback. Listeners run in the middle of these calls and
 * may change the stack, so a callback is moved or copied out of its entry first.
 */
#include "platform/ads/ad_screen.h"

#include <algorithm>

#include "platform/core/log.h"

namespace bl {

const char* format_name(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedVideo: return "rewarded video";
  }
  return "?";
}

const char* position_name(BannerPosition position) {
  switch (position) {
    case BannerPosition::Custom: return "custom";
    case BannerPosition::Top: return "top";
    case BannerPosition::Bottom: return "bottom";
  }
  return "?";
}

const char* state_name(AdObjectState state) {
  switch (state) {
    case AdObjectState::New: return "new";
    case AdObjectState::Loading: return "loading";
    case AdObjectState::Loaded: return "loaded";
    case AdObjectState::Failed: return "failed";
    case AdObjectState::Showing: return "showing";
    case AdObjectState::Done: return "done";
  }
  return "?";
}

std::uint64_t AdScreen::open(FullScreenAdvert advert, Listener listener) {
  advert.id = next_id_++;
  advert.seconds_left = advert.video_seconds;
  if (!on_screen_) {
    log_info("ads: %s from the %s shown off screen (adverts are off in this run; --ads puts them on screen)",
             format_name(advert.format), advert.service.c_str());
    // A video nobody watches still counts as played: the run behaves as if the player sat through it.
    advert.finished = true;
    advert.seconds_left = 0.f;
  }
  // Read before the advert is moved into the stack. With adverts off the finished callback runs
  // below, so it runs before the caller knows this id.
  const std::uint64_t id = advert.id;
  adverts_.push_back({std::move(advert), std::move(listener), !on_screen_});
  if (!on_screen_ && adverts_.back().listener.finished) {
    // Copied because the callback may open or remove adverts, which would move or destroy the
    // stored function while it runs.
    auto finished = adverts_.back().listener.finished;
    finished();
  }
  return id;
}

void AdScreen::end_top(End how) {
  // Off the stack before the listener runs, so the listener sees the next advert in front and can
  // open another.
  Entry entry = std::move(adverts_.back());
  adverts_.pop_back();
  if (entry.listener.ended) entry.listener.ended(how);
}

bool AdScreen::close_top() {
  if (adverts_.empty()) return false;
  end_top(End::Closed);
  return true;
}

bool AdScreen::destroy_top() {
  if (adverts_.empty()) return false;
  end_top(End::Destroyed);
  return true;
}

void AdScreen::remove(std::uint64_t id) {
  adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(), [id](const Entry& e) { return e.advert.id == id; }),
                 adverts_.end());
}

void AdScreen::advance(float real_dt) {
  if (adverts_.empty()) return;
  // Only the advert in front plays; the ones behind it wait.
  Entry& front = adverts_.back();
  FullScreenAdvert& a = front.advert;
  if (a.format == AdFormat::RewardedVideo && !a.finished) {
    // Stops at zero: with 0.3 s left, a frame of 0.5 s gives 0 and finishes the video in that same
    // frame.
    a.seconds_left = std::max(0.f, a.seconds_left - real_dt);
    if (a.seconds_left <= 0.f) {
      a.finished = true;
      if (front.listener.finished) {
        auto finished = front.listener.finished;  // the listener may take the advert down
        finished();
      }
    }
  }
  // Adverts off: everything opened closes now, front first.
  while (!adverts_.empty() && adverts_.back().close_pending) end_top(End::Closed);
}

bool AdScreen::covers_game() const {
  for (const Entry& e : adverts_)
    if (!e.close_pending) return true;
  return false;
}

const std::vector<FullScreenAdvert> AdScreen::stack() const {
  std::vector<FullScreenAdvert> out;
  for (const Entry& e : adverts_) out.push_back(e.advert);
  return out;
}

AdRect AdScreen::banner_rect(float room_above) const {
  // (1280 - 320) / 2 = 480. With 40 units of room above, a 50-unit banner starts at y = -40 at the
  // top and at 720 + 40 - 50 = 710 at the bottom.
  const float centred = (1280.f - kBannerWidth) * 0.5f;
  switch (banner_.position) {
    case BannerPosition::Custom: return {banner_.x, banner_.y - room_above, kBannerWidth, banner_.height};
    case BannerPosition::Top: return {centred, -room_above, kBannerWidth, banner_.height};
    case BannerPosition::Bottom: return {centred, 720.f + room_above - banner_.height, kBannerWidth, banner_.height};
  }
  return {centred, -room_above, kBannerWidth, banner_.height};
}

AdRect AdScreen::close_button_rect(float room_above) { return {1280.f - 24.f - 120.f, 24.f - room_above, 120.f, 96.f}; }

bool AdScreen::on_close_button(float x, float y, float room_above) {
  const AdRect r = close_button_rect(room_above);
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}

bool AdScreen::tap(float x, float y, float room_above) {
  if (!covers_game()) return false;
  // Closing may run the ended listener before this returns, and the tap counts as taken even if
  // that was the last advert.
  if (on_close_button(x, y, room_above)) close_top();
  return true;
}

}  // namespace bl

// What the adverts put on the screen: the banner, and the full-screen adverts (interstitials and
// rewarded videos) one above the other, the top one in front. While any full-screen advert is up
// the game stands still: the runtime advances no game frames (as a phone's game stops while
// another screen is in front) and input goes to the advert. Closing the last one resumes play.
//
// Two ways to run:
//   on screen      (the window; headless with --ads) an advert stays until the player closes it;
//                  a rewarded video counts down its seconds first and can be closed early
//   off            (headless by default) an advert is logged, counts as seen and closes by itself
//                  at the next poll, so scripts drive the game as before
//
// For the window runner: draw banner() at banner_rect() (the networks' standard banner, kBannerWidth
// by banner_height units, at the top, the bottom, or at its custom offset) and top() (a card
// covering the screen: picture, title, body, the countdown of a video, and the close button at
// close_button_rect()), and hand every tap to tap() first: true means the advert took it. The
// banner takes no taps: what lies under it stays pressable. Units are those of the 1280 x 720
// reference canvas, y down.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace bl {

// What an advert card shows beside its text, drawn by the window: "car" (a car in `color`),
// "bay" (a parking bay, for the levels), "neon" (a car over a glow of `color`), "stars" (the star
// rating and its coins), or empty for the plain card. Colours are 0..1.
struct AdPicture {
  std::string kind;
  float r = 0.96f, g = 0.76f, b = 0.09f;  // the game's accent yellow
};

struct FullScreenAdvert {
  std::uint64_t id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string service;    // "ad network" or "engine ad service"
  std::string placement;
  std::string title;
  std::string body;
  AdPicture picture;
  float video_seconds = 0.f;  // rewarded video: its length; 0 for an interstitial
  float seconds_left = 0.f;
  bool finished = false;      // the video played to its end
};

struct BannerView {
  bool visible = false;
  BannerPosition position = BannerPosition::Top;
  float x = 0.f, y = 0.f;  // custom offset
  float height = 50.f;
  std::string text;         // title and body on one line, as the log and `show` give it
  std::string title, body;  // as the window draws it, on two lines
  AdPicture picture;
};

struct AdRect {
  float x, y, w, h;
};

class AdScreen {
 public:
  // How a full-screen advert left the screen.
  enum class End { Closed, Destroyed };
  struct Listener {
    std::function<void(End)> ended;
    std::function<void()> finished;  // a video played to its end
  };

  explicit AdScreen(bool on_screen = false) : on_screen_(on_screen) {}

  bool on_screen() const { return on_screen_; }
  void set_on_screen(bool on) { on_screen_ = on; }

  // Puts an advert in front of everything; returns its id.
  std::uint64_t open(FullScreenAdvert advert, Listener listener);
  // The player closes the top advert; false when none is up.
  bool close_top();
  // The top advert's screen goes away without a close (the system took it down).
  bool destroy_top();
  // Takes an advert down without telling anyone (its ad object was released).
  void remove(std::uint64_t id);
  // Once a frame, in real time: video countdowns; with adverts off, closes what was opened.
  void advance(float real_dt);

  // An advert on screen holds the game; one shown off screen (adverts off) never does.
  bool covers_game() const;
  const FullScreenAdvert* top() const { return adverts_.empty() ? nullptr : &adverts_.back().advert; }
  const std::vector<FullScreenAdvert> stack() const;
  std::uint64_t adverts_opened() const { return next_id_ - 1; }

  BannerView& banner() { return banner_; }
  const BannerView& banner() const { return banner_; }

  // The networks' standard banner is 320 units wide; it is centred at the top and the bottom.
  static constexpr float kBannerWidth = 320.f;
  // Where the banner and the close button lie (whether they show or not). `room_above` is the
  // canvas units a tall screen leaves free above (and below) the reference canvas
  // (EdgeAnchor::room_above): they keep to the screen's edges as the top bar does, and the
  // banner's custom offset is measured from the screen's top left.
  AdRect banner_rect(float room_above = 0.f) const;
  static AdRect close_button_rect(float room_above = 0.f);
  static bool on_close_button(float x, float y, float room_above = 0.f);
  // A tap at (x, y) on the reference canvas: true when an advert is up (it takes every tap);
  // on the close button it closes the top advert.
  bool tap(float x, float y, float room_above = 0.f);

 private:
  struct Entry {
    FullScreenAdvert advert;
    Listener listener;
    bool close_pending = false;  // adverts off: closes at the next advance
  };
  void end_top(End how);

  bool on_screen_;
  std::vector<Entry> adverts_;
  BannerView banner_;
  std::uint64_t next_id_ = 1;
};

}  // namespace bl

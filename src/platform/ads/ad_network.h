// The two advertising services the game talks to, as small interfaces:
//   AdNetwork        an outside ad network's SDK: banner, interstitial and rewarded video ad objects
//   EngineAdService  the engine's own ad service: named placements that are ready or not
// The house implementations (house_ad_network.h) are the default: our own adverts from content/,
// so the game is whole with no network. A port to a phone puts the real SDKs behind the same
// interfaces.
//
// An ad object belongs to whoever created it. Its callbacks run on the main thread, from the
// network's poll() at the start of a frame, and only while the object lives: releasing it (a new
// load replacing it, its component destroyed) is the way to stop hearing from it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bl {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
// The ad network's banner positions, numbered as the network numbers them.
enum class BannerPosition { Custom = 0, Top = 1, Bottom = 2 };

const char* format_name(AdFormat format);
const char* position_name(BannerPosition position);

struct AdCallbacks {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> closed;            // the player closed the advert
  std::function<void()> screen_destroyed;  // the advert's screen went away (after a close, or without one)
  std::function<void()> reward_validated;      // rewarded video only
  std::function<void()> reward_not_validated;  // rewarded video only
};

// The state of one ad object, for the dump.
enum class AdObjectState { New, Loading, Loaded, Failed, Showing, Done };
const char* state_name(AdObjectState state);

class NetworkAd {
 public:
  virtual ~NetworkAd() = default;
  virtual AdFormat format() const = 0;
  virtual const std::string& placement() const = 0;
  virtual AdObjectState state() const = 0;
  // Starts loading; a load already under way starts over.
  virtual void load() = 0;
  // Interstitial and rewarded video: takes the screen. Banner: shows it where it was last placed.
  // Ignored (with a log line) unless the ad has loaded.
  virtual void show() = 0;
  // Banner only: where it shows. `x`, `y` are used for Custom, in the network's screen units.
  virtual void set_banner_position(BannerPosition /*position*/, float /*x*/ = 0.f, float /*y*/ = 0.f) {}
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Once per run; later calls do nothing.
  virtual void initialize() = 0;
  virtual bool initialized() const = 0;
  // A new ad object registered with the scene object `owner_id`. `banner_height` is for banners
  // (the standard size is 50 units high).
  virtual std::unique_ptr<NetworkAd> create(AdFormat format, const std::string& placement, float banner_height,
                                            std::uint64_t owner_id, AdCallbacks callbacks) = 0;
};

class EngineAdService {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  virtual ~EngineAdService() = default;
  virtual void initialize(const std::string& game_id) = 0;
  virtual bool initialized() const = 0;
  virtual bool is_ready(const std::string& placement) const = 0;
  // Shows a ready placement; nothing happens for one that is not ready.
  virtual void show(const std::string& placement) = 0;
};

}  // namespace bl

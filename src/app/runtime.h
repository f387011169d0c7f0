// Everything one run of the game needs, owned in one place: the data folder, the device services,
// the log file, saved progress, input, analytics, the engine with those attached, the random seed
// and the fixed frame time. The headless runner makes one per run; tests make one per case with a
// small build order of their own.
//
// Files in the data folder: "bayline.log" (the device log), "progress.sqlite3" (saved progress),
// "analytics-outbox.jsonl" (analytics events), "settings.json" (the outside services' settings,
// optional; platform/settings/settings.h).
//
// Outside services advance once a frame, before the engine's frame: the HTTP client runs the
// completions of the requests that ended, on this (the main) thread.
//
// Process-wide state that outlives one runtime (the game's hooks into the vehicle package and the
// buttons, the cross-promotion permission, the log's once-only warnings) is set afresh when a
// runtime is made, so a run never inherits what an earlier run in the same process left behind;
// the game's hooks are removed when the last runtime goes. Static `instance` fields are cleared
// by their components as the engine destroys them.
//
// Order of destruction matters: the physics world goes first, as it must leave before its engine;
// then the engine, so that every component's on_destroy can still write saved progress or send an
// event; the log file closes last.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad_network.h"
#include "platform/ads/house_ad_service.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/analytics_delivery.h"
#include "platform/audio/audio.h"
#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/net/http_client.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/texture_table.h"
#include "platform/settings/settings.h"
#include "scenes/build_order.h"

namespace bl {

struct RuntimeConfig {
  std::filesystem::path data_folder;  // must exist (resolve_data_folder makes it)
  int fps = 60;                       // the fixed frame time is 1 / fps seconds
  std::uint64_t seed = 1;             // the engine's random numbers
  // House adverts on screen: they hold the game until closed. The window runner sets this; a
  // headless run only with --ads (off, adverts are logged and close by themselves).
  bool adverts_on_screen = false;
};

// The data folder of this run: `flag` (--data-dir) when given, else $BAYLINE_DATA_DIR, else the
// user's per-application folder from SDL. Creates it when missing. False, with `error` set, when
// there is none or it cannot be made.
bool resolve_data_folder(const std::optional<std::filesystem::path>& flag, std::filesystem::path& out,
                         std::string& error);

class GameRuntime {
 public:
  static constexpr const char* kLogName = "bayline.log";
  static constexpr const char* kPrefsName = "progress.sqlite3";

  explicit GameRuntime(RuntimeConfig config, std::vector<SceneDef> build_order = game_build_order());
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  // Loads scene 0 of the build order, outside any frame. False when the order is empty.
  bool start();
  // One frame at the fixed frame time: the outside services first (poll_outside_services), then
  // the engine's frame unless a full-screen advert holds the game, then the input's per-frame
  // edges are cleared.
  void step();
  // The outside services' share of a frame, `real_dt` seconds after the last: HTTP completions,
  // the adverts' loads, callbacks and countdowns, the analytics delivery. step() calls it; a runner with a loop of its own
  // calls it once a frame, and steps the engine only while game_held_by_advert() is false.
  void poll_outside_services(float real_dt);
  // A full-screen advert is up: no game frames advance, input belongs to the advert (ad_screen.h).
  bool game_held_by_advert() const { return ad_screen_.covers_game(); }
  // One frame of `dt` seconds (the window's real time), the same way.
  void step(float dt);
  // Runs at the start of every frame, before the engine's; the window feeds its events here, so
  // a script run in the window keeps it responsive.
  std::function<void()> before_frame;
  bool quit_requested() const { return services_.quit_requested(); }

  Engine& engine() { return *engine_; }
  PhysicsWorld& physics() { return *physics_; }
  const Engine& engine() const { return *engine_; }
  HeadlessServices& services() { return services_; }
  PrefStore& prefs() { return *prefs_; }
  Input& input() { return input_; }
  TextureTable& textures() { return textures_; }
  Audio& audio() { return audio_; }
  Analytics& analytics() { return *analytics_; }
  AnalyticsDelivery& delivery() { return *delivery_; }
  HttpClient& http() { return *http_; }
  AdScreen& ad_screen() { return ad_screen_; }
  AdFrequencyCap& ad_cap() { return ad_cap_; }
  HouseAdNetwork& ad_network() { return *ad_network_; }
  HouseAdService& ad_service() { return *ad_service_; }
  const Settings& settings() const { return settings_; }
  const std::filesystem::path& data_folder() const { return config_.data_folder; }
  float frame_time() const { return frame_time_; }
  int fps() const { return config_.fps; }
  std::uint64_t seed() const { return config_.seed; }

 private:
  void begin_clean_run();

  // Opens the log file first and closes it last, around everything else.
  struct LogFile {
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
  };

  RuntimeConfig config_;
  float frame_time_;
  LogFile log_file_;
  HeadlessServices services_;
  Settings settings_;
  std::unique_ptr<HttpClient> http_;
  AdScreen ad_screen_;
  AdFrequencyCap ad_cap_{ad_screen_};
  HouseAdsConfig ads_config_;
  std::unique_ptr<HouseAdNetwork> ad_network_;
  std::unique_ptr<HouseAdService> ad_service_;
  std::unique_ptr<PrefStore> prefs_;
  Input input_;
  TextureTable textures_;
  Audio audio_;  // silent until a window runner opens its device
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<AnalyticsDelivery> delivery_;
  double real_time_ = 0.0;  // seconds of real time since the run began, for the delivery's waits
  std::unique_ptr<Engine> engine_;
  // Made right after the engine (it attaches itself as the engine's service and fixed stepper)
  // and released before it.
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace bl

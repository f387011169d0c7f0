#include "app/runtime.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

#include "app/game_setup.h"
#include "platform/core/log.h"
#include "platform/crosspromo/cross_promo.h"
#include "scenes/content.h"

namespace bl {
namespace fs = std::filesystem;

// ------------------------------------------------------------------------------------------------
// resolve_data_folder
// ------------------------------------------------------------------------------------------------

bool resolve_data_folder(const std::optional<fs::path>& flag, fs::path& out, std::string& error) {
  fs::path folder;
  const char* env = std::getenv("BAYLINE_DATA_DIR");
  if (flag) {
    folder = *flag;
  } else if (env && *env) {
    folder = env;
  } else {
    // SDL needs no display for this; it makes the folder too.
    char* pref = SDL_GetPrefPath("Bayline", "Bayline");
    if (!pref) {
      error = std::string("no per-user data folder is available (") + SDL_GetError() +
              "); pass --data-dir DIR or set BAYLINE_DATA_DIR";
      return false;
    }
    folder = pref;
    SDL_free(pref);
  }
  if (folder.empty()) {
    error = "the data folder path is empty";
    return false;
  }
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    error = "cannot use data folder '" + folder.string() + "': it is not a folder";
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    error = "cannot use data folder '" + folder.string() + "': " + (ec ? ec.message() : std::string("not made"));
    return false;
  }
  out = fs::absolute(folder, ec);
  if (ec) out = folder;
  return true;
}

// ------------------------------------------------------------------------------------------------
// GameRuntime
// ------------------------------------------------------------------------------------------------

GameRuntime::LogFile::LogFile(const fs::path& file) { log_open_file(file); }
GameRuntime::LogFile::~LogFile() { log_close_file(); }

namespace {
// A runner checks fps, but the runtime is also made by tests: never divide by zero.
float frame_time_of(int fps) { return fps > 0 ? 1.f / float(fps) : 1.f / 60.f; }

// Runtimes alive in this process (tests make several, some at once): the game's hooks stay
// installed while any of them lives.
int g_live_runtimes = 0;
}  // namespace

// begin_clean_run: what lives beyond one runtime in the process is set as a new run finds it on
// a phone: the game's tables registered (once), its hooks installed (afresh: something else may
// have cleared them since the last run), no cross-promotion pending from an earlier run, and the
// once-only warnings not yet said.
void GameRuntime::begin_clean_run() {
  log_begin_run();
  register_game();
  install_game_hooks();
  ++g_live_runtimes;
  CrossPromo::permitted = false;
}

GameRuntime::GameRuntime(RuntimeConfig config, std::vector<SceneDef> build_order)
    : config_(std::move(config)),
      frame_time_(frame_time_of(config_.fps)),
      log_file_(config_.data_folder / kLogName),
      services_(config_.data_folder) {
  begin_clean_run();
  settings_ = load_settings(content_folder() / Settings::kFileName, config_.data_folder);
  http_ = std::make_unique<HttpClient>();
  ad_screen_.set_on_screen(config_.adverts_on_screen);
  ads_config_.fill_rate = settings_.ads_fill_rate;
  ads_config_.offline = settings_.ads_offline;
  ads_config_.seed = config_.seed;
  const HouseAdCards cards = read_house_ad_cards(content_folder() / "house_ads.json");
  ad_cap_.set_min_interval_seconds(float(settings_.ads_min_interval_s));
  ad_network_ = std::make_unique<HouseAdNetwork>(ad_screen_, ad_cap_, cards, ads_config_);
  ad_service_ = std::make_unique<HouseAdService>(ad_screen_, ad_cap_, cards, ad_network_->config());
  prefs_ = PrefStore::open(config_.data_folder / kPrefsName);
  analytics_ = std::make_unique<Analytics>(config_.data_folder,
                                           AnalyticsKeys{settings_.analytics_game_key, settings_.analytics_secret_key});
  DeliveryConfig delivery;
  delivery.collector_url = settings_.collector_url;
  delivery.seed = config_.seed;
  delivery_ = std::make_unique<AnalyticsDelivery>(*analytics_, *http_, delivery);
  engine_ = std::make_unique<Engine>(services_);
  engine_->set_service<PrefStore>(prefs_.get());
  engine_->set_service<Input>(&input_);
  engine_->set_service<TextureTable>(&textures_);
  engine_->set_service<Audio>(&audio_);
  engine_->set_service<Analytics>(analytics_.get());
  engine_->set_service<AnalyticsDelivery>(delivery_.get());
  engine_->set_service<HttpClient>(http_.get());
  engine_->set_service<Settings>(&settings_);
  engine_->set_service<AdNetwork>(ad_network_.get());
  engine_->set_service<EngineAdService>(ad_service_.get());
  engine_->set_service<AdScreen>(&ad_screen_);
  engine_->set_service<AdFrequencyCap>(&ad_cap_);
  engine_->random().seed(config_.seed);
  engine_->set_build_order(std::move(build_order));
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  log_info("runtime: data folder %s, %d fps, random seed %llu (--seed repeats a run)",
           config_.data_folder.c_str(), config_.fps, static_cast<unsigned long long>(config_.seed));
}

GameRuntime::~GameRuntime() {
  // Physics before its engine; the engine before the services its components may still use.
  physics_.reset();
  engine_.reset();
  if (--g_live_runtimes == 0) remove_game_hooks();
  delivery_.reset();
  analytics_.reset();
  prefs_.reset();
  // In-flight requests are abandoned, never waited for.
  http_.reset();
  ad_service_.reset();
  ad_network_.reset();
}

bool GameRuntime::start() {
  if (engine_->build_order().empty()) return false;
  engine_->load_scene_now(0);
  return true;
}

void GameRuntime::poll_outside_services(float real_dt) {
  http_->poll();
  ad_screen_.advance(real_dt);
  ad_cap_.advance(real_dt);
  ad_network_->poll(real_dt);
  ad_service_->poll(real_dt);
  real_time_ += double(real_dt);
  delivery_->poll(real_time_);
}

void GameRuntime::step() { step(frame_time_); }

void GameRuntime::step(float dt) {
  if (before_frame) before_frame();
  poll_outside_services(dt);
  // The game stands still behind a full-screen advert, as on a phone; the window still draws
  // the advert.
  if (!game_held_by_advert()) engine_->step_frame(dt);
  else engine_->redraw();
  input_.end_frame();
}

}  // namespace bl

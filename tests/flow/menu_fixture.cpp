/*
 * Builds a small menu scene in code and steps it frame by frame for the menu tests. build_menu
 * fills the controller's fields with plain objects and returns pointers to the ones the tests
 * inspect. FlowTest holds the store, the analytics and the engine, and points the global advert
 * hooks at static counters that its constructor clears and its destructor unhooks. boot has to run
 * before menu() or settle, since both go through scene.menu. fresh_start drops scene and store
 * together, so another boot must follow it.
 */
#include "menu_fixture.h"

#include <cmath>

#include "flow/ad_requests.h"
#include "flow/flow_operations.h"
#include "garage/cam.h"
#include "level/camera_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl::test {

namespace {

// The shown flag sets only the object's own state: a child made shown under a hidden parent stays
// invisible until the parent is shown.
Object& make(Engine& engine, const std::string& name, Object* parent = nullptr, bool shown = true,
             const char* tag = nullptr) {
  Object& o = engine.create(name, parent);
  if (tag) o.set_tag(tag);
  if (!shown) o.set_active(false);
  return o;
}

Text* make_text(Engine& engine, const std::string& name, Object* parent) {
  return &make(engine, name, parent).add<Text>();
}

// A level page: its strip with one lock icon per level, its two arrows, its progress bar.
template <class Bar>
Object& make_page(Engine& engine, const std::string& name, int levels, std::vector<Object*>& locks,
                  std::vector<Object*>& season_locks, Object*& strip, Object*& left, Object*& right, Bar*& bar,
                  Text*& bar_text) {
  // The page starts hidden while its parts are active, so showing the page is enough to reveal
  // them.
  Object& page = make(engine, name, nullptr, false);
  strip = &make(engine, name + "Strip", &page, true, "Point");
  strip->set_local_position({641.f, 0.f, 0.f});
  // Icons are added in level order, so an index into the vector is the level number. Both pages
  // reuse the same names, so reach an icon through its vector and not by name.
  for (int k = 0; k < levels; ++k) locks.push_back(&make(engine, "Lock" + std::to_string(k), strip));
  for (int s = 0; s < 3; ++s) season_locks.push_back(&make(engine, "SeasonLock" + std::to_string(s), &page));
  left = &make(engine, "LeftLevel", &page, true, "LeftLevel");
  right = &make(engine, "RightLevel", &page, true, "RightLevel");
  Object& bar_object = make(engine, "ProgressBar", &page);
  bar_object.add<Image>().fill_method = FillMethod::Horizontal;
  bar = &bar_object.add<Bar>();
  bar_text = make_text(engine, "Percent", &bar_object);
  bar->ValueText = bar_text;
  return page;
}

}  // namespace

MenuScene build_menu(Engine& engine, const MenuOptions& options, int& popups_made) {
  MenuScene scene;
  // The controller is added first and its fields are filled in after it, all within this callback.
  // boot runs the first frame only when everything is in place.
  engine.build_scene([&](Engine& e) {
    Object& root = make(e, "Menu");
    CanvasManager& m = root.add<CanvasManager>();
    scene.menu = &m;
    // The factory keeps a reference to the caller's counter, so that counter must live as long as
    // the controller can call it.
    m.croosspromo.make = [&popups_made](Engine& en) -> Object& {
      ++popups_made;
      return en.create("CrossPromoPopup");
    };

    m.TopBar = &make(e, "TopBar");
    m.CoinText = make_text(e, "CoinText", m.TopBar);
    m.BackBtn = &make(e, "BackBtn", nullptr, false);
    m.MainPanel = &make(e, "MainPanel");
    m.GaragePanel = &make(e, "GaragePanel", nullptr, false);
    m.ModePanel = &make(e, "ModePanel", nullptr, false);
    m.LevelPanel = &make_page(e, "LevelPanel", options.levels, m.Locks, m.SeasonLocks, scene.strip, scene.left,
                              scene.right, scene.bar, scene.bar_text);
    m.ImpLevelPanel = &make_page(e, "ImpLevelPanel", options.levels, m.ImpLocks, m.ImpSeasonLocks,
                                 scene.imp_strip, scene.imp_left, scene.imp_right, scene.imp_bar,
                                 scene.imp_bar_text);
    // settle watches this strip, so it waits for whichever strip Points holds at that moment.
    m.Points = scene.strip;
    m.LevelCompletePanel = &make(e, "LevelCompletePanel", nullptr, false);
    m.PausePanel = &make(e, "PausePanel", nullptr, false);
    m.CoinsError = &make(e, "CoinsError", nullptr, false);

    // showroom
    Object& showroom = make(e, "Showroom");
    for (int n = 0; n < options.cars; ++n) m.Cars.push_back(&make(e, "Car" + std::to_string(n), &showroom, false));
    for (int n = 0; n < options.prices; ++n) m.CarPrice.push_back(fixture_price(n));
    m.CarPriceText = make_text(e, "CarPriceText", m.GaragePanel);
    m.BuyBtn = &make(e, "BuyBtn", m.GaragePanel);
    m.CustomizeBtn = &make(e, "CustomizeBtn", m.GaragePanel);
    for (int c = 0; c < 5; ++c) m.ClassesObject.push_back(&make(e, "Class" + std::to_string(c), m.GaragePanel));

    Object& cam_object = make(e, "CanvasCam");
    m.CanvasCam = &cam_object;
    scene.cam = &cam_object.add<Cam>();
    for (int v = 0; v < 2; ++v) scene.cam_views.push_back(&make(e, "View" + std::to_string(v)));
    scene.cam->TargetPos = scene.cam_views;
    // Starts on view 0, so a test can see the move to view 1 when the garage opens.
    scene.cam->Target = scene.cam_views[0];

    // levels
    for (int k = 0; k < 3; ++k)
      m.SeasonCarSelectPanel.push_back(&make(e, "SeasonCarSelectPanel" + std::to_string(k), nullptr, false));
    // One loop fills the three tables, so the same index means the same level in each. Level 11
    // gets position (110, 0, -11), 55 degrees about up and a stage time of 71.
    for (int k = 0; k < options.levels; ++k) {
      m.Levels.push_back(&make(e, "Level" + std::to_string(k), nullptr, false));
      Object& pose = make(e, "StartPos" + std::to_string(k));
      pose.set_local_position({float(10 * k), 0.f, float(-k)});
      pose.set_local_rotation(angle_axis(float(5 * k), kUp));
      m.LevelPositions.push_back(&pose);
      m.StageTime.push_back(60 + k);
    }
    for (int k = 0; k < 2; ++k) m.StarBox.push_back(&make(e, "StarBox" + std::to_string(k), nullptr, false));
    m.CameraOrbitCanvas = &make(e, "CameraOrbitCanvas", nullptr, false);

    scene.player = &make(e, "Player", nullptr, true, "Player");
    scene.level_camera = &make(e, "LevelCamera", nullptr, true, "Cam");
    // Off at the start, so a test can tell that a launch switches the camera on.
    scene.level_camera->add<bl::Camera>().set_enabled(false);
    scene.level_camera->add<CameraController>().set_enabled(false);
  });
  return scene;
}

// =============================================================================================
FlowTest::FlowTest() : services("/tmp"), prefs(PrefStore::open_in_memory()), analytics(""), engine(services) {
  log_set_quiet(true);
  register_flow_operations();
  engine.set_service<PrefStore>(prefs.get());
  engine.set_service<Analytics>(&analytics);
  analytics.initialize();
  // The counters are static and outlive a test, so each fixture clears them. Being static, they
  // can also be raised by hooks that capture nothing.
  interstitials = 0;
  rewarded = 0;
  AdHooks::interstitial = [] { ++interstitials; };
  AdHooks::rewarded = [] { ++rewarded; };
  // A permission left over from an earlier test would otherwise raise a popup in this one.
  CrossPromo::permitted = false;
}

FlowTest::~FlowTest() {
  AdHooks::interstitial = nullptr;
  AdHooks::rewarded = nullptr;
  CrossPromo::permitted = false;
  log_set_quiet(false);
}

// Replaces the scene pointers without destroying an older scene, so call fresh_start before
// booting again.
void FlowTest::boot(const MenuOptions& options) {
  scene = build_menu(engine, options, popups);
  frames(1);
}

void FlowTest::fresh_start() {
  // Walks a copy, because destroying a root may change the engine's own list during the loop.
  for (Object* root : std::vector<Object*>(engine.roots())) engine.destroy(*root);
  frames(1);
  // The assignment frees the old store, so the scene goes first and the engine gets the new
  // pointer before another frame runs. Analytics events and the popup count carry over.
  prefs = PrefStore::open_in_memory();
  engine.set_service<PrefStore>(prefs.get());
  interstitials = 0;
  rewarded = 0;
}

void FlowTest::frames(int n) {
  for (int k = 0; k < n; ++k) engine.step_frame(1.f / 60.f);
}

void FlowTest::seconds(float s) {
  const double until = engine.time().time + double(s);
  while (engine.time().time < until) engine.step_frame(1.f / 60.f);
}

// Checks before stepping, so a strip at rest costs no frame. Closing a tenth of 1280 units each
// frame takes about 112 frames to get within 0.01. Reaching the limit is silent, so callers check
// the position themselves.
void FlowTest::settle(int limit) {
  for (int k = 0; k < limit; ++k) {
    const Object* strip = scene.menu->Points;
    if (strip && std::abs(strip->position().x - scene.menu->NewPos.x) < 0.01f) return;
    frames(1);
  }
}

// Counts what is visible in the hierarchy; a null entry counts as hidden.
int FlowTest::visible_count(const std::vector<Object*>& table) const {
  int n = 0;
  for (const Object* o : table) n += active(o) ? 1 : 0;
  return n;
}

}  // namespace bl::test

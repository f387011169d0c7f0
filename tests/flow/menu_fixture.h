// A minimal main scene for the menu controller's tests: exactly the objects CanvasManager, the
// progress bars and the showroom camera use, laid out like the real scene (the level strips rest
// at local x 641 on their first sub-page, 1280 units a page, on a 1280-pixel-wide screen), with an
// in-memory store, a memory-only analytics service and counting advert hooks.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/canvas_manager.h"
#include "flow/pq_progress_bar.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace bl {
class Cam;
class Text;
}

namespace bl::test {

struct MenuOptions {
  int cars = 15;
  int prices = 15;   // entries of CarPrice; fewer than `cars` makes a faulty scene
  int levels = 27;   // entries of Levels, LevelPositions, StageTime, Locks, ImpLocks
};

struct MenuScene {
  CanvasManager* menu = nullptr;
  Object* strip = nullptr;      // the Normal page's strip, tagged "Point"
  Object* imp_strip = nullptr;  // the Impossible page's strip, tagged "Point"
  Object* left = nullptr;       // the Normal page's arrows
  Object* right = nullptr;
  Object* imp_left = nullptr;
  Object* imp_right = nullptr;
  pq_ProgressBar* bar = nullptr;
  pq_ProgressBar1* imp_bar = nullptr;
  Text* bar_text = nullptr;
  Text* imp_bar_text = nullptr;
  Cam* cam = nullptr;
  std::vector<Object*> cam_views;
  Object* player = nullptr;
  Object* level_camera = nullptr;
};

// Price of car n in the fixture: car 0 free, then 1000 a step.
inline int fixture_price(int n) { return n * 1000; }

MenuScene build_menu(Engine& engine, const MenuOptions& options, int& popups_made);

class FlowTest : public ::testing::Test {
 protected:
  FlowTest();
  ~FlowTest() override;

  // Builds the fixture scene and runs one frame, so the controller has started.
  void boot(const MenuOptions& options = {});
  // Drops the scene and the store, for a table of cases that each start from a first run.
  void fresh_start();
  void frames(int n);
  // Frames of 1/60 s until `s` seconds of game time have passed.
  void seconds(float s);
  // Frames until the showing strip has come to rest (or `limit` frames have run).
  void settle(int limit = 600);

  CanvasManager& menu() { return *scene.menu; }
  bool active(const Object* o) const { return o && o->active_in_hierarchy(); }
  int visible_count(const std::vector<Object*>& table) const;

  HeadlessServices services;
  std::unique_ptr<PrefStore> prefs;
  Analytics analytics;
  Engine engine;
  MenuScene scene;
  int popups = 0;

  static inline int interstitials = 0;
  static inline int rewarded = 0;
};

}  // namespace bl::test

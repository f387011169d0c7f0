// A small game for the runner tests: a boot scene that waits half a second and loads the main
// scene, and a main scene with a canvas, two panels, buttons bound to a menu component's
// operations, labels, a slider and a task that shows an object after 2.2 s of game time.
//
//   Boot                         kept alive, [TestBoot]
//   Canvas                       [Canvas]
//     Canvas/MainPanel
//       Canvas/MainPanel/PlayBtn   [Button -> TestMenu.Open]
//       Canvas/MainPanel/Title     [Text "Welcome"]
//     Canvas/OtherPanel          inactive
//       Canvas/OtherPanel/BackBtn  [Button -> TestMenu.Back]
//       Canvas/OtherPanel/Label    [Text "Other"]
//       Canvas/OtherPanel/Volume   [Slider -> pref "Volume" = value * 100]
//       Canvas/OtherPanel/Extras   [TestExtras]
//     Canvas/Late                inactive until 2.2 s after the menu starts
//   Menu                         [TestMenu]
//   Car                          tag=Player
#pragma once
#include "support/temp_folder.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "platform/analytics/analytics_of.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bl::test {

class TestMenu final : public Component {
  BL_COMPONENT(TestMenu)
 public:
  Object* main_panel = nullptr;
  Object* other_panel = nullptr;
  Object* late = nullptr;
  Text* title = nullptr;

  void Open() {
    main_panel->set_active(false);
    other_panel->set_active(true);
    prefs_of(engine()).set_int("Opened", 1);
  }
  void Back() {
    other_panel->set_active(false);
    main_panel->set_active(true);
  }
  void AddCoins(int n) { prefs_of(engine()).set_int("Coins", prefs_of(engine()).get_int("Coins") + n); }
  void SetTitle(const std::string& s) { title->set_text(s); }
  void SetTimeScale(float s) { engine().set_time_scale(s); }
  void Pause() { engine().set_time_scale(0.f); }
  void Quit() { engine().app().quit(); }
  void LevelStart(int level) { analytics_of(engine()).progression(ProgressionStatus::Start, "LevelStart", level); }

 protected:
  void start() override {
    analytics_of(engine()).initialize();
    start_task(show_late());
  }

 private:
  Task show_late() {
    co_await wait_seconds(2.2f);
    late->set_active(true);
  }
};

// An operation target that lives on the hidden panel, for calls on an inactive component.
class TestExtras final : public Component {
  BL_COMPONENT(TestExtras)
 public:
  void Ping() { prefs_of(engine()).set_int("Pinged", 1); }
};

// Waits, then loads the next scene, like a boot scene does.
class TestBoot final : public Component {
  BL_COMPONENT(TestBoot)
 protected:
  void start() override {
    engine().keep_alive(object());
    start_task(wait());
  }

 private:
  Task wait() {
    co_await wait_seconds(0.5f);
    engine().load_scene(engine().active_scene_index() + 1);
  }
};

inline void register_test_operations() {
  Operations& ops = Operations::global();
  ops.add<TestMenu>("Open", &TestMenu::Open);
  ops.add<TestMenu>("Back", &TestMenu::Back);
  ops.add<TestMenu>("AddCoins", &TestMenu::AddCoins);
  ops.add<TestMenu>("SetTitle", &TestMenu::SetTitle);
  ops.add<TestMenu>("SetTimeScale", &TestMenu::SetTimeScale);
  ops.add<TestMenu>("Pause", &TestMenu::Pause);
  ops.add<TestMenu>("Quit", &TestMenu::Quit);
  ops.add<TestMenu>("LevelStart", &TestMenu::LevelStart);
  ops.add<TestExtras>("Ping", &TestExtras::Ping);
  // A registered operation of a component that no scene holds.
  ops.add("Ghost", "Boo", OpArg::Kind::None, [](Component&, const OpArg&) {});
}

inline void build_main_scene(Engine& e) {
  Object& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  Object& main_panel = e.create("MainPanel", &canvas);
  Object& play = e.create("PlayBtn", &main_panel);
  Object& title = e.create("Title", &main_panel);
  Text& title_text = title.add<Text>("Welcome");
  Object& other = e.create("OtherPanel", &canvas);
  Object& back = e.create("BackBtn", &other);
  other.set_active(false);
  e.create("Label", &other).add<Text>("Other");
  Slider& volume = e.create("Volume", &other).add<Slider>();
  TestExtras& extras = e.create("Extras", &other).add<TestExtras>();
  (void)extras;
  Object& late = e.create("Late", &canvas);
  late.set_active(false);
  Object& menu_object = e.create("Menu");
  TestMenu& menu = menu_object.add<TestMenu>();
  menu.main_panel = &main_panel;
  menu.other_panel = &other;
  menu.late = &late;
  menu.title = &title_text;
  play.add<Button>().on_click.push_back(bind(menu, "Open"));
  back.add<Button>().on_click.push_back(bind(menu, "Back"));
  volume.on_value_changed.push_back([&e](float v) { prefs_of(e).set_int("Volume", int(v * 100.f + 0.5f)); });
  e.create("Car").set_tag("Player");
}

inline std::vector<SceneDef> main_only_order() { return {{"main", build_main_scene}}; }

inline std::vector<SceneDef> boot_then_main_order() {
  return {{"boot", [](Engine& e) { e.create("Boot").add<TestBoot>(); }}, {"main", build_main_scene}};
}

// A runtime on a fresh data folder, started, with a script runner writing into string streams.
class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() { log_set_quiet(true); }
  ~RunnerTest() override { log_set_quiet(false); }

  void SetUp() override {
    register_test_operations();
    make_runtime(main_only_order());
  }

  void make_runtime(std::vector<SceneDef> order) {
    runtime.reset();
    runtime = std::make_unique<GameRuntime>(RuntimeConfig{folder.path(), 60, 7}, std::move(order));
    ASSERT_TRUE(runtime->start());
  }

  // Runs `script`; true when it passed. Output and errors collect in out and err.
  bool run(const std::string& script) {
    out.str({});
    err.str({});
    std::istringstream in(script);
    ScriptRunner runner(*runtime, out, err);
    return runner.run(in);
  }

  TempFolder folder;
  std::unique_ptr<GameRuntime> runtime;
  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace bl::test

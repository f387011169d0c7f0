/*
 * Plays the game at random and stops at the first rule found broken. Each event is one script
 * line, a button press, a gear change or a drive input, which goes through ScriptRunner and is
 * followed by a few frames; then check() examines the saved progress, the log, the panels and the
 * level strip. The lines are recorded as they are run, so replay_script can print them as a
 * script. Several rules compare the present with the state after the previous event, so Monkey
 * keeps that state and check() has to run once per event.
 */
#include "app/monkey.h"

#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "flow/canvas_manager.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// An inactive object ends the walk for its whole subtree. Parents come before their children, and
// this fixed order lets one seed pick the same buttons again.
void showing_buttons(Object& o, std::vector<Button*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (Button* b = o.get<Button>()) out.push_back(b);
  for (Object* child : o.children()) showing_buttons(*child, out);
}

// One Exit binding among several is enough to rule the button out.
bool quits(const Button& b) {
  for (const Binding& binding : b.on_click)
    if (binding.op && binding.op->component == "CanvasManager" && binding.op->name == "Exit") return true;
  return false;
}

// The buttons a finger can reach now: a tap at the centre lands on them.
void reachable_buttons(const Engine& engine, std::vector<Button*>& out) {
  // Callers pass the same vector again and again, so it is emptied before each search.
  out.clear();
  std::vector<Button*> all;
  for (Object* root : engine.roots())
    if (root->active_in_hierarchy() && root->get<Canvas>()) showing_buttons(*root, all);
  const float w = float(engine.app().screen_width()), h = float(engine.app().screen_height());
  for (Button* b : all) {
    if (!b->active_and_enabled() || !b->interactable) continue;
    // Quitting would end the run in the middle; every other button is fair game (Exit only asks).
    if (quits(*b)) continue;
    const auto rect = screen_rect(b->object());
    if (!rect) continue;
    const glm::vec2 at = rect->centre();
    if (at.x < 0.f || at.y < 0.f || at.x > w || at.y > h) continue;
    // The hit test returns whatever a tap at that point would press, so a button covered at its
    // centre is dropped even if its edges are visible.
    if (resolve_tap(engine, at).button == b) out.push_back(b);
  }
}

// The walk starts at the object itself, so a panel counts as being under itself.
bool under(const Object& o, const Object& panel) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &panel) return true;
  return false;
}

// An enabled gear control is not enough; its slider must be active too, or there is no lever on
// screen to move.
const Vantor_UIDashboardButton* showing_lever(const Engine& engine) {
  for (const Vantor_UIDashboardButton* b : Vantor_UIDashboardButton::enabled_controls())
    if (&b->engine() == &engine && b->_buttonType == ControlKind::Gear && b->gear_slider() &&
        b->gear_slider()->active_and_enabled())
      return b;
  return nullptr;
}

class Monkey {
 public:
  // The error count is taken here, so errors logged before the monkey was made do not count
  // against the run.
  Monkey(GameRuntime& runtime, std::uint64_t seed)
      : runtime_(runtime), random_(seed), out_(), err_(), runner_(runtime, out_, err_), errors_at_start_(log_error_count()) {}

  MonkeyResult run(long long events) {
    MonkeyResult result;
    was_in_level_ = false;
    // The first event needs a baseline to be compared with; without it, coins saved earlier could
    // not be seen to fall.
    remember_progress();
    for (long long k = 0; k < events; ++k) {
      std::string line = pick_event();
      count(line, result);
      // When a line fails the run returns at once, so this event is missing from result.events
      // although its line is already in result.lines.
      if (!run_line(line, result)) return result;
      // The pause is 1 to 12 frames, at 60 fps at most 0.2 s, so events land in the middle of
      // transitions as well as after them.
      const int frames = std::uniform_int_distribution<int>(1, 12)(random_);
      if (!run_line("frames " + std::to_string(frames), result)) return result;
      ++result.events;
      const bool in_level = level_showing();
      // Only the change from no level to a level counts: a level that stays up for 40 events adds
      // 1.
      if (in_level && !was_in_level_) ++result.levels_started;
      was_in_level_ = in_level;
      if (runtime_.quit_requested()) {
        result.broken = "the game quit";
        return result;
      }
      std::string broken = check();
      if (!broken.empty()) {
        result.broken = std::move(broken);
        return result;
      }
    }
    return result;
  }

 private:
  void count(const std::string& line, MonkeyResult& result) {
    if (line.starts_with("press ")) {
      ++result.taps;
      // The set holds whole press lines, so two taps on the same path give two taps but one
      // different button.
      if (tapped_.insert(line).second) ++result.buttons_tapped;
    } else if (line.starts_with("gear ")) {
      ++result.lever_moves;
    } else {
      ++result.holds;
    }
  }

  bool level_showing() const {
    const CanvasManager* menu = CanvasManager::instance;
    if (!menu || &menu->engine() != &runtime_.engine()) return false;
    for (const Object* level : menu->Levels)
      if (showing(level)) return true;
    return false;
  }

  bool run_line(const std::string& line, MonkeyResult& result) {
    // The line is recorded before it runs, so a replay ends with the very line that failed. The
    // size after the push serves as its line number, counted from 1.
    result.lines.push_back(line);
    if (runner_.run_line(line, int(result.lines.size()))) return true;
    result.broken = "a script line failed: " + runner_.error();
    return false;
  }

  std::string pick_event() {
    Engine& engine = runtime_.engine();
    // Cleared for each event, so a purchase excuses a fall in coins for that event alone.
    tap_buys_ = false;
    // Of ten equal values, 0 to 5 ask for a tap, 6 and 7 for the lever, 8 and 9 for a drive input.
    // A choice that is not possible falls through: a 3 with no reachable button tries the lever,
    // and without a lever becomes a drive input.
    const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
    if (kind <= 5) {
      reachable_buttons(engine, buttons_);
      if (!buttons_.empty()) {
        Button* b = buttons_[std::uniform_int_distribution<std::size_t>(0, buttons_.size() - 1)(random_)];
        tap_buys_ = buys(*b);
        return "press " + b->object().path();
      }
    }
    if (kind <= 7 && showing_lever(engine)) {
      static const char* kPositions[] = {"P", "D", "R"};
      return std::string("gear ") + kPositions[std::uniform_int_distribution<int>(0, 2)(random_)];
    }
    static const char* kValues[] = {"-1", "-0.5", "0", "0.5", "1"};
    const char* value = kValues[std::uniform_int_distribution<int>(0, 4)(random_)];
    // The parity of kind picks the axis: 9 with the value "-0.5" gives "input Vertical -0.5", and
    // 8 gives the same value on Horizontal.
    return std::string("input ") + (kind % 2 ? "Vertical " : "Horizontal ") + value;
  }

  // The first invariant that does not hold, or empty.
  std::string check() {
    // The first broken rule is returned and the rest are skipped. Some of the helpers also store
    // the state they saw for the next call, so calling them again within one event would compare
    // that state with itself.
    Engine& engine = runtime_.engine();
    if (const int coins = runtime_.prefs().get_int("Coins", 0); coins < 0)
      return "\"Coins\" is negative: " + std::to_string(coins);
    if (log_error_count() != errors_at_start_) return "an error was logged: " + std::string(log_last_error());
    if (std::string lost = progress_lost(); !lost.empty()) return lost;

    const CanvasManager* menu = CanvasManager::instance;
    // The menu rules are skipped when the current menu belongs to another engine or there is none;
    // the test for a tappable button still runs.
    if (menu && &menu->engine() == &engine) {
      if (std::string showroom = showroom_rule_broken(*menu); !showroom.empty()) return showroom;
      if (const std::string under_menu = level_under_menu(*menu); !under_menu.empty()) return under_menu;
      if (const std::string stranded = strip_without_arrows(*menu); !stranded.empty()) return stranded;
      // A clock counts only if its box is showing and its component is enabled, so one that is
      // stopped but still visible does not break the rule.
      int clocks = 0;
      if (!menu->StarBox.empty() && showing(menu->StarBox[0]))
        if (const StarCalculator* c = menu->StarBox[0]->get<StarCalculator>(); c && c->enabled()) ++clocks;
      if (menu->StarBox.size() > 1 && showing(menu->StarBox[1]))
        if (const TimeManager* t = menu->StarBox[1]->get<TimeManager>(); t && t->enabled()) ++clocks;
      if (clocks > 1) return std::to_string(clocks) + " level clocks run";

      // Both branches refill the list after the event's frames; the buttons found before the tap
      // may since have been hidden or covered.
      reachable_buttons(engine, buttons_);
      std::vector<const Object*> panels{menu->PausePanel, menu->LevelCompletePanel, menu->CoinsError};
      for (const Object* p : menu->SeasonCarSelectPanel) panels.push_back(p);
      if (menu->StarBox.size() > 1 && menu->StarBox[1])
        if (const TimeManager* t = menu->StarBox[1]->get<TimeManager>()) panels.push_back(t->FailPanel);
      if (const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player(); car && &car->engine() == &engine)
        panels.push_back(car->LevelFailedPanel);
      // The help card lies over every panel and takes every tap: the panels beneath wait for it,
      // and it is the one that must close.
      if (const Object* card = engine.find_path("Canvas/HelpCard"); showing(card)) panels = {card};
      for (const Object* panel : panels) {
        if (!showing(panel)) continue;
        bool closable = false;
        // One reachable button anywhere beneath the panel is enough for it to count as closable.
        for (const Button* b : buttons_) closable = closable || under(b->object(), *panel);
        // A panel under a transition (a reload on its way) is not stuck: the reload closes it; nor
        // is one whose buttons another open panel covers (pause over a notice): that one closes first.
        if (!closable && !transition_showing(*menu) && !covered_by_open_panel(engine, *panel, panels))
          return "'" + panel->path() + "' is open and no tap reaches a button on it";
      }
    } else {
      reachable_buttons(engine, buttons_);
    }
    // Unscaled time goes on while time_scale slows or stops the game's own clock, so a frozen game
    // can still be found stuck.
    const float now = float(engine.time().unscaled_time);
    // If a button was last reachable at 40 s and the time is now 47.5 s, the gap compared with
    // kStuckSeconds is 7.5, and a message would print it as 7.
    if (!buttons_.empty()) last_tappable_ = now;
    if (now - last_tappable_ > kStuckSeconds)
      return "nothing on screen has taken a tap for " + std::to_string(int(now - last_tappable_)) + " s";
    return {};
  }

  // A tap on one of the panel's buttons lands on another open panel of the list.
  static bool covered_by_open_panel(const Engine& engine, const Object& panel, const std::vector<const Object*>& panels) {
    // The cast is needed because showing_buttons takes and returns non-const objects; the buttons
    // are only read here. Showing buttons are collected rather than reachable ones, since a
    // covered button is just what is being looked for.
    std::vector<Button*> mine;
    showing_buttons(const_cast<Object&>(panel), mine);
    for (const Button* b : mine) {
      const auto rect = screen_rect(b->object());
      if (!rect) continue;
      const Object* landed = resolve_tap(engine, rect->centre()).landed_on;
      if (!landed) continue;
      for (const Object* other : panels)
        if (other && other != &panel && showing(other) && under(*landed, *other)) return true;
    }
    return false;
  }

  // ---- saved progress ----
  static bool buys(const Button& b) {
    // A purchase is recognised by its operation's name starting with "Buy", so a new purchase
    // operation needs that prefix or its cost will be reported as lost coins.
    for (const Binding& binding : b.on_click)
      if (binding.op && binding.op->name.starts_with("Buy")) return true;
    return false;
  }

  // An ownership key: "Car" + n (a car), or "Car" + n + kind + k (a garage item bought).
  static bool ownership_key(std::string_view key) {
    // Strips the leading digits from the key and tells whether there was at least one, so the
    // caller goes on with what follows the number.
    auto digits = [&key]() {
      std::size_t n = 0;
      while (n < key.size() && key[n] >= '0' && key[n] <= '9') ++n;
      key.remove_prefix(n);
      return n > 0;
    };
    if (!key.starts_with("Car")) return false;
    key.remove_prefix(3);
    if (!digits()) return false;
    // "Car3" ends here as an owned car. "Car12NeonCol4" goes on to the kinds and passes, while
    // "Car2Rim" matches none of them, so a change of the saved rim is not taken for a lost item.
    if (key.empty()) return true;
    for (std::string_view kind : {"BodyColor", "TextureColor", "NeonCol", "BuyRim"})
      if (key.starts_with(kind)) {
        key.remove_prefix(kind.size());
        return digits() && key.empty();
      }
    return false;
  }

  // The coins and lock counts are replaced at each call, but owned_ only grows: a key that held 1
  // once must hold 1 from then on.
  void remember_progress() {
    const PrefStore& prefs = runtime_.prefs();
    coins_ = prefs.get_int("Coins", 0);
    level_locks_ = prefs.get_int("LevelLocks", 1);
    imp_level_locks_ = prefs.get_int("ImpLevelLocks", 1);
    for (const auto& [key, value] : prefs.entries())
      if (value.kind == PrefKind::Int && value.int_value == 1 && ownership_key(key)) owned_.insert(key);
  }

  // What the last event took that it had no right to, or empty; the new state is then kept.
  std::string progress_lost() {
    const PrefStore& prefs = runtime_.prefs();
    std::string lost;
    const int coins = prefs.get_int("Coins", 0);
    // A fall from 500 to 300 is accepted only if the event was a tap on a purchase button. The
    // amount is not compared with a price.
    if (coins < coins_ && !tap_buys_)
      lost = "\"Coins\" fell from " + std::to_string(coins_) + " to " + std::to_string(coins) + " with nothing bought";
    const std::tuple<const char*, int, int> counts[] = {
        {"LevelLocks", level_locks_, prefs.get_int("LevelLocks", 1)},
        {"ImpLevelLocks", imp_level_locks_, prefs.get_int("ImpLevelLocks", 1)}};
    // The test of lost.empty() keeps the first loss found, so a fall in coins is reported ahead of
    // a fallen lock count or a lost key.
    for (const auto& [key, before, now] : counts)
      if (lost.empty() && now < before)
        lost = "\"" + std::string(key) + "\" fell from " + std::to_string(before) + " to " + std::to_string(now);
    for (const std::string& key : owned_)
      if (lost.empty() && prefs.get_int(key, 0) != 1) lost = "\"" + key + "\" is no longer owned";
    // The baseline moves on after every comparison: once a purchase has taken the coins from 500
    // to 300, the next event is measured against 300.
    remember_progress();
    return lost;
  }

  // A running level has the screen to itself: no menu screen (nor the menu's back button) is
  // left showing over it, since the menus' buttons would then act on a level in play.
  std::string level_under_menu(const CanvasManager& menu) const {
    int running = -1;
    for (std::size_t k = 0; k < menu.Levels.size() && running < 0; ++k)
      if (showing(menu.Levels[k])) running = int(k);
    if (running < 0) return {};
    std::vector<const Object*> screens{menu.MainPanel, menu.GaragePanel, menu.ModePanel,
                                       menu.LevelPanel, menu.ImpLevelPanel, menu.BackBtn};
    for (const Object* p : menu.SeasonCarSelectPanel) screens.push_back(p);
    for (const Object* screen : screens)
      if (showing(screen))
        return "level " + std::to_string(running + 1) + " runs under '" + screen->path() + "'";
    return {};
  }

  // A level page's strip that has come to rest shows a page arrow: without one, the page's other
  // sub-pages (and the levels on them) are out of reach until the next reload.
  std::string strip_without_arrows(const CanvasManager& menu) {
    const Object* strip = menu.Points;
    const Object* page = strip ? strip->parent() : nullptr;
    if (!showing(strip) || !page) {
      // Forgetting the position means that a strip which is shown again needs two fresh sightings
      // before it can count as resting.
      strip_x_.reset();
      return {};
    }
    const float x = strip->local_position().x;
    // At rest means the same strip within 0.001 of its x at the previous check. A move from 0 to
    // 0.5 is still sliding, and missing arrows are accepted until it stops.
    const bool at_rest = strip_x_ && strip == strip_ && std::abs(x - *strip_x_) < 1e-3f;
    strip_ = strip;
    strip_x_ = x;
    if (!at_rest) return {};
    // Only direct children of the page are searched, and one showing arrow of either side is
    // enough.
    for (const Object* child : page->children())
      if ((child->tag() == "LeftLevel" || child->tag() == "RightLevel") && showing(child)) return {};
    return "the strip of '" + page->path() + "' rests at x " + std::to_string(x) + " with no page arrow";
  }

  static bool transition_showing(const CanvasManager& menu) {
    for (const Object* t : menu.Transission)
      if (showing(t)) return true;
    return false;
  }

  GameRuntime& runtime_;
  // One generator supplies every random choice, so adding or removing a draw changes all the
  // events that follow for a given seed.
  std::mt19937_64 random_;
  // The script runner gets these two streams, which keeps its output off the console. They must be
  // declared before runner_, since members are initialised in the order of declaration.
  std::ostringstream out_, err_;
  ScriptRunner runner_;
  std::vector<Button*> buttons_;
  std::unordered_set<std::string> tapped_;
  bool was_in_level_ = false;
  const Object* strip_ = nullptr;  // the level strip last seen, and its local x then
  std::optional<float> strip_x_;
  bool tap_buys_ = false;  // the event is a tap on a purchase button
  int coins_ = 0, level_locks_ = 1, imp_level_locks_ = 1;
  std::unordered_set<std::string> owned_;  // ownership keys that held 1
  long long errors_at_start_;
  float last_tappable_ = 0.f;
};

}  // namespace

std::string showroom_rule_broken(const CanvasManager& menu) {
  if (!showing(menu.GaragePanel)) return {};
  int cars = 0;
  // Exactly one car must show, so an empty showroom breaks the rule just as two cars do. With the
  // garage panel hidden nothing is checked.
  for (const Object* car : menu.Cars) cars += showing(car);
  return cars == 1 ? std::string() : "the showroom shows " + std::to_string(cars) + " cars";
}

MonkeyResult run_monkey(GameRuntime& runtime, long long events, std::uint64_t seed) {
  Monkey monkey(runtime, seed);
  return monkey.run(events);
}

std::string replay_script(const MonkeyResult& result, std::uint64_t seed, int fps) {
  std::ostringstream s;
  // The heading names the seed and the frame rate because the recorded "frames" lines count
  // frames, not seconds: 12 frames last 0.2 s at 60 fps but 0.4 s at 30.
  s << "# monkey replay: bayline --headless --seed " << seed << " --fps " << fps
    << " --data-dir <an empty folder> --script <this file>\n";
  s << "# " << result.events << " events, then: " << result.broken << "\n";
  for (const std::string& line : result.lines) s << line << '\n';
  return s.str();
}

}  // namespace bl

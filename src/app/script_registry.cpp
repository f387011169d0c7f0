/*
 * Holds the tables of commands, dump sections and place listeners, and turns the words of a script
 * line into typed arguments. The tables live in one static that loads the built-ins on first use,
 * whichever function asks first. The runner finds a command by name and hands its handler a
 * ScriptCall; the handler takes arguments by index, and a helper that returns false has left the
 * error text for the runner to print.
 */
#include "app/script_registry.h"

#include <charconv>
#include <cmath>

#include "app/runtime.h"
#include "app/script_commands.h"
#include "platform/core/engine.h"

namespace bl {

// ------------------------------------------------------------------------------------------------
// the tables
// ------------------------------------------------------------------------------------------------

namespace {

// Plain vectors keep the order of registration. Adding an entry may move the others, so pointers
// and references from the lookup functions must not be held across a registration.
struct Registry {
  std::vector<ScriptCommand> commands;
  std::vector<DumpSection> sections;
  std::vector<PlaceListener> place_listeners;
};

Registry& registry() {
  static Registry table;
  // The built-ins go in first, so that anything registered later can replace them. (A flag, not
  // a static initialiser: the built-ins register through this same function.)
  static bool seeded = false;
  if (!seeded) {
    // Set before the calls below, which come back into registry(); set after them, it would let
    // the calls recurse without end.
    seeded = true;
    register_builtin_script_commands();
    register_builtin_dump_sections();
  }
  return table;
}

}  // namespace

// A replaced entry keeps its place in the table, so the order of listings does not change.
void register_script_command(std::string name, std::string usage, ScriptCommandFn handler) {
  auto& commands = registry().commands;
  for (ScriptCommand& c : commands)
    if (c.name == name) {
      c.usage = std::move(usage);
      c.handler = std::move(handler);
      return;
    }
  commands.push_back({std::move(name), std::move(usage), std::move(handler)});
}

void register_dump_section(std::string name, DumpSectionFn fill) {
  auto& sections = registry().sections;
  for (DumpSection& s : sections)
    if (s.name == name) {
      s.fill = std::move(fill);
      return;
    }
  sections.push_back({std::move(name), std::move(fill)});
}

// Listeners have no name to replace by: one registered twice is called twice.
void register_place_listener(PlaceListener listener) { registry().place_listeners.push_back(std::move(listener)); }

const ScriptCommand* find_script_command(std::string_view name) {
  for (const ScriptCommand& c : registry().commands)
    if (c.name == name) return &c;
  return nullptr;
}

const std::vector<ScriptCommand>& script_commands() { return registry().commands; }
const std::vector<DumpSection>& dump_sections() { return registry().sections; }
const std::vector<PlaceListener>& place_listeners() { return registry().place_listeners; }

// ------------------------------------------------------------------------------------------------
// ScriptCall
// ------------------------------------------------------------------------------------------------

ScriptCall::ScriptCall(GameRuntime& rt, std::vector<ScriptWord> args, std::string usage, std::ostream& o)
    : runtime(rt), engine(rt.engine()), out(o), args_(std::move(args)), usage_(std::move(usage)) {}

// The latest message wins, so a handler can replace a helper's general error with a more telling
// one.
bool ScriptCall::fail(std::string message) {
  error_ = std::move(message);
  return false;
}

bool ScriptCall::expect_count(std::size_t min, std::size_t max) {
  if (args_.size() >= min && args_.size() <= max) return true;
  const char* what = args_.size() < min ? "too few arguments" : "too many arguments";
  return fail(std::string(what) + " (usage: " + usage_ + ")");
}

bool ScriptCall::int_arg(std::size_t i, int& out_value) {
  // at() throws if the index is out of range, so handlers call expect_count first.
  const std::string& t = args_.at(i).text;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out_value);
  // The whole word must be used up: "12abc" parses as 12 but stops at the "a" and is refused. It
  // has written 12 by then, so callers must not use the value after a false. "-5" is fine; "+5" is
  // not, as from_chars takes no plus sign.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    if (ec == std::errc::result_out_of_range) return fail("'" + t + "' is out of the range of a 32-bit integer");
    return fail("expected an integer, got '" + t + "'");
  }
  return true;
}

bool ScriptCall::double_arg(std::size_t i, double& out_value) {
  const std::string& t = args_.at(i).text;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out_value);
  // from_chars accepts "inf" and "nan", so finiteness needs its own check.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(out_value))
    return fail("expected a number, got '" + t + "'");
  return true;
}

bool ScriptCall::float_arg(std::size_t i, float& out_value) {
  double d = 0.0;
  if (!double_arg(i, d)) return false;
  // The limit lies just below the largest float, about 3.4e38, so the conversion cannot overflow;
  // 1e39 is refused.
  if (std::fabs(d) > 3.0e38) return fail("'" + args_.at(i).text + "' is too large");
  out_value = float(d);
  return true;
}

bool ScriptCall::object_arg(std::size_t i, Object*& out_object) {
  const std::string& path = args_.at(i).text;
  out_object = engine.find_path(path);
  if (out_object) return true;
  if (path.empty()) return fail("the object path is empty");
  // Name the first part that is missing, so a typo in a long path is easy to see.
  std::size_t slash = path.find('/');
  std::string_view known;
  // Tries longer and longer prefixes. For "Menu/Pnel/Play" with only Menu present, "Menu" is found
  // and "Menu/Pnel" is not, so `known` stays "Menu" and the part cut out below is "Pnel".
  while (slash != std::string::npos && engine.find_path(std::string_view(path).substr(0, slash))) {
    known = std::string_view(path).substr(0, slash);
    slash = path.find('/', slash + 1);
  }
  if (known.empty()) return fail("no object '" + path + "' (no root object '" + path.substr(0, path.find('/')) + "')");
  const std::size_t part_end = path.find('/', known.size() + 1);
  const std::string part = path.substr(known.size() + 1, part_end == std::string::npos ? std::string::npos
                                                                                      : part_end - known.size() - 1);
  return fail("no object '" + path + "' (no '" + part + "' under '" + std::string(known) + "')");
}

bool ScriptCall::require_active(const Object& o) {
  if (o.active_in_hierarchy()) return true;
  if (!o.active_self()) return fail("'" + o.path() + "' is inactive");
  // Climbs past ancestors whose own flag is on and stops at the nearest one that is off. If both A
  // and B are off in A/B/C, C is reported as hidden by A/B.
  const Object* hider = o.parent();
  while (hider && hider->active_self()) hider = hider->parent();
  return fail("'" + o.path() + "' is hidden: '" + (hider ? hider->path() : std::string("?")) + "' is inactive");
}

}  // namespace bl

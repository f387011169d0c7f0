// The table of script commands and dump sections. The built-in commands live here like any other,
// and each area of the game can add its own (the vehicle adds a gear command and a "car" section):
//
//   register_script_command("gear", "gear P|R|N|D", [](ScriptCall& call) {
//     if (!call.expect_count(1, 1)) return false;
//     ...
//     return true;   // or: return call.fail("no gear lever in the scene");
//   });
//   register_dump_section("car", [](Engine& engine, nlohmann::json& section) { section["speed"] = ...; });
//
// A command's name is one word ("frames") or two ("expect active"); a line is matched against the
// two-word names first. Registering a name again replaces the earlier entry, so an area may take
// over a built-in. Registration belongs in the area's registration function, called from
// register_game() (app/game_setup.cpp), before any script runs.
#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class Engine;
class GameRuntime;
class Object;

// One word of a script line; `quoted` when it was written in double quotes.
struct ScriptWord {
  std::string text;
  bool quoted = false;
};

// What a command gets: the runtime, the words after the command's name, and where to print.
// Helpers set the error and return false when an argument does not fit, so a handler reads
//   int n; if (!call.int_arg(0, n)) return false;
class ScriptCall {
 public:
  ScriptCall(GameRuntime& runtime, std::vector<ScriptWord> args, std::string usage, std::ostream& out);

  GameRuntime& runtime;
  Engine& engine;
  std::ostream& out;  // dump and list print here

  std::size_t count() const { return args_.size(); }
  const ScriptWord& word(std::size_t i) const { return args_[i]; }
  const std::string& arg(std::size_t i) const { return args_[i].text; }

  // Records what went wrong; always false, for `return call.fail(...)`.
  bool fail(std::string message);
  const std::string& error() const { return error_; }

  // Between `min` and `max` arguments, else an error quoting the usage.
  bool expect_count(std::size_t min, std::size_t max);
  bool int_arg(std::size_t i, int& out);
  bool float_arg(std::size_t i, float& out);    // finite
  bool double_arg(std::size_t i, double& out);  // finite
  // The object at the path in argument i; the error names the first part that does not exist.
  bool object_arg(std::size_t i, Object*& out);
  // Fails unless `o` is active in the hierarchy, naming the object that hides it.
  bool require_active(const Object& o);

 private:
  std::vector<ScriptWord> args_;
  std::string usage_;
  std::string error_;
};

using ScriptCommandFn = std::function<bool(ScriptCall&)>;
using DumpSectionFn = std::function<void(Engine&, nlohmann::json&)>;
// Told after `place` has moved an object, so that a physics body can follow its transform.
using PlaceListener = std::function<void(Engine&, Object&)>;

struct ScriptCommand {
  std::string name;   // "frames", "expect active"
  std::string usage;  // "frames N"
  ScriptCommandFn handler;
};

struct DumpSection {
  std::string name;
  DumpSectionFn fill;  // fills the value of dump[name]
};

void register_script_command(std::string name, std::string usage, ScriptCommandFn handler);
void register_dump_section(std::string name, DumpSectionFn fill);
void register_place_listener(PlaceListener listener);

const ScriptCommand* find_script_command(std::string_view name);
const std::vector<ScriptCommand>& script_commands();
const std::vector<DumpSection>& dump_sections();
const std::vector<PlaceListener>& place_listeners();

}  // namespace bl

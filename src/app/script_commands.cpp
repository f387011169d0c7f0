/*
 * Carries out script commands against a running game and builds a JSON snapshot of its state. A
 * handler gets a ScriptCall, checks the argument count, parses the words, checks the state of the
 * game and acts last, so a bad argument is refused before anything changes. On a problem it
 * records a message through call.fail and returns false, and the script runner stops at that line.
 * Only `frames` and `seconds` step the runtime; the other handlers read or change state between
 * frames. The two register functions put the handlers and section fillers into the shared tables,
 * and build_dump runs whatever fillers are there, including those registered elsewhere.
 */
#include "app/script_commands.h"

#include <cmath>
#include <ostream>
#include <string>

#include "app/runtime.h"
#include "app/scene_tree.h"
#include "app/screen_view.h"
#include "app/script_registry.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

// Sections:
//   helpers
//   running frames: frames, seconds
//   the scene: press, call, value, place, input
//   saved progress: pref-int, pref-str
//   expectations
//   printing: dump, list, and the dump sections

namespace bl {

namespace {

// A runaway count (a typo of a few zeros) would look like a hang; refuse it instead.
constexpr long long kMaxFramesPerCommand = 10'000'000;
// Game time is summed in steps of a float frame time; this much short of the goal counts as there.
constexpr double kTimeSlack = 1e-5;

// ------------------------------------------------------------------------------------------------
// helpers
// ------------------------------------------------------------------------------------------------

std::string quote_text(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // The backslash is escaped along with the quote; otherwise a text ending in a backslash would
    // seem to escape the closing quote in the message. Other characters, line breaks included,
    // pass through as they are.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string number_text(double v) {
  char buf[32];
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06. That is good enough for
  // messages, and the longest result fits the buffer with room to spare.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Asked by the two commands that run frames, before the first step, so even `frames 0` fails after
// a quit. Expectations and printing do not ask, which lets a script inspect the state the game
// quit in.
bool check_not_quit(ScriptCall& call) {
  if (!call.runtime.quit_requested()) return true;
  return call.fail("the game has quit (at frame " + std::to_string(call.engine.time().frame_count) + ")");
}

// ------------------------------------------------------------------------------------------------
// running frames
// ------------------------------------------------------------------------------------------------

bool cmd_frames(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  int n = 0;
  if (!call.int_arg(0, n)) return false;
  if (n < 0 || n > kMaxFramesPerCommand)
    return call.fail("the frame count must be from 0 to " + std::to_string(kMaxFramesPerCommand));
  if (!check_not_quit(call)) return false;
  for (int k = 0; k < n; ++k) {
    call.runtime.step();
    // A quit on the last requested frame is a success. With `frames 5`, a quit in the fifth step
    // makes k + 1 equal to 5 and passes, while a quit in the third fails with "after 3 of 5
    // frames".
    if (call.runtime.quit_requested() && k + 1 < n)
      return call.fail("the game quit at frame " + std::to_string(call.engine.time().frame_count) + ", after " +
                       std::to_string(k + 1) + " of " + std::to_string(n) + " frames");
  }
  return true;
}

bool cmd_seconds(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  double seconds = 0.0;
  if (!call.double_arg(0, seconds)) return false;
  if (seconds < 0.0) return call.fail("the number of seconds cannot be negative");
  if (!check_not_quit(call)) return false;
  // This has to stay a reference to the engine's live clock: the loop below sees time, time_scale
  // and frame_count change through it as step() runs. With a copy the loop would never see the
  // goal reached.
  const GameTime& t = call.engine.time();
  // `seconds 0` has nothing to wait for, so it gets past this check and the advert check even when
  // game time stands still.
  if (seconds > 0.0 && t.time_scale <= 0.f)
    return call.fail("the time scale is 0 (the game is paused): game time stands still; use `frames N` instead");
  if (seconds > 0.0 && call.runtime.game_held_by_advert())
    return call.fail("an advert covers the screen and the game stands still; `ad close` closes it");
  // Game time gained in one frame. With a frame time of 0.02 and a time scale of 0.5 it is 0.01,
  // so `seconds 3` is estimated at 300 frames.
  const double per_frame = double(call.runtime.frame_time()) * double(t.time_scale);
  // Refuses a hopeless wait before any frame runs. For `seconds 0` at time scale 0 the division is
  // 0/0, a NaN; the comparison is then false and the command goes on to succeed without a step.
  if (seconds / per_frame > double(kMaxFramesPerCommand))
    return call.fail("at time scale " + number_text(t.time_scale) + " that takes more than " +
                     std::to_string(kMaxFramesPerCommand) + " frames");
  const double start = t.time;
  const double goal = start + seconds;
  long long steps = 0;
  // Without the slack, a sum that ends at 2.999998 for a goal of 3 would cost one more whole
  // frame. With it, 2.999998 + 0.00001 is past 3 and the loop ends.
  while (t.time + kTimeSlack < goal) {
    // The pause and advert checks are repeated before each step because a frame can itself pause
    // the game or bring up an advert, and the goal would then never come nearer.
    if (t.time_scale <= 0.f)
      return call.fail("the game paused (time scale 0) after " + number_text(t.time - start) + " of " +
                       number_text(seconds) + " seconds");
    if (call.runtime.game_held_by_advert())
      return call.fail("an advert came up after " + number_text(t.time - start) + " of " + number_text(seconds) +
                       " seconds and the game stands still; `ad close` closes it");
    // The estimate above holds only while the time scale stays the same. If the game slows down on
    // the way, this count is what ends the loop.
    if (++steps > kMaxFramesPerCommand)
      return call.fail("gave up after " + std::to_string(kMaxFramesPerCommand) + " frames at time scale " +
                       number_text(t.time_scale));
    call.runtime.step();
    // As in cmd_frames, a quit on the very frame that reaches the goal still counts as success;
    // the next command that runs frames then reports the quit.
    if (call.runtime.quit_requested() && t.time + kTimeSlack < goal)
      return call.fail("the game quit at frame " + std::to_string(t.frame_count) + ", after " +
                       number_text(t.time - start) + " of " + number_text(seconds) + " seconds");
  }
  return true;
}

// ------------------------------------------------------------------------------------------------
// the scene
// ------------------------------------------------------------------------------------------------

// A press is a tap at the button's centre, so it fails where a finger would: off screen, or under
// something that takes the tap (a lock icon over a locked level). A button outside any canvas has
// no place on screen and is pressed as it is.
bool tap_reaches(ScriptCall& call, Button& button) {
  const Object& o = button.object();
  // The canvas is looked for on the topmost ancestor, so climb to the root first.
  const Object* root = &o;
  while (root->parent()) root = root->parent();
  const auto rect = screen_rect(o);
  // Without a screen rectangle or a canvas at the root there is no point to tap, so the hit test
  // is skipped and the caller presses the button directly.
  if (!rect || !root->get<Canvas>()) return true;
  const glm::vec2 at = rect->centre();
  const AppServices& app = call.runtime.engine().app();
  // Only the centre is tested, so a button partly off screen still passes. The edges count as on
  // screen: at a width of 1280, x = 1280 passes and 1280.5 fails.
  if (at.x < 0.f || at.y < 0.f || at.x > float(app.screen_width()) || at.y > float(app.screen_height()))
    return call.fail("'" + o.path() + "' is off screen, at (" + number_text(at.x) + ", " + number_text(at.y) + ")");
  const TapResult tap = resolve_tap(call.runtime.engine(), at);
  // What counts is the button the tap resolves to, compared by identity. The object it landed on
  // is used only to name the culprit in the errors below.
  if (tap.button == &button) return true;
  if (!tap.landed_on) return call.fail("a tap on '" + o.path() + "' lands on nothing");
  return call.fail("'" + o.path() + "' is covered by '" + tap.landed_on->path() + "'");
}

// Works from the button outwards: its object, its own flags, the advert, then the hit test, so the
// error names the nearest cause. No frame runs here; whatever the press leaves to later frames
// needs a `frames` after it.
bool cmd_press(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  Object* o = nullptr;
  if (!call.object_arg(0, o)) return false;
  Button* button = o->get<Button>();
  if (!button) return call.fail("'" + o->path() + "' has no Button");
  if (!call.require_active(*o)) return false;
  if (!button->enabled()) return call.fail("the Button on '" + o->path() + "' is disabled");
  if (!button->interactable) return call.fail("the Button on '" + o->path() + "' is not interactable");
  // Asked before the hit test, so that the error tells how to close the advert instead of
  // reporting on objects beneath it.
  if (call.runtime.game_held_by_advert())
    return call.fail("an advert covers the screen and takes every tap; `ad close` closes it");
  if (!tap_reaches(call, *button)) return false;
  if (!button->press()) return call.fail("the Button on '" + o->path() + "' did not take the press");
  return true;
}

// Joins the names with commas in table order. An empty result means the component has no
// registered operation at all, which cmd_call uses to tell an unknown component from an unknown
// operation.
std::string operations_of(std::string_view component) {
  std::string names;
  for (const Operation& op : Operations::global().all())
    if (op.component == component) names += (names.empty() ? "" : ", ") + op.name;
  return names;
}

bool cmd_call(ScriptCall& call) {
  if (!call.expect_count(1, 2)) return false;
  const std::string& qualified = call.arg(0);
  const auto dot = qualified.find('.');
  // Both sides of the first dot must be non-empty, so "Door", ".Open" and "Door." are refused.
  // Further dots stay in the operation name: "Door.Open.Wide" looks for "Open.Wide" on Door.
  if (dot == std::string::npos || dot == 0 || dot + 1 == qualified.size())
    return call.fail("expected Component.Operation, got '" + qualified + "'");
  const std::string component = qualified.substr(0, dot);
  const std::string name = qualified.substr(dot + 1);
  // The operation is looked up before the scene is searched, so a misspelt name is reported as
  // such even when the scene has no such component.
  const Operation* op = Operations::global().find(component, name);
  if (!op) {
    const std::string known = operations_of(component);
    if (known.empty()) return call.fail("no operations are registered for '" + component + "'");
    return call.fail(component + " has no operation '" + name + "' (it has: " + known + ")");
  }
  Component* target = call.engine.find_component(component);
  if (!target) return call.fail("no " + component + " in the scene");
  // Two causes end up here. If the object is inactive or hidden, require_active has already set
  // the error; if it passes, the component itself must be the part that is disabled.
  if (!target->active_and_enabled()) {
    if (!call.require_active(target->object())) return false;
    return call.fail("the " + component + " on '" + target->object().path() + "' is disabled");
  }
  OpArg arg;
  std::string error;
  // These two checks settle whether an argument is due. After them, the empty view below is passed
  // only for operations that take none.
  if (call.count() < 2 && op->arg_kind != OpArg::Kind::None)
    return call.fail(qualified + " expects " + kind_name(op->arg_kind));
  if (call.count() == 2 && op->arg_kind == OpArg::Kind::None)
    return call.fail(qualified + " takes no argument, got '" + call.arg(1) + "'");
  if (!parse_op_arg(op->arg_kind, call.count() == 2 ? std::string_view(call.arg(1)) : std::string_view(), arg, error))
    return call.fail(qualified + " " + error);
  op->invoke(*target, arg);
  return true;
}

bool cmd_value(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  Object* o = nullptr;
  float v = 0.f;
  if (!call.object_arg(0, o) || !call.float_arg(1, v)) return false;
  Slider* slider = o->get<Slider>();
  ScrollBar* bar = o->get<ScrollBar>();
  if (!slider && !bar) return call.fail("'" + o->path() + "' has no Slider or ScrollBar");
  if (!call.require_active(*o)) return false;
  // Slider wins if the object has both. The common base lets one check and one message serve
  // either type.
  Component& widget = slider ? static_cast<Component&>(*slider) : static_cast<Component&>(*bar);
  if (!widget.enabled()) return call.fail("the " + std::string(widget.type_name()) + " on '" + o->path() + "' is disabled");
  if (slider)
    slider->set_value(v);
  else
    bar->set_value(v);
  return true;
}

bool cmd_place(ScriptCall& call) {
  if (!call.expect_count(5, 5)) return false;
  Object* o = nullptr;
  float x = 0.f, y = 0.f, z = 0.f, yaw = 0.f;
  // All numbers are parsed before the object moves, so a bad YAW does not leave it at the new
  // position with the old rotation.
  if (!call.object_arg(0, o) || !call.float_arg(1, x) || !call.float_arg(2, y) || !call.float_arg(3, z) ||
      !call.float_arg(4, yaw))
    return false;
  o->set_position(Vec3(x, y, z));
  o->set_rotation(angle_axis(yaw, kUp));
  // Bodies follow at once, so the next line of the script already sees them there.
  if (PhysicsWorld* physics = physics_of(call.engine)) physics->sync_transforms();
  // Listeners run after the physics sync, in the order they were registered, and so find the
  // bodies already at the new place.
  for (const PlaceListener& listener : place_listeners()) listener(call.engine, *o);
  return true;
}

bool cmd_input(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  float v = 0.f;
  if (!call.float_arg(1, v)) return false;
  if (call.arg(0).empty()) return call.fail("the axis name is empty");
  call.runtime.input().set_axis(call.arg(0), v);
  return true;
}

// ------------------------------------------------------------------------------------------------
// saved progress
// ------------------------------------------------------------------------------------------------

bool cmd_pref_int(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  int v = 0;
  if (!call.int_arg(1, v)) return false;
  if (call.arg(0).empty()) return call.fail("the key is empty");
  // A refused write has to fail the command; otherwise the script would carry on with progress
  // that was never stored.
  if (!call.runtime.prefs().set_int(call.arg(0), v)) return call.fail("the store refused the write (see the log)");
  return true;
}

// The value is kept as text, so `pref-str level 12` stores the string "12", not a number. An empty
// value is allowed; only an empty key is refused.
bool cmd_pref_str(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  if (call.arg(0).empty()) return call.fail("the key is empty");
  if (!call.runtime.prefs().set_string(call.arg(0), call.arg(1)))
    return call.fail("the store refused the write (see the log)");
  return true;
}

// ------------------------------------------------------------------------------------------------
// expectations
// ------------------------------------------------------------------------------------------------

bool cmd_expect_active(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  Object* o = nullptr;
  if (!call.object_arg(0, o)) return false;
  return call.require_active(*o);
}

// A path that does not exist fails instead of counting as inactive, so a typo cannot make this
// expectation pass. An object hidden by an inactive ancestor does count.
bool cmd_expect_inactive(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  Object* o = nullptr;
  if (!call.object_arg(0, o)) return false;
  if (o->active_in_hierarchy()) return call.fail("'" + o->path() + "' is active");
  return true;
}

// The stored kind decides how the expected word is read. Against a stored integer 5, "05" passes
// because both are 5; against a stored string "5" it fails, since text must match exactly. A key
// that is not stored fails, whatever value is expected.
bool cmd_expect_pref(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  const std::string& key = call.arg(0);
  const auto& entries = call.runtime.prefs().entries();
  const auto it = entries.find(key);
  if (it == entries.end()) return call.fail("'" + key + "' is not stored");
  const PrefValue& stored = it->second;
  if (stored.kind == PrefKind::String) {
    if (stored.string_value == call.arg(1)) return true;
    return call.fail("'" + key + "' is " + quote_text(stored.string_value) + ", expected " + quote_text(call.arg(1)));
  }
  int expected = 0;
  // int_arg has already set an error, but fail() overwrites it, so the script gets this message,
  // which names the key and the value it holds.
  if (!call.int_arg(1, expected))
    return call.fail("'" + key + "' holds the integer " + std::to_string(stored.int_value) + "; '" + call.arg(1) +
                     "' is not an integer");
  if (stored.int_value == expected) return true;
  return call.fail("'" + key + "' is " + std::to_string(stored.int_value) + ", expected " + std::to_string(expected));
}

// Neither the object nor its Text has to be active or enabled here, unlike in the "texts" dump
// section. Pair it with `expect active` when the text must also show.
bool cmd_expect_text(ScriptCall& call) {
  if (!call.expect_count(2, 2)) return false;
  Object* o = nullptr;
  if (!call.object_arg(0, o)) return false;
  const Text* text = o->get<Text>();
  if (!text) return call.fail("'" + o->path() + "' has no Text");
  if (text->text() == call.arg(1)) return true;
  return call.fail("the text is " + quote_text(text->text()) + ", expected " + quote_text(call.arg(1)));
}

bool cmd_expect_unknown(ScriptCall& call) {
  std::string known;
  // "expect " is 7 characters long, so "expect active" is listed as "active". Reading the table
  // instead of a fixed list brings in expectations registered by other areas.
  for (const ScriptCommand& c : script_commands())
    if (c.name.starts_with("expect ")) known += (known.empty() ? "" : ", ") + c.name.substr(7);
  if (call.count() == 0) return call.fail("expect what? (known: " + known + ")");
  return call.fail("unknown expectation '" + call.arg(0) + "' (known: " + known + ")");
}

// ------------------------------------------------------------------------------------------------
// printing
// ------------------------------------------------------------------------------------------------

bool cmd_dump(ScriptCall& call) {
  if (!call.expect_count(0, 0)) return false;
  // An indent of -1 keeps the JSON on one line. The replace handler turns invalid UTF-8 into the
  // replacement character, where the default would throw on a bad byte in a name or a text.
  call.out << build_dump(call.engine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed at once, so a program reading the output through a pipe gets the dump while the game
  // is still running.
  call.out.flush();
  return true;
}

bool cmd_show(ScriptCall& call) {
  if (!call.expect_count(0, 0)) return false;
  describe_screen(call.engine, call.out);
  return true;
}

bool cmd_list(ScriptCall& call) {
  if (!call.expect_count(0, 0)) return false;
  print_scene_tree(call.engine, call.out);
  return true;
}

// Adds an object before its children, which gives the depth-first order. The early return drops
// the whole subtree, since nothing below an inactive object is active in the hierarchy. If two
// active objects share a path, it appears twice in `active`, but `texts` keeps only the later one.
void collect_active(const Object& o, nlohmann::json& active, nlohmann::json& texts) {
  if (!o.active_in_hierarchy()) return;
  const std::string path = o.path();
  active.push_back(path);
  if (const Text* text = o.get<Text>(); text && text->enabled()) texts[path] = text->text();
  for (const Object* child : o.children()) collect_active(*child, active, texts);
}

// The outbox record itself, so a dump and the outbox can never disagree on the form.
nlohmann::json event_json(const AnalyticsEvent& e) { return nlohmann::json::parse(to_record(e)); }

}  // namespace

void register_builtin_script_commands() {
  register_script_command("frames", "frames N", cmd_frames);
  register_script_command("seconds", "seconds S", cmd_seconds);
  register_script_command("press", "press PATH", cmd_press);
  register_script_command("call", "call Component.Operation [ARG]", cmd_call);
  register_script_command("value", "value PATH V", cmd_value);
  register_script_command("place", "place PATH X Y Z YAW", cmd_place);
  register_script_command("input", "input NAME VALUE", cmd_input);
  register_script_command("pref-int", "pref-int KEY VALUE", cmd_pref_int);
  register_script_command("pref-str", "pref-str KEY VALUE", cmd_pref_str);
  // Catches what the two-word names miss. The runner tries "expect active" and the like first, so
  // this entry is reached by a bare `expect` or an unknown second word, and its handler always
  // fails.
  register_script_command("expect", "expect active|inactive|pref|text ...", cmd_expect_unknown);
  register_script_command("expect active", "expect active PATH", cmd_expect_active);
  register_script_command("expect inactive", "expect inactive PATH", cmd_expect_inactive);
  register_script_command("expect pref", "expect pref KEY VALUE", cmd_expect_pref);
  register_script_command("expect text", "expect text PATH \"TEXT\"", cmd_expect_text);
  register_script_command("dump", "dump", cmd_dump);
  register_script_command("list", "list", cmd_list);
  register_script_command("show", "show", cmd_show);
}

void register_builtin_dump_sections() {
  register_dump_section("prefs", [](Engine& engine, nlohmann::json& section) {
    // Set before the store is looked up, so that a missing or empty store gives {} and not null.
    section = nlohmann::json::object();
    if (const PrefStore* store = engine.service<PrefStore>())
      for (const auto& [key, value] : store->entries()) {
        if (value.kind == PrefKind::Int)
          section[key] = value.int_value;
        else
          section[key] = value.string_value;
      }
  });
  register_dump_section("active", [](Engine& engine, nlohmann::json& section) {
    section = nlohmann::json::array();
    // collect_active fills both results in one walk; this section drops the texts, and "texts"
    // below drops the paths.
    nlohmann::json texts = nlohmann::json::object();
    for (const Object* root : engine.roots()) collect_active(*root, section, texts);
  });
  register_dump_section("texts", [](Engine& engine, nlohmann::json& section) {
    nlohmann::json active = nlohmann::json::array();
    section = nlohmann::json::object();
    for (const Object* root : engine.roots()) collect_active(*root, active, section);
  });
  register_dump_section("analytics", [](Engine& engine, nlohmann::json& section) {
    section = nlohmann::json::array();
    if (const Analytics* analytics = engine.service<Analytics>())
      for (const AnalyticsEvent& e : analytics->events()) section.push_back(event_json(e));
  });
  register_dump_section("scene", [](Engine& engine, nlohmann::json& section) { section = engine.active_scene_name(); });
  register_dump_section("frame", [](Engine& engine, nlohmann::json& section) { section = engine.time().frame_count; });
  register_dump_section("time", [](Engine& engine, nlohmann::json& section) { section = engine.time().time; });
}

nlohmann::json build_dump(Engine& engine) {
  nlohmann::json dump = nlohmann::json::object();
  // dump[s.name] inserts a null that the filler then replaces; one that sets nothing leaves null
  // in the output. A filler must not register sections, because that could move the table under
  // this loop. The JSON object sorts its keys, so registration order does not show.
  for (const DumpSection& s : dump_sections()) s.fill(engine, dump[s.name]);
  return dump;
}

}  // namespace bl

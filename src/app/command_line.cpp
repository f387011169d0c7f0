/*
 * Turns the program's arguments into a CommandLine, or into one line of error text. A first pass
 * reads the words from left to right, checking each value as its flag is met. The rules on which
 * flags go together run only after that pass, so the order of the flags does not matter to them.
 * Parsing stops at the first error, and the result may then be partly filled, so callers must not
 * use it after a false return.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace bl {

namespace {

// The error text for --fps takes the limit from here, but the usage text spells out 10000, so a
// change has to be made in both places.
constexpr int kMaxFps = 10000;

// Accepts the text only when the whole of it is a number that fits T. For "12x" from_chars
// succeeds but stops at the x, so the end test refuses it; a number too large for T comes back as
// an error code. In the "12x" case `out` has already been set to 12, which is why callers parse
// into a local and copy it after the check. A minus sign is refused for unsigned types.
template <class T>
bool parse_whole_number(std::string_view text, T& out) {
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Nothing ties this text to the parser: a new flag needs its line here as well as its branch in
// parse_command_line().
std::string usage_text() {
  return "usage: bayline --headless [--data-dir DIR] [--fps N] [--seed N] [--script FILE|-] [--list] [--frames N]\n"
         "                        [--ads]\n"
         "       bayline [--window WxH] [--gles] [--data-dir DIR] [--seed N] [--script FILE|-] [--frames N] [--ads]\n"
         "       bayline --import-picture FILE [--data-dir DIR]\n"
         "       bayline --headless --monkey N [--seed S] [--data-dir DIR]\n"
         "       bayline --headless --autopilot [--data-dir DIR]\n"
         "       bayline --help\n"
         "\n"
         "  (no --headless)  play in a window, in real time; a script runs at the --fps frame time\n"
         "  --window WxH     the window's size in points, e.g. 1280x720 (default: the last size)\n"
         "  --gles           ask for an OpenGL ES 3.0 context first, as a phone has (also\n"
         "                   BAYLINE_GLES=1); the log's renderer line names the context\n"
         "  --headless       run the game with no window, at a fixed frame time\n"
         "  --data-dir DIR   keep saved progress, the log and analytics in DIR\n"
         "                   (default: $BAYLINE_DATA_DIR, else the user's data folder)\n"
         "  --fps N          frames per second of game time, 1 to 10000 (default 60); a frame\n"
         "                   counts at most 1/3 s, so below 3 the game runs slower than N says\n"
         "  --seed N         seed of the game's random numbers (default: a fresh one, logged)\n"
         "  --script FILE    run the script in FILE, or on standard input for '-'\n"
         "  --list           boot into the last scene of the build order and print its tree\n"
         "  --frames N       with neither --script nor --list: stop after N frames (default: run\n"
         "                   until the game quits); with --list: boot for at most N frames\n"
         "  --import-picture FILE\n"
         "                   make a PNG or JPEG picture the car's decal: it is checked, copied\n"
         "                   into the data folder and worn from the next start of the garage\n"
         "  --autopilot      the game plays every open level in turn, parked by its automatic\n"
         "                   driver, and prints how each went\n"
         "  --monkey N       tap random buttons and hold random drive inputs for N events,\n"
         "                   checking the game's invariants after each; a failure prints the\n"
         "                   seed and a script that replays it\n"
         "  --ads            put the house adverts on screen: a full-screen advert holds the game\n"
         "                   until it is closed (`ad close` in a script). A window run shows them\n"
         "                   to a player; headless, scripted and --autopilot runs log them and\n"
         "                   close them by themselves unless --ads is given\n"
         "\n"
         "exit status: 0 done, 1 a script or run failed, 2 a bad command line, 3 broken content\n"
         "             (the message names the file and the field)\n";
}

bool parse_command_line(int argc, const char* const* argv, CommandLine& out, std::string& error) {
  // Starts from the defaults, so nothing is carried over from an earlier parse into the same
  // object.
  out = {};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view flag = arg;
    std::optional<std::string_view> inline_value;
    // Splits at the first '=' only, so `--data-dir=a=b` gives the value "a=b". Words without two
    // leading dashes stay whole, so `-h=1` is an unknown argument.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      flag = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    // The value of a flag that takes one: after '=' or the next word. A next word that is an
    // option means the value was left out: taken as one, `--data-dir --ads` ran on a fresh store
    // in a folder named "--ads". After '=' a value may begin with dashes.
    const auto value = [&](std::string_view& v) -> bool {
      if (inline_value) {
        v = *inline_value;
      } else if (i + 1 < argc && std::string_view(argv[i + 1]).starts_with("--")) {
        error = std::string(flag) + " needs a value (got the option '" + argv[i + 1] + "')";
        return false;
      } else if (i + 1 < argc) {
        // Advances the loop's own index, so the value is not read again as a flag. A single dash
        // passes the test above, which lets `--script -` mean standard input.
        v = argv[++i];
      } else {
        error = std::string(flag) + " needs a value";
        return false;
      }
      // Catches both `--seed=` with nothing after it and an empty word passed as the value.
      if (v.empty()) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      return true;
    };
    // Refuses `--headless=0`, which would otherwise switch the flag on.
    const auto no_value = [&]() -> bool {
      if (!inline_value) return true;
      error = std::string(flag) + " takes no value";
      return false;
    };

    // A view into argv: branches that keep the text copy it into a path or string.
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      if (!no_value()) return false;
      // Reading goes on after this, so a bad argument later in the line is still an error.
      out.help = true;
    } else if (flag == "--headless") {
      if (!no_value()) return false;
      out.headless = true;
    } else if (flag == "--list") {
      if (!no_value()) return false;
      out.list = true;
    } else if (flag == "--gles") {
      if (!no_value()) return false;
      out.gles = true;
    } else if (flag == "--ads") {
      if (!no_value()) return false;
      out.ads = true;
    } else if (flag == "--data-dir") {
      if (!value(v)) return false;
      out.data_dir = std::filesystem::path(v);
    } else if (flag == "--import-picture") {
      if (!value(v)) return false;
      out.import_picture = std::filesystem::path(v);
    } else if (flag == "--script") {
      if (!value(v)) return false;
      out.script = std::string(v);
    } else if (flag == "--fps") {
      if (!value(v)) return false;
      int fps = 0;
      if (!parse_whole_number(v, fps) || fps <= 0 || fps > kMaxFps) {
        error = "--fps expects a whole number from 1 to " + std::to_string(kMaxFps) + ", got '" + std::string(v) + "'";
        return false;
      }
      out.fps = fps;
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      // Unsigned and 64 bits wide, so the full range in the message fits and -1 is refused.
      std::uint64_t seed = 0;
      if (!parse_whole_number(v, seed)) {
        error = "--seed expects a whole number from 0 to 18446744073709551615, got '" + std::string(v) + "'";
        return false;
      }
      out.seed = seed;
    } else if (flag == "--autopilot") {
      if (!no_value()) return false;
      out.autopilot = true;
    } else if (flag == "--monkey") {
      if (!value(v)) return false;
      long long events = 0;
      // 0 is allowed and still sets the optional, so `--monkey 0` counts as given in the
      // combination checks below, which test for presence and not for the number.
      if (!parse_whole_number(v, events) || events < 0) {
        error = "--monkey expects a whole number of events, 0 or more, got '" + std::string(v) + "'";
        return false;
      }
      out.monkey = events;
    } else if (flag == "--window") {
      if (!value(v)) return false;
      const auto x = v.find('x');
      int w = 0, h = 0;
      // The missing 'x' must be tested first, because the substr calls rely on its position. For
      // "1280x720" they yield "1280" and "720"; for "1280x720x2" the second part is "720x2", which
      // is not a whole number.
      if (x == std::string_view::npos || !parse_whole_number(v.substr(0, x), w) ||
          !parse_whole_number(v.substr(x + 1), h) || w < 320 || h < 240 || w > 16384 || h > 16384) {
        error = "--window expects a size like 1280x720 (at least 320x240), got '" + std::string(v) + "'";
        return false;
      }
      // Width and height are set together, so a test of the width alone tells whether --window was
      // given.
      out.window_width = w;
      out.window_height = h;
    } else if (flag == "--frames") {
      if (!value(v)) return false;
      long long frames = 0;
      if (!parse_whole_number(v, frames) || frames < 0) {
        error = "--frames expects a whole number of 0 or more, got '" + std::string(v) + "'";
        return false;
      }
      out.frames = frames;
    } else {
      // Plain words land here too, since there are no positional arguments.
      error = "unknown argument '" + std::string(arg) + "'";
      return false;
    }
  }
  // Help comes before the combination rules, so `--help --list` is accepted without --headless.
  if (out.help) return true;
  if (out.headless && out.window_width) {
    error = "--window does not go with --headless";
    return false;
  }
  if (out.headless && out.gles) {
    error = "--gles does not go with --headless (a headless run makes no GL context)";
    return false;
  }
  if (!out.headless && out.list) {
    error = "--list needs --headless";
    return false;
  }
  if (out.import_picture && (out.script || out.list || out.frames)) {
    error = "--import-picture runs on its own (with --data-dir at most)";
    return false;
  }
  if (out.list && out.script) {
    error = "--list and --script do not go together (a script can say `list`)";
    return false;
  }
  if (out.autopilot && (out.script || out.list || out.frames || out.monkey)) {
    error = "--autopilot goes with neither --script, --list, --frames nor --monkey";
    return false;
  }
  // --autopilot is not named here because the check above has already refused that pair.
  if (out.monkey && (out.script || out.list || out.frames)) {
    error = "--monkey goes with neither --script, --list nor --frames (it makes its own events)";
    return false;
  }
  // Only the script conflicts: --frames together with --list passes, and limits the boot.
  if (out.frames && out.script) {
    error = "--frames does not go with --script (the script says how many frames to run)";
    return false;
  }
  return true;
}

}  // namespace bl

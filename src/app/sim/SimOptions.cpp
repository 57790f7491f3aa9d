/*
 * Turns the command-line words into a SimOptions value in one pass, then checks which options may
 * stand together. Numbers go through strict converters that refuse leftover text and values out of
 * range. Each refusal is thrown as a UsageError, so a caller gets either a complete set of options
 * or an exception. The number of frames is worked out later from the parsed fields, and the help
 * and version texts are built here too.
 */
#include "app/sim/SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Both limits are inclusive. "1e3" gives 1000, while "5s" is refused because strtod stops at the
// "s" before the end of the text.
double toNumber(const std::string& flag, const std::string& value, double lo, double hi) {
  // strtod reports overflow through errno and never clears it, so a value left by an earlier call
  // would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Plain decimal only: strtod would also take "0x10" as 16, "inf" and "nan".
  const bool decimal = value.find_first_not_of("0123456789+-.eE") == std::string::npos;
  // The check on `end` catches text made only of allowed characters that is still not one number:
  // for "1-2" strtod stops at the minus sign.
  if (value.empty() || !decimal || errno != 0 || end != value.c_str() + value.size() || !std::isfinite(v) ||
      v < lo || v > hi) {
    throw UsageError(flag + ": '" + value + "' is not a valid number");
  }
  return v;
}

// Parses as a number first, so "1e3" is a valid whole number and "2.5" is not. The largest limit
// passed in this file is 9.0e15, below 2^53, so a double holds each whole number in range exactly
// and the cast cannot overflow.
long long toWhole(const std::string& flag, const std::string& value, double lo, double hi) {
  const double v = toNumber(flag, value, lo, hi);
  if (v != std::floor(v)) throw UsageError(flag + ": '" + value + "' is not a whole number");
  return static_cast<long long>(v);
}

// "damage=3,ammo=9": the four workshop upgrades by their preference keys, each 0 to 9.
std::map<std::string, int> toUpgrades(const std::string& value) {
  std::map<std::string, int> out;
  size_t at = 0;
  // The `<=` gives an empty list or a trailing comma one more, empty item, which is then refused.
  // In "damage=3," the comma is at 8, so `at` becomes 9, equal to the size, and the loop runs
  // again. Without the comma `at` also becomes 9, but the size is 8 and the loop ends.
  while (at <= value.size()) {
    const size_t comma = std::min(value.find(',', at), value.size());
    const std::string item = value.substr(at, comma - at);
    const size_t eq = item.find('=');
    // Without an "=" `eq` is npos and the key is the whole item; the next check must refuse that
    // before `eq + 1` is used, as it would wrap to 0.
    const std::string key = item.substr(0, eq);
    if (eq == std::string::npos || (key != "damage" && key != "health" && key != "time" && key != "ammo")) {
      throw UsageError("--upgrades: expected damage=N,health=N,time=N,ammo=N, got '" + item + "'");
    }
    if (out.count(key)) throw UsageError("--upgrades: " + key + " is given twice");
    const std::string level = item.substr(eq + 1);
    char* end = nullptr;
    const long v = std::strtol(level.c_str(), &end, 10);
    // A number too big for long needs no errno check: strtol returns the largest or smallest long,
    // and both fall outside 0 to 9. The empty text is tested apart because its `end` is also at
    // the terminator.
    if (level.empty() || *end != '\0' || v < 0 || v > 9) {
      throw UsageError("--upgrades: " + key + " needs a level from 0 to 9, got '" + level + "'");
    }
    out[key] = static_cast<int>(v);
    at = comma + 1;
  }
  return out;
}

}  // namespace

long long SimOptions::frameCount() const {
  if (frames) return *frames;
  const double s = runs && !lengthGiven ? 1800.0 : seconds;
  // The small subtraction keeps rounding error from adding a frame: 1.1 s at 100 fps multiplies to
  // 110.00000000000001, which would round up to 111 instead of 110. Zero seconds still gives 0.
  return static_cast<long long>(std::ceil(s * fps - 1e-9));
}

// A value option given twice keeps its last value. --help and --version do not end the loop, so a
// bad option beside them still throws.
SimOptions ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions o;
  bool sawSeconds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Call it once per option, since each call uses up an argument. A single dash is let through,
    // so "-5" reaches the number check and is refused there by its range.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
      // "--prefs --autoplay" forgot the file: never take the next option as the value.
      if (args[i + 1].rfind("--", 0) == 0) throw UsageError(flag + " needs a value before " + args[i + 1]);
      // Moves the loop's own index onto the value, so the next pass starts after it. `flag` still
      // refers to the option's element, so later messages name the right option.
      return args[++i];
    };
    if (flag == "--scene") {
      o.scene = value();
      if (o.scene.empty()) throw UsageError("--scene needs a scene name");
    } else if (flag == "--seconds") {
      o.seconds = toNumber(flag, value(), 0, 1e7);
      // `seconds` has a default and `lengthGiven` is shared with --frames, so neither can tell the
      // check after the loop that --seconds itself was given.
      sawSeconds = true;
      o.lengthGiven = true;
    } else if (flag == "--frames") {
      o.frames = toWhole(flag, value(), 0, 1e12);
      o.lengthGiven = true;
    } else if (flag == "--fps") {
      o.fps = toNumber(flag, value(), 1, 10000);
    } else if (flag == "--seed") {
      o.seed = static_cast<std::uint64_t>(toWhole(flag, value(), 0, 9.0e15));
    } else if (flag == "--screen") {
      const std::string& v = value();
      const auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--screen: expected WxH, got '" + v + "'");
      // Splits at the first "x": "1080x1920" gives 1080 and 1920. In "1x2x3" the height text is
      // "2x3", which the number check refuses, as it does an empty side.
      o.screenWidth = static_cast<int>(toWhole(flag, v.substr(0, x), 1, 100000));
      o.screenHeight = static_cast<int>(toWhole(flag, v.substr(x + 1), 1, 100000));
    } else if (flag == "--prefs") {
      o.prefsFile = value();
      // An empty name would make every save fail for the whole run.
      if (o.prefsFile->empty()) throw UsageError("--prefs needs a file name");
    } else if (flag == "--resources") {
      o.resourcesDir = value();
    } else if (flag == "--data-path") {
      o.dataPath = value();
    } else if (flag == "--input") {
      o.inputFile = value();
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--log") {
      o.logFile = value();
    } else if (flag == "--quiet") {
      o.quiet = true;
    } else if (flag == "--summary") {
      o.summaryFile = value();
    } else if (flag == "--upgrades") {
      o.upgrades = toUpgrades(value());
    } else if (flag == "--runs") {
      o.runs = static_cast<int>(toWhole(flag, value(), 1, 1e6));
    } else if (flag == "--replay") {
      o.replayFile = value();
    } else if (flag == "--verify") {
      o.verify = true;
    } else if (flag == "--record-replay") {
      o.recordReplay = value();
    } else if (flag == "-h" || flag == "--help") {
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else {
      throw UsageError("unknown option '" + flag + "' (try --help)");
    }
  }
  // The combinations are checked after the loop, so the order of the options on the command line
  // does not matter.
  if (sawSeconds && o.frames) throw UsageError("--seconds and --frames cannot be used together");
  // The progress file stays as it was: upgrades for a try live in memory only.
  if (!o.upgrades.empty() && o.prefsFile) throw UsageError("--upgrades cannot be used with --prefs");
  if (o.runs && o.inputFile) throw UsageError("--runs plays with the built-in player, not with --input");
  if (o.verify && !o.replayFile) throw UsageError("--verify needs --replay FILE");
  if (o.replayFile) {
    // The replay holds the seed, the screen, the frame rate, the progress and the input.
    for (const auto& [given, name] : {std::pair{o.inputFile.has_value(), "--input"},
                                      {o.autoplay, "--autoplay"},
                                      {o.runs.has_value(), "--runs"},
                                      {o.prefsFile.has_value(), "--prefs"},
                                      {!o.upgrades.empty(), "--upgrades"},
                                      {o.lengthGiven, "--seconds/--frames"},
                                      {o.recordReplay.has_value(), "--record-replay"}}) {
      if (given) throw UsageError(std::string("--replay cannot be used with ") + name);
    }
  }
  if (o.recordReplay && o.runs) throw UsageError("--record-replay records one session, not --runs");
  // Set after the --replay check: set earlier, --replay with --runs would be reported as a clash
  // with --autoplay, which comes first in that list.
  if (o.runs) o.autoplay = true;
  return o;
}

// The defaults are typed in by hand here; change them together with the initialisers in SimOptions
// and the 1800 seconds in frameCount().
std::string SimUsage() {
  return "usage: cannon-sim [options]\n"
         "  --scene NAME        first scene (default PantallaIni)\n"
         "  --seconds S         run S seconds of frames (default 60)\n"
         "  --frames N          run N frames instead\n"
         "  --fps F             frames per second (default 60)\n"
         "  --seed N            random seed (default 1)\n"
         "  --screen WxH        screen size in pixels (default 1080x1920)\n"
         "  --prefs FILE        preference file (default: in memory only)\n"
         "  --resources DIR     packaged resources folder\n"
         "  --data-path DIR     the game's data path\n"
         "  --input FILE        scripted input, one 'SECONDS ACTION ARGS' a line\n"
         "  --autoplay          a built-in player plays the game\n"
         "  --runs N            the built-in player plays N runs, seeds N, N+1 ... (each up to 30 minutes\n"
         "                      unless --seconds or --frames say otherwise); the summary gives the\n"
         "                      distribution of level reached and run length\n"
         "  --upgrades LIST     workshop levels to start with, e.g. damage=3,health=0,time=9,ammo=2\n"
         "                      (in memory only; not with --prefs)\n"
         "  --log FILE          debug log to FILE (default: none)\n"
         "  --quiet             no debug log\n"
         "  --summary FILE      JSON summary to FILE (default standard output)\n"
         "  --record-replay FILE  the session's first run as a replay file\n"
         "  --replay FILE       play a replay headless and print its run's summary\n"
         "  --verify            with --replay: exit 0 only when the replay ends with the points, screws\n"
         "                      and level it recorded, else 1 with the reason\n"
         "  -h, --help          this help\n"
         "  --version           the version\n"
         "Warnings go to standard error. Exit status: 0 done, 1 the summary could not be written,\n"
         "2 a bad command line, input script, scene name, log file or replay (--verify: 1 for any "
         "failure).\n";
}

#ifndef CANNON_VERSION
#error "CANNON_VERSION must be defined by the build (the project version)"
#endif

std::string SimVersion() {
  return std::string("cannon-sim (Cannon Run) ") + CANNON_VERSION + "\n";
}

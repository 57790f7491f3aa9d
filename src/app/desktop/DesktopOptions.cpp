/*
 * Turns the argument list into a DesktopOptions in one left-to-right pass, throwing
 * DesktopUsageError at the first argument it cannot accept. Number and size values go through
 * strict helpers that refuse trailing text and out-of-range values. A flag given twice keeps its
 * last value, and rules that involve two flags wait until the pass is over.
 */
#include "app/desktop/DesktopOptions.h"

#include "app/leaderboard/ServiceAddress.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// `what` names the value for the message: "a time in seconds", "a whole number of frames" ...
double toNumber(const std::string& flag, const std::string& value, double lo, double hi, const char* what) {
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // make a good number look bad.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Plain decimal only: strtod would also take "0x10" as 16, "inf" and "nan".
  const bool decimal = value.find_first_not_of("0123456789+-.eE") == std::string::npos;
  // The end check catches what the character test lets through: "12-" has only allowed characters,
  // but strtod stops at the '-'. A value such as "1e999" overflows and fails on errno.
  if (value.empty() || !decimal || errno != 0 || end != value.c_str() + value.size() || !std::isfinite(v) ||
      v < lo || v > hi) {
    throw DesktopUsageError(flag + ": '" + value + "' is not " + what);
  }
  return v;
}

long long toWhole(const std::string& flag, const std::string& value, double lo, double hi, const char* what) {
  const double v = toNumber(flag, value, lo, hi, what);
  // Exponents are fine as long as the result is whole: "1e3" gives 1000, while "1.5" differs from
  // its floor of 1 and is refused.
  if (v != std::floor(v)) throw DesktopUsageError(flag + ": '" + value + "' is not " + what);
  return static_cast<long long>(v);
}

// "540x960": two whole numbers from 1 to 16384.
void toSize(const std::string& value, int& width, int& height) {
  const auto x = value.find('x');
  const auto bad = [&] {
    return DesktopUsageError("--size: expected WxH such as 540x960, got '" + value + "'");
  };
  if (x == std::string::npos || x == 0 || x + 1 >= value.size()) throw bad();
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Only the first 'x' is skipped, so the second one in "1x2x3" fails here, as do signs and
    // spaces.
    if (i != x && (value[i] < '0' || value[i] > '9')) throw bad();
  }
  // Both parts are digits only by now. A number too long for a long comes back as LONG_MAX, which
  // the upper limit below refuses.
  const long w = std::strtol(value.substr(0, x).c_str(), nullptr, 10);
  const long h = std::strtol(value.substr(x + 1).c_str(), nullptr, 10);
  if (w < 1 || h < 1 || w > 16384 || h > 16384) throw bad();
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

}  // namespace

DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
  DesktopOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Each call moves i on by one, so the flag's value is not read as a flag afterwards. A single
    // dash passes: "-1" reaches the number check and is refused there by its range.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw DesktopUsageError(flag + " needs a value (try --help)");
      // "--prefs --autoplay" forgot the file: never take the next option as the value.
      if (args[i + 1].rfind("--", 0) == 0)
        throw DesktopUsageError(flag + " needs a value before " + args[i + 1]);
      return args[++i];
    };
    if (flag == "--size") {
      toSize(value(), o.width, o.height);
      o.sized = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--prefs") {
      o.prefsFile = value();
      if (o.prefsFile->empty()) throw DesktopUsageError("--prefs needs a file name");
    } else if (flag == "--seed") {
      // The limit lies below 2^53, so every whole number up to it passes through the double
      // exactly.
      o.seed = static_cast<std::uint64_t>(toWhole(flag, value(), 0, 9.0e15, "a whole number of 0 or more"));
      o.seeded = true;
    } else if (flag == "--no-sound") {
      o.noSound = true;
    } else if (flag == "--show-fps") {
      o.showFps = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--screenshot-at") {
      // Takes two values in order: for "--screenshot-at 2 shot.png" the first call yields "2" and
      // the second "shot.png".
      o.screenshotAt = toNumber(flag, value(), 0, 1e6, "a time in seconds");
      o.screenshotFile = value();
      if (o.screenshotFile.empty()) throw DesktopUsageError("--screenshot-at needs SECONDS and a FILE.png");
    } else if (flag == "--bench-frames") {
      o.benchFrames = toWhole(flag, value(), 1, 1e9, "a whole number of frames, 1 or more");
    } else if (flag == "--scene") {
      o.scene = value();
      if (o.scene.empty()) throw DesktopUsageError("--scene needs a scene name");
    } else if (flag == "--input") {
      o.inputFile = value();
    } else if (flag == "--replay") {
      o.replayFile = value();
    } else if (flag == "--log") {
      o.logFile = value();
      if (o.logFile->empty()) throw DesktopUsageError("--log needs a file name");
    } else if (flag == "--language") {
      o.language = value();
      if (*o.language != "es" && *o.language != "en")
        throw DesktopUsageError("--language: '" + *o.language + "' is not es or en");
    } else if (flag == "--scores") {
      o.scoresAddress = value();
      std::string why;
      // Parsed only to test it; the option keeps the text as typed.
      if (!ServiceAddress::Parse(*o.scoresAddress, why)) throw DesktopUsageError("--scores: " + why);
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "-h" || flag == "--help") {
      // Parsing goes on after this, so a bad argument later in the line still throws.
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else {
      throw DesktopUsageError("unknown option '" + flag + "' (try --help)");
    }
  }
  // Checked after the loop so that the order of the two flags does not matter.
  if (o.screenshotAt && o.benchFrames) {
    throw DesktopUsageError("--screenshot-at and --bench-frames cannot be used together");
  }
  return o;
}

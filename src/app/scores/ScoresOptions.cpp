/*
 * Turns the service's argument list into a ScoresOptions and supplies the help and version texts.
 * ParseScoresOptions walks the list once from left to right and writes over the defaults, so a
 * repeated flag keeps its last value. Numbers pass through two range-checking helpers, and bad
 * input leaves as a ScoresUsageError. An empty `db` stays empty here; its path is worked out when
 * Database() is called.
 */
#include "app/scores/ScoresOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#ifndef CANNON_VERSION
#error "CANNON_VERSION must be defined by the build (the project version)"
#endif

namespace scores {

namespace {

double ToNumber(const std::string& flag, const std::string& value, double lo, double hi) {
  // strtod sets errno on overflow but never clears it, so a value left by an earlier call would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Parsing has to reach the last character: "12x" stops at the x and is refused. "nan" parses
  // without an error and would pass both range comparisons, hence the isfinite test. Both bounds
  // are allowed values.
  if (value.empty() || errno != 0 || end != value.c_str() + value.size() || !std::isfinite(v) || v < lo ||
      v > hi) {
    throw ScoresUsageError(flag + ": '" + value + "' is not a number from " +
                           std::to_string(static_cast<long long>(lo)) + " to " +
                           std::to_string(static_cast<long long>(hi)));
  }
  return v;
}

// Takes any notation strtod does as long as the value is whole: "1e3" gives 1000, "2.5" is
// refused. The bounds used below are small enough for a double to hold every whole number between
// them exactly, so the cast loses nothing.
long long ToWhole(const std::string& flag, const std::string& value, double lo, double hi) {
  const double v = ToNumber(flag, value, lo, hi);
  if (v != std::floor(v)) throw ScoresUsageError(flag + ": '" + value + "' is not a whole number");
  return static_cast<long long>(v);
}

}  // namespace

std::string ScoresOptions::Database() const {
  if (!db.empty()) return db;
  std::string base;
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With HOME unset or empty too, the
  // path starts at the working directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') {
    base = x;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/cannon-run/scores.sqlite";
}

ScoresOptions ParseScoresOptions(const std::vector<std::string>& args) {
  ScoresOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves `i` on to the value it returns, so a branch may call it only once. `flag` still refers
    // to the option itself afterwards, which keeps the messages right.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw ScoresUsageError(flag + " needs a value");
      // "--db --migrate" is reported as a missing value instead of naming a file "--migrate". A
      // single dash passes, so "--port -1" fails on its range.
      if (args[i + 1].rfind("--", 0) == 0)
        throw ScoresUsageError(flag + " needs a value before " + args[i + 1]);
      return args[++i];
    };
    if (flag == "--host") {
      o.host = value();
      if (o.host.empty()) throw ScoresUsageError("--host needs an address");
    } else if (flag == "--port") {
      o.port = static_cast<int>(ToWhole(flag, value(), 0, 65535));
    } else if (flag == "--db") {
      o.db = value();
      if (o.db.empty()) throw ScoresUsageError("--db needs a file or a postgresql:// address");
    } else if (flag == "--workers") {
      // Zero is refused here; the one-per-core default is reached by leaving the flag out.
      o.workers = static_cast<size_t>(ToWhole(flag, value(), 1, 256));
    } else if (flag == "--queue") {
      o.queue = static_cast<size_t>(ToWhole(flag, value(), 1, 100000));
    } else if (flag == "--time-limit") {
      o.timeLimitSeconds = ToNumber(flag, value(), 0.001, 3600);
    } else if (flag == "--max-body") {
      o.maxBodyBytes = static_cast<size_t>(ToWhole(flag, value(), 1024, 64 * 1024 * 1024));
    } else if (flag == "--max-replay") {
      o.maxReplayBytes = static_cast<size_t>(ToWhole(flag, value(), 16, 48 * 1024 * 1024));
    } else if (flag == "--submit-rate") {
      o.submitsPerMinute = ToNumber(flag, value(), 1, 1e9);
    } else if (flag == "--read-rate") {
      o.readsPerMinute = ToNumber(flag, value(), 1, 1e9);
    } else if (flag == "--admin-token-file") {
      o.adminTokenFile = value();
    } else if (flag == "--log") {
      o.logFile = value();
    } else if (flag == "--resources") {
      o.resourcesDir = value();
    } else if (flag == "--migrate") {
      o.migrateOnly = true;
    } else if (flag == "-h" || flag == "--help") {
      // Parsing goes on, so a bad option after --help still throws.
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else {
      throw ScoresUsageError("unknown option '" + flag + "' (see --help)");
    }
  }
  return o;
}

// The defaults are written out by hand and must follow ScoresOptions: 6291456 is 6 * 1024 * 1024,
// 4194304 is 4 * 1024 * 1024.
std::string ScoresUsage() {
  return "Usage: cannon-scores [OPTION]...\n"
         "The Cannon Run leaderboard: takes replays of finished runs, plays each one with the game's own\n"
         "code, and ranks only what it reproduced.\n"
         "\n"
         "  --host ADDR            listen on ADDR (default 127.0.0.1)\n"
         "  --port N               listen on port N (default 8090; 0 picks a free one)\n"
         "  --db FILE|URL          a SQLite file (default $XDG_DATA_HOME/cannon-run/scores.sqlite)\n"
         "                         or a postgresql://user@host:port/name address\n"
         "  --migrate              create or upgrade the database's schema, then exit\n"
         "  --workers N            replays played at once (default: one per core)\n"
         "  --queue N              replays waiting before submissions are turned away (default 4 per "
         "worker)\n"
         "  --time-limit SECONDS   longest a replay may take to play (default 60)\n"
         "  --max-body BYTES       largest request body (default 6291456)\n"
         "  --max-replay BYTES     largest replay file (default 4194304)\n"
         "  --submit-rate N        submissions per minute from one address (default 12)\n"
         "  --read-rate N          other requests per minute from one address (default 600)\n"
         "  --admin-token-file F   the administrator's token for removing runs (else the environment's\n"
         "                         CANNON_SCORES_ADMIN_TOKEN; with neither, removal is off)\n"
         "  --resources DIR        the game's packaged resources (default: found beside the program)\n"
         "  --log FILE             append the request log to FILE (default: standard error)\n"
         "  -h, --help             this help\n"
         "  --version              the version\n"
         "\n"
         "Endpoints: POST /v1/runs, GET /v1/boards/daily/YYYY-MM-DD, GET /v1/boards/all "
         "(?top=N&player=NAME),\n"
         "GET /v1/replays/KEY, DELETE /v1/runs/KEY (Authorization: Bearer TOKEN), GET /healthz.\n"
         "SIGTERM or SIGINT stops it after the replays in flight are done (while it starts, at once).\n";
}

std::string ScoresVersion() {
  return std::string("cannon-scores ") + CANNON_VERSION + "\n";
}

}  // namespace scores

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The headless game's command line.
struct SimOptions {
  std::string scene = "PantallaIni";
  double seconds = 60.0;
  std::optional<long long> frames;
  double fps = 60.0;
  std::uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<std::string> prefsFile;
  std::optional<std::string> resourcesDir;
  std::optional<std::string> dataPath;
  std::optional<std::string> inputFile;
  bool autoplay = false;
  std::optional<std::string> logFile;
  bool quiet = false;
  std::optional<std::string> summaryFile;
  /// --upgrades: workshop levels (0 to 9) by preference key, set in the in-memory store before the start.
  std::map<std::string, int> upgrades;
  /// --runs N: N sessions of the built-in player, one run each, seeds `seed` to `seed` + N − 1.
  std::optional<int> runs;
  /// Whether --seconds or --frames was given (with --runs each session otherwise has a long cap).
  bool lengthGiven = false;
  /// --replay FILE: play a recorded run instead of a session; with --verify, check its result.
  std::optional<std::string> replayFile;
  bool verify = false;
  /// --record-replay FILE: the session's first run as a replay file.
  std::optional<std::string> recordReplay;
  bool help = false;
  bool version = false;

  /// Frames to run: --frames, else seconds × fps rounded up; with --runs and neither, half an hour a run.
  [[nodiscard]] long long frameCount() const;
};

/// A bad command line; the message is one line for standard error.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name; throws UsageError on an unknown flag or a bad value.
[[nodiscard]] SimOptions ParseSimOptions(const std::vector<std::string>& args);

/// The help text.
[[nodiscard]] std::string SimUsage();

/// The `--version` line.
[[nodiscard]] std::string SimVersion();

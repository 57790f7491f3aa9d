#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The windowed game's command line.
struct DesktopOptions {
  int width = 540;
  int height = 960;
  /// --size was given: the window takes that size instead of fitting the display.
  bool sized = false;
  bool fullscreen = false;
  std::optional<std::string> prefsFile;
  std::uint64_t seed = 0;
  bool seeded = false;
  bool noSound = false;
  bool showFps = false;
  bool autoplay = false;
  /// --screenshot-at: the run time (seconds at the fixed step) and the PNG to write.
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  std::optional<long long> benchFrames;
  std::string scene = "PantallaIni";
  std::optional<std::string> inputFile;
  /// --replay FILE: watch that run once the game is up, then go on to the title.
  std::optional<std::string> replayFile;
  /// --log FILE: the debug log's file instead of the usual place.
  std::optional<std::string> logFile;
  /// --scores URL: the score service's address (checked when the game starts).
  std::optional<std::string> scoresAddress;
  /// --verbose: the debug log on standard error too.
  bool verbose = false;
  /// --language es|en: the language to speak instead of the stored choice or the locale's.
  std::optional<std::string> language;
  bool help = false;
  bool version = false;
};

/// A bad command line; the message is one line for standard error.
class DesktopUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name; throws DesktopUsageError on an unknown flag, a missing
/// value or a bad one.
[[nodiscard]] DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args);

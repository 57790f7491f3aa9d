#pragma once

#include <string>
#include <vector>

/// One command-line flag of the windowed game, as `--help` and the manual page describe it.
struct FlagHelp {
  std::string names;     // "-h, --help"
  std::string argument;  // "WxH", or empty for a switch
  std::string text;      // one line
};

/// What the windowed game says about itself: `--help` and `--version`.
class DesktopInfo {
 public:
  /// The project version CMake was given ("0.1.0").
  [[nodiscard]] static std::string Version();
  /// The `--version` output: program name, game name and version, one line.
  [[nodiscard]] static std::string VersionText();
  /// Every flag the windowed game accepts, in the order `--help` lists them.
  [[nodiscard]] static const std::vector<FlagHelp>& Flags();
  /// The `--help` output: usage, flags, controls and the files, naming the paths in use.
  [[nodiscard]] static std::string HelpText(const std::string& prefsPath, const std::string& settingsPath,
                                            const std::string& logPath);
};

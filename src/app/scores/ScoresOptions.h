#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

/// The service's command line.
struct ScoresOptions {
  std::string host = "127.0.0.1";
  int port = 8090;
  /// A SQLite file, or a `postgresql://` address. Empty: the default file under the user's data folder.
  std::string db;
  /// Replays played at once (0: one per core).
  std::size_t workers = 0;
  /// Replays waiting for a worker before submissions are turned away (0: four per worker).
  std::size_t queue = 0;
  double timeLimitSeconds = 60;
  std::size_t maxBodyBytes = 6 * 1024 * 1024;
  std::size_t maxReplayBytes = 4 * 1024 * 1024;
  /// Per address and minute, with a burst of a fifth of it (at least 3).
  double submitsPerMinute = 12;
  double readsPerMinute = 600;
  std::optional<std::string> adminTokenFile;
  std::optional<std::string> logFile;
  std::optional<std::string> resourcesDir;
  bool migrateOnly = false;
  bool help = false;
  bool version = false;

  /// `db` as given, or `$XDG_DATA_HOME/cannon-run/scores.sqlite` (`~/.local/share/...` when unset).
  [[nodiscard]] std::string Database() const;
};

/// A bad command line; the message is one line for standard error.
class ScoresUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name; throws ScoresUsageError.
[[nodiscard]] ScoresOptions ParseScoresOptions(const std::vector<std::string>& args);

[[nodiscard]] std::string ScoresUsage();
[[nodiscard]] std::string ScoresVersion();

}  // namespace scores

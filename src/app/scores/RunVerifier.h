#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

/// What a replay reproduced when it was played to its end.
struct VerifiedRun {
  std::int64_t points = 0;
  std::int64_t screws = 0;
  std::int64_t level = 0;
  /// "YYYY-MM-DD" (UTC) for a daily run, empty for any other run.
  std::string daily;
  /// The game version that recorded it.
  std::string version;
  /// The run's identity (a hash): equal for two files that hold the same run, whatever bytes tell them
  /// apart. Empty: the file's bytes are its identity.
  std::string contentKey;
};

/// The outcome of playing one replay.
struct Verdict {
  enum class Outcome { Verified, Refused, TooSlow };
  Outcome outcome = Outcome::Refused;
  VerifiedRun run;
  /// One line for the player when the replay is refused or too slow.
  std::string reason;
};

/// Plays a submitted replay headless with the game's own code and says what it reproduced. Each worker
/// of the pool has one of its own.
class RunVerifier {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~RunVerifier() = default;
  /// Plays `replay` to its end, giving up with Outcome::TooSlow once `deadline` has passed.
  [[nodiscard]] virtual Verdict Verify(std::string_view replay, Clock::time_point deadline) = 0;
};

}  // namespace scores

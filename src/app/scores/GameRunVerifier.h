#pragma once

#include <optional>
#include <string>

#include "app/scores/RunVerifier.h"

namespace scores {

/// Plays a replay with the game's own headless check (the one `cannon-sim --replay --verify` uses). The
/// game has one engine per process, so this runs in a verifier process (VerifierWorker), one replay at
/// a time.
class GameRunVerifier : public RunVerifier {
 public:
  /// Resources from `resourcesDir`, else found beside the program in `executableDir`.
  GameRunVerifier(const std::string& executableDir, const std::optional<std::string>& resourcesDir);

  /// Throws std::runtime_error with a one-line reason when the game's packaged resources are missing.
  static void CheckResources(const std::string& executableDir,
                             const std::optional<std::string>& resourcesDir);

  [[nodiscard]] Verdict Verify(std::string_view replay, Clock::time_point deadline) override;

 private:
  std::string resourcesDir_;
  std::string dataPath_;
};

}  // namespace scores

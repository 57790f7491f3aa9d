#pragma once

#include <optional>
#include <string>

/// What the front end remembers beside the game's progress: the best run's points and the highest level
/// reached, and whether the controls hint was shown. Kept as a small JSON object of its own; the game's
/// preference keys are never touched.
class RunRecords {
 public:
  int bestPoints = 0;
  int bestLevel = 0;
  bool hintShown = false;

  /// Reads the JSON text; none with `error` set when it is not a records object (a value of the wrong
  /// kind or a negative count is an error; unknown keys are ignored).
  [[nodiscard]] static std::optional<RunRecords> Parse(const std::string& text, std::string& error);
  [[nodiscard]] std::string ToJson() const;

  /// Takes a run's points and level; true when either record moved.
  bool offer(int points, int level);
  /// The better of both, record by record (the hint counts as shown if either showed it): what a write
  /// keeps, so it never lowers a best that is already stored.
  [[nodiscard]] RunRecords mergedWith(const RunRecords& other) const;

  friend bool operator==(const RunRecords& a, const RunRecords& b) noexcept {
    return a.bestPoints == b.bestPoints && a.bestLevel == b.bestLevel && a.hintShown == b.hintShown;
  }
};

#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

/// The range of values each known key may hold. Values that come from outside the game (a file, the
/// browser's storage) are clamped into it, so a hand-edited level of 10 or a negative balance never
/// reaches the game. Keys without a rule keep any 32-bit value.
class PrefsRules {
 public:
  struct Range {
    int min;
    int max;
  };

  PrefsRules& allow(const std::string& key, int min, int max);
  [[nodiscard]] const Range* rangeOf(const std::string& key) const;
  [[nodiscard]] bool empty() const noexcept { return ranges_.empty(); }

  /// Clamps every value that has a rule; returns one "key was V, now W" entry per change.
  std::vector<std::string> clamp(std::map<std::string, int>& values) const;

 private:
  std::map<std::string, Range> ranges_;
};

}  // namespace platform

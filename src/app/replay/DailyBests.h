#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The daily run's best points of each UTC day, for the last 30 days (older days go as new ones come).
/// Kept as a small JSON object {"20270102": 120, ...}; anything else read back counts as no bests.
class DailyBests {
 public:
  static constexpr long kDays = 30;

  /// Reads what `Text()` wrote; none (with `error` set) when it is not that.
  [[nodiscard]] static std::optional<DailyBests> Parse(const std::string& text, std::string& error);
  [[nodiscard]] std::string Text() const;

  /// A daily run of `day` scored `points`: true when it is the day's new best. Days more than 30 before
  /// `day` are forgotten.
  bool offer(std::uint32_t day, int points);
  [[nodiscard]] std::optional<int> best(std::uint32_t day) const;
  [[nodiscard]] const std::map<std::uint32_t, int>& days() const noexcept { return days_; }

 private:
  std::map<std::uint32_t, int> days_;
};

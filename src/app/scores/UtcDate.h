#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace scores {

/// Days as the daily run names them: "YYYY-MM-DD" in UTC.
class UtcDate {
 public:
  /// Whether `text` is exactly a calendar date in that form.
  [[nodiscard]] static bool IsDate(std::string_view text);
  /// The day `at` falls on.
  [[nodiscard]] static std::string Of(std::chrono::system_clock::time_point at);
  [[nodiscard]] static std::string Today() { return Of(std::chrono::system_clock::now()); }
};

}  // namespace scores

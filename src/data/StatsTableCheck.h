#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

/// Checks a stats table before the game plays with it: every value has its declared type and fits it (a
/// float, a 32-bit whole number), the seven records the game reads exist, their arrays are long enough
/// for every level, prices and counts are 0 or more and within reason, and every factor the rules
/// multiply or divide by (damage, health, reload time) is above zero and finite. A table that passes
/// loads without an error, never makes a reader index past an array or pay the player, and plays.
class StatsTableCheck {
 public:
  /// The first problem found, as "<field>: <what is wrong>" (e.g. `"coin" atDamage[3]: -5 is below 0`).
  [[nodiscard]] static std::optional<std::string> Check(const nlohmann::json& doc);
  /// Only the first part: every value has its type and fits it, so reading the table is well defined.
  [[nodiscard]] static std::optional<std::string> CheckTypes(const nlohmann::json& doc);

  /// The most screws one enemy may drop and the largest price or starting ammunition accepted.
  static constexpr int kMostScrews = 1000;
  static constexpr int kMostPrice = 1000000000;
  static constexpr int kMostAmmo = 1000000;
};

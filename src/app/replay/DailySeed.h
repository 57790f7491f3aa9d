#pragma once

#include <cstdint>
#include <ctime>

/// The daily run's day and seed: every player meets the same road on the same UTC day, on any device.
class DailySeed {
 public:
  /// The UTC day of `when` as yyyymmdd (20270102).
  [[nodiscard]] static std::uint32_t DayOf(std::time_t when);
  [[nodiscard]] static std::uint32_t Today();
  /// The day before (across months and years).
  [[nodiscard]] static std::uint32_t DayBefore(std::uint32_t day);
  /// Days from `earlier` to `later` (yyyymmdd both); negative when `later` is earlier.
  [[nodiscard]] static long DaysBetween(std::uint32_t earlier, std::uint32_t later);
  /// A plausible yyyymmdd (year 2000 to 9999, a real month and day).
  [[nodiscard]] static bool IsDay(std::uint32_t day);
  /// The random seed of that day's run.
  [[nodiscard]] static std::uint64_t Seed(std::uint32_t day);
};

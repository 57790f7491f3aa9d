/*
 * Does calendar arithmetic on yyyymmdd numbers by turning them into a count of days since
 * 1970-01-01 and back. Stepping, distance and validity all go through that pair of conversions, so
 * they must stay exact inverses. Seed works on the yyyymmdd number itself, not on the day count.
 */
#include "app/replay/DailySeed.h"

namespace {

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm), so no time zone is involved.
long daysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01, y is 1969, era 4,
  // yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::uint32_t civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they get the year back here.
  return static_cast<std::uint32_t>((y + (m <= 2)) * 10000 + m * 100 + d);
}

long daysOf(std::uint32_t day) {
  return daysFromCivil(static_cast<long>(day / 10000), day / 100 % 100, day % 100);
}

}  // namespace

std::uint32_t DailySeed::DayOf(std::time_t when) {
  // Division truncates toward zero, so times before 1970 need one day less: -1 second gives day
  // -1, 19691231.
  const long days = static_cast<long>(when / 86400 - (when % 86400 < 0 ? 1 : 0));
  return civilFromDays(days);
}

std::uint32_t DailySeed::Today() {
  return DayOf(std::time(nullptr));
}

std::uint32_t DailySeed::DayBefore(std::uint32_t day) {
  return civilFromDays(daysOf(day) - 1);
}

long DailySeed::DaysBetween(std::uint32_t earlier, std::uint32_t later) {
  return daysOf(later) - daysOf(earlier);
}

bool DailySeed::IsDay(std::uint32_t day) {
  const std::uint32_t y = day / 10000;
  const std::uint32_t m = day / 100 % 100;
  const std::uint32_t d = day % 100;
  if (y < 2000 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  // An impossible date comes back changed: 20270230 returns as 20270302.
  return civilFromDays(daysOf(day)) == day;
}

std::uint64_t DailySeed::Seed(std::uint32_t day) {
  // SplitMix64 of the day: neighbouring days get unrelated roads.
  std::uint64_t z = static_cast<std::uint64_t>(day) + 0x9e3779b97f4a7c15ULL;
  // Unsigned arithmetic wraps at 64 bits, so the result is the same everywhere. ReplayCheck
  // compares recorded daily runs with this seed, so changing a constant makes it refuse them.
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31u);
}

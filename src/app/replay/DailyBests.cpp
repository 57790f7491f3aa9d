/*
 * Keeps a map from yyyymmdd to points and converts it to and from JSON text. Parse refuses the
 * whole text at the first bad entry, so a caller never gets part of a map. Old days are dropped
 * only in offer, measured from the day being offered.
 */
#include "app/replay/DailyBests.h"

#include <nlohmann/json.hpp>

#include "app/replay/DailySeed.h"

std::optional<DailyBests> DailyBests::Parse(const std::string& text, std::string& error) {
  if (text.size() > 4096) {
    error = "it is too large";
    return std::nullopt;
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.size() > static_cast<std::size_t>(kDays) + 1) {
    error = "it is not the daily bests";
    return std::nullopt;
  }
  DailyBests out;
  for (const auto& [key, value] : j.items()) {
    char* end = nullptr;
    const unsigned long day = std::strtoul(key.c_str(), &end, 10);
    // A sign or space at the front of an eight-character key leaves at most seven digits, which
    // IsDay refuses.
    if (key.size() != 8 || *end != '\0' || !DailySeed::IsDay(static_cast<std::uint32_t>(day)) ||
        !value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1000000000) {
      error = "a day in it is not a day and its points";
      return std::nullopt;
    }
    out.days_[static_cast<std::uint32_t>(day)] = value.get<int>();
  }
  return out;
}

std::string DailyBests::Text() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [day, points] : days_) j[std::to_string(day)] = points;
  return j.dump();
}

bool DailyBests::offer(std::uint32_t day, int points) {
  for (auto it = days_.begin(); it != days_.end();) {
    // A day exactly kDays back goes too: offering 20270131 drops 20270101 and keeps 20270102. Days
    // later than `day` give a negative distance and stay.
    it = DailySeed::DaysBetween(it->first, day) >= kDays ? days_.erase(it) : std::next(it);
  }
  const auto it = days_.find(day);
  // A tie is not a new best, but a first score of 0 is.
  if (it != days_.end() && it->second >= points) return false;
  days_[day] = points;
  return true;
}

std::optional<int> DailyBests::best(std::uint32_t day) const {
  const auto it = days_.find(day);
  if (it == days_.end()) return std::nullopt;
  return it->second;
}

/*
 * Splits the time since launch into consecutive stretches: each mark closes one and opens the
 * next, and the report prints the total followed by the stretches.
 */
#include "app/desktop/StartupClock.h"

#include <cstdio>

namespace {

double millisecondsBetween(StartupClock::Clock::time_point from, StartupClock::Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string fixed1(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

StartupClock::Clock::time_point StartupClock::Launch() noexcept {
  // A function-local static reads the clock on the first call and hands back that same moment
  // afterwards.
  static const Clock::time_point launch = Clock::now();
  return launch;
}

void StartupClock::mark(std::string stage, Clock::time_point at) {
  // Measured before last_ moves: marks at 45 and 52 ms store 45 and 7.
  stages_.emplace_back(std::move(stage), millisecondsBetween(last_, at));
  last_ = at;
}

double StartupClock::total() const noexcept {
  return millisecondsBetween(launch_, last_);
}

std::string StartupClock::report(const std::string& event) const {
  std::string text = "start-up: " + event + " " + fixed1(total()) + " ms after launch";
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    text += i == 0 ? " (" : ", ";
    text += stages_[i].first + " " + fixed1(stages_[i].second) + " ms";
  }
  if (!stages_.empty()) text += ")";
  return text;
}

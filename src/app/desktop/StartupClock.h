#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

/// Times the start-up in stretches, from the moment the program began (main()'s first line) to the first
/// frame shown, so a slow launch says where its time went.
class StartupClock {
 public:
  using Clock = std::chrono::steady_clock;

  /// The program's start: the first call fixes it, so main() calls this first thing.
  static Clock::time_point Launch() noexcept;

  explicit StartupClock(Clock::time_point launch = Launch()) noexcept : launch_(launch), last_(launch) {}

  /// Ends the stretch since the last mark (or the launch) under `stage`.
  void mark(std::string stage, Clock::time_point at = Clock::now());
  /// Milliseconds from the launch to the last mark.
  [[nodiscard]] double total() const noexcept;
  /// "start-up: first frame shown 68.2 ms after launch (window 45.1 ms, renderer 7.0 ms, ...)": `event`
  /// names the last mark's moment, the brackets every stretch in order.
  [[nodiscard]] std::string report(const std::string& event) const;

 private:
  Clock::time_point launch_;
  Clock::time_point last_;
  std::vector<std::pair<std::string, double>> stages_;
};

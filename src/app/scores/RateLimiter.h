#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

/// Requests per address: a bucket of `burst` tokens per address that refills at `perMinute`, so a
/// player submitting now and then never notices it and a script hammering the service is held back.
/// The table of addresses is bounded: when full, the addresses with full buckets are forgotten first.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perMinute, double burst, std::size_t maxAddresses = 100000);

  /// Takes a token for `address`; false when its bucket is empty. `now` is for tests.
  [[nodiscard]] bool Allow(const std::string& address, Clock::time_point now = Clock::now());
  /// Seconds until `address` has a token again (at least 1).
  [[nodiscard]] int RetryAfterSeconds(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  void refill(Bucket& b, Clock::time_point now) const;
  void prune(Clock::time_point now);

  const double perSecond_;
  const double burst_;
  const std::size_t maxAddresses_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace scores

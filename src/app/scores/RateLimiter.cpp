/*
 * Token buckets are refilled lazily: no timer runs, and a call adds what the time since the
 * bucket's last refill has earned. Allow and RetryAfterSeconds hold the mutex throughout; refill
 * and prune take no lock and rely on that.
 */
#include "app/scores/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace scores {

// burst is raised to at least 1, since Allow needs a whole token and a smaller bucket could never
// hold one.
RateLimiter::RateLimiter(double perMinute, double burst, std::size_t maxAddresses)
    : perSecond_(perMinute / 60.0),
      burst_(std::max(1.0, burst)),
      maxAddresses_(std::max<std::size_t>(1, maxAddresses)) {}

void RateLimiter::refill(Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  if (seconds > 0) {
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    b.at = now;
  }
}

// A full bucket behaves just like a new one, so dropping it loses nothing. The second pass stops
// once the table is below maxAddresses_: at 4 of 4, one erase is enough. An address dropped there
// starts again with a full burst.
void RateLimiter::prune(Clock::time_point now) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    refill(it->second, now);
    it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
  }
  // Everyone is mid-burst: forget every other address rather than grow without bound.
  for (auto it = buckets_.begin(); buckets_.size() >= maxAddresses_ && it != buckets_.end();) {
    it = buckets_.erase(it);
    if (it != buckets_.end()) ++it;
  }
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxAddresses_) prune(now);
    it = buckets_.emplace(address, Bucket{burst_, now}).first;
  }
  Bucket& b = it->second;
  refill(b, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

int RateLimiter::RetryAfterSeconds(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = buckets_.find(address);
  if (it == buckets_.end() || perSecond_ <= 0) return 60;
  refill(it->second, now);
  const double missing = std::max(0.0, 1.0 - it->second.tokens);
  // At 30 per minute perSecond_ is 0.5; with 0.25 tokens left, 0.75 / 0.5 = 1.5 rounds up to 2.
  return std::max(1, static_cast<int>(std::ceil(missing / perSecond_)));
}

}  // namespace scores

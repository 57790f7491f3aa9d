#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/scores/RunVerifier.h"

namespace scores {

/// A fixed number of threads playing replays, with a bounded queue in front of them: a burst of
/// submissions waits its turn or is turned away, never piles up without limit.
class VerifyPool {
 public:
  /// Makes one verifier for each worker.
  using VerifierFactory = std::function<std::unique_ptr<RunVerifier>()>;

  VerifyPool(const VerifierFactory& makeVerifier, std::size_t workers, std::size_t queueLength,
             std::chrono::milliseconds timeLimit);
  ~VerifyPool();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  /// Queues a replay; nothing when the queue is full or the pool is stopping. The time limit starts when
  /// a worker picks it up.
  [[nodiscard]] std::optional<std::future<Verdict>> Submit(std::string replay);

  /// Refuses new work, finishes what is queued and running, and joins the workers.
  void Stop();

  [[nodiscard]] std::size_t workers() const noexcept { return threads_.size(); }
  /// Replays waiting or being played.
  [[nodiscard]] std::size_t pending() const;

 private:
  struct Job {
    std::string replay;
    std::promise<Verdict> result;
  };
  void work(RunVerifier& verifier);

  const std::size_t queueLength_;
  const std::chrono::milliseconds timeLimit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace scores

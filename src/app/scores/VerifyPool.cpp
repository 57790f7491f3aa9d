/*
 * Plays queued replays on worker threads. Submit puts a job with its promise in queue_ and returns
 * the future; work() takes the oldest job, plays it outside the lock and fulfils the promise. Stop
 * sets stopping_ under the same mutex, wakes the workers and joins them once the queue is drained.
 */
#include "app/scores/VerifyPool.h"

#include <exception>

namespace scores {

VerifyPool::VerifyPool(const VerifierFactory& makeVerifier, std::size_t workers, std::size_t queueLength,
                       std::chrono::milliseconds timeLimit)
    : queueLength_(queueLength), timeLimit_(timeLimit) {
  threads_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) {
    std::shared_ptr<RunVerifier> verifier = makeVerifier();
    threads_.emplace_back([this, verifier] { work(*verifier); });
  }
}

VerifyPool::~VerifyPool() {
  Stop();
}

std::optional<std::future<Verdict>> VerifyPool::Submit(std::string replay) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only waiting jobs count here: with a queueLength_ of 2, two may wait besides those being
  // played.
  if (stopping_ || queue_.size() >= queueLength_) return std::nullopt;
  queue_.push_back(Job{std::move(replay), {}});
  std::future<Verdict> result = queue_.back().result.get_future();
  wake_.notify_one();
  return result;
}

void VerifyPool::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    // Joined threads are skipped, so the destructor can call Stop again after an explicit call.
    if (t.joinable()) t.join();
  }
}

std::size_t VerifyPool::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size() + running_;
}

void VerifyPool::work(RunVerifier& verifier) {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to finish
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    try {
      job.result.set_value(verifier.Verify(job.replay, RunVerifier::Clock::now() + timeLimit_));
    } catch (...) {
      // The game's code threw past its own guards: the replay is refused, the worker lives on.
      Verdict v;
      v.reason = "replay could not be played";
      job.result.set_value(std::move(v));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Lowered after the result is set, so a caller that has its verdict may still see it counted
    // in pending() for a moment.
    --running_;
  }
}

}  // namespace scores

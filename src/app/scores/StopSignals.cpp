#include "app/scores/StopSignals.h"

#include <pthread.h>

namespace scores {

namespace {

sigset_t Stops() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void StopSignals::Block() {
  const sigset_t set = Stops();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(std::function<void(int)> quit) : quit_(std::move(quit)) {
  thread_ = std::thread([this] { watch(); });
}

StopSignals::~StopSignals() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  // The watching thread wakes for this one and sees that it is done.
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

void StopSignals::serving(std::function<void()> stop) {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = std::move(stop);
  serving_ = true;
}

void StopSignals::stopped() {
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = nullptr;
}

void StopSignals::watch() {
  const sigset_t set = Stops();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    bool startingUp = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (done_) return;
      if (!serving_) {
        startingUp = true;
      } else if (!asked_ && stop_) {
        asked_ = true;
        // Under the lock, so stopped() cannot return while the service is being asked.
        stop_();
      }
    }
    if (startingUp) quit_(signal);
  }
}

}  // namespace scores

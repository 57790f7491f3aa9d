#pragma once

#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace scores {

/// SIGTERM and SIGINT for the service, taken by one thread of their own from the start of main(). Until
/// the service serves, a stop ends the process at once: nothing has been answered, no replay is in hand,
/// and the database keeps only what was committed, so waiting for a slow start-up (a database that
/// does not answer) would only keep the stop waiting. Once it serves, a stop asks it to stop, and it
/// finishes the replays in flight first.
class StopSignals {
 public:
  /// Blocks both in the calling thread, and so in every thread started after it. Call first in main().
  static void Block();

  /// Starts watching; `quit` runs on the watching thread for a stop before serving() and must end the
  /// process. Block() must have been called.
  explicit StopSignals(std::function<void(int signal)> quit);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// From now on a stop calls `stop` on the watching thread (once; later ones have nothing more to ask).
  /// It must not wait for the service.
  void serving(std::function<void()> stop);
  /// The service has stopped: signals from now on change nothing. Returns once no stop is being asked.
  void stopped();

 private:
  void watch();

  std::function<void(int)> quit_;
  std::mutex mutex_;
  std::function<void()> stop_;
  bool serving_ = false;
  bool asked_ = false;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace scores

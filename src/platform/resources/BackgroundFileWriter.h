#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// Replaces one file with SafeFile::WriteReplacing on a thread of its own, so the slow flushes never hold
/// up a frame. Only the newest text matters: texts handed over while a write runs replace each other. A
/// failed write is tried again after a pause that grows to half a minute, with the newest text.
class BackgroundFileWriter {
 public:
  struct Status {
    /// The reason of the latest attempt's failure; none once a write has succeeded after it.
    std::optional<std::string> error;
    /// Writes that reached the disk.
    std::uint64_t written = 0;
  };

  explicit BackgroundFileWriter(std::string path);
  /// Writes what is still waiting (one last attempt), then stops.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  void submit(std::string text);
  /// Waits until the newest text handed over is written or has just failed once more (no pause).
  void flush();
  [[nodiscard]] Status status() const;

 private:
  void run();

  std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::optional<std::string> pending_;
  bool writing_ = false;
  bool hurry_ = false;
  bool stopping_ = false;
  std::uint64_t submitted_ = 0;
  std::uint64_t attempted_ = 0;
  std::uint64_t finished_ = 0;
  Status status_;
  std::thread thread_;
};

}  // namespace platform

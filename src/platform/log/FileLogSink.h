#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/log/LogSink.h"

namespace platform {

/// Writes each line to a file, flushed as it goes so a crash keeps what was written. Opening sets the
/// previous session's file aside once as "<file>.1" (replacing an older one); a file that grows past the
/// limit is set aside the same way and started afresh, so the log never takes more than twice the limit.
class FileLogSink final : public LogSink {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 512 * 1024;

  /// Creates the file's folder if needed; throws std::runtime_error naming the file when it cannot open it.
  explicit FileLogSink(std::string path, std::uintmax_t limit = kDefaultLimit);
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  ~FileLogSink() override;

  void write(const std::string& line) override;
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  /// Moves the current file to "<file>.1" and opens a fresh one; false when the fresh one cannot open.
  bool startAfresh();

  std::string path_;
  std::uintmax_t limit_;
  std::uintmax_t written_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace platform

#pragma once

#include <string>
#include <vector>

namespace platform {

/// Receives every debug log line.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const std::string& line) = 0;
};

/// Writes each line to standard output.
class StdoutLogSink final : public LogSink {
 public:
  void write(const std::string& line) override;
};

/// Writes each line to standard error (a front end's --verbose echo of its log file).
class StderrLogSink final : public LogSink {
 public:
  void write(const std::string& line) override;
};

/// Keeps every line in memory, for tests and the headless driver.
class MemoryLogSink final : public LogSink {
 public:
  void write(const std::string& line) override { lines_.push_back(line); }
  [[nodiscard]] const std::vector<std::string>& lines() const noexcept { return lines_; }
  [[nodiscard]] bool contains(const std::string& line) const;
  [[nodiscard]] int count(const std::string& line) const;
  void clear() noexcept { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace platform

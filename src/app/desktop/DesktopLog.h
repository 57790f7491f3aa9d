#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/log/FileLogSink.h"
#include "platform/log/LogSink.h"

/// Where the windowed game's debug log goes: a file (--log FILE, else the platform's place for such
/// state), echoed to standard error with --verbose. Its sinks are attached to the log while it lives.
class DesktopLog {
 public:
  /// cannon-run/cannon.log in the user's state folder (UserFolders::StateHome); empty when there is none.
  [[nodiscard]] static std::string defaultPath();

  explicit DesktopLog(bool verbose);
  DesktopLog(const DesktopLog&) = delete;
  DesktopLog& operator=(const DesktopLog&) = delete;
  ~DesktopLog();

  /// Starts writing the log to `path`; the one-line reason when it cannot.
  [[nodiscard]] std::optional<std::string> open(const std::string& path);

 private:
  std::unique_ptr<platform::FileLogSink> file_;
  std::unique_ptr<platform::StderrLogSink> echo_;
};

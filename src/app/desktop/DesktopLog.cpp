/*
 * Attaches the debug log's sinks, the optional stderr echo at construction and the file through
 * open(), and detaches them on destruction. The log is handed raw pointers while this object owns
 * the sinks, so each is removed before it is freed.
 */
#include "app/desktop/DesktopLog.h"

#include <cstdlib>
#include <exception>

#include "platform/log/Debug.h"

std::string DesktopLog::defaultPath() {
  std::string base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base.append(home).append("/.local/state");
  } else {
    base = ".";
  }
  return base + "/cannon-run/cannon.log";
}

DesktopLog::DesktopLog(bool verbose) {
  if (verbose) {
    echo_ = std::make_unique<platform::StderrLogSink>();
    platform::Debug::AddSink(echo_.get());
  }
}

DesktopLog::~DesktopLog() {
  if (file_) platform::Debug::RemoveSink(file_.get());
  if (echo_) platform::Debug::RemoveSink(echo_.get());
}

std::optional<std::string> DesktopLog::open(const std::string& path) {
  try {
    // Built before the old sink goes: if this throws, the earlier file stays attached and keeps
    // receiving the log.
    auto file = std::make_unique<platform::FileLogSink>(path);
    if (file_) platform::Debug::RemoveSink(file_.get());
    file_ = std::move(file);
    platform::Debug::AddSink(file_.get());
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

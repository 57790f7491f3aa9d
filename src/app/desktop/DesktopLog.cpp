/*
 * Keeps up to two log sinks, a file and a standard error echo, attached to the debug log by raw
 * pointer, so each is detached before it is destroyed.
 */
#include "app/desktop/DesktopLog.h"

#include <cstdlib>
#include <exception>

#include "platform/log/Debug.h"
#include "platform/resources/UserFolders.h"

std::string DesktopLog::defaultPath() {
  const std::optional<std::string> base = platform::UserFolders::StateHome();
  return base ? *base + "/cannon-run/cannon.log" : std::string();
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
  if (path.empty()) return std::nullopt;  // nowhere to keep a log (no HOME): standard error only, if asked
  try {
    // Constructed before the old sink is touched: if this throws, file_ still holds the earlier
    // sink and logging to it goes on.
    auto file = std::make_unique<platform::FileLogSink>(path);
    if (file_) platform::Debug::RemoveSink(file_.get());
    file_ = std::move(file);
    platform::Debug::AddSink(file_.get());
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

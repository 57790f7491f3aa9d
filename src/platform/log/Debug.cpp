/*
 * Passes each log line to the sinks in one shared list, in the order they were added, and
 * implements the stdout, stderr and in-memory sinks. The list holds plain pointers and doesn't own
 * them, so a sink must stay alive until RemoveSink has taken it out.
 */
#include "platform/log/Debug.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/log/LogSink.h"
#include "platform/log/TextExcerpt.h"

namespace platform {

namespace {
// The list is built on first use, so code running during static initialisation can already add a
// sink or log.
std::vector<LogSink*>& sinks() {
  static std::vector<LogSink*> list;
  return list;
}
}  // namespace

void Debug::Log(const std::string& text) {
  if (sinks().empty()) return;
  // Lines quote file names, scripts and data: a raw invalid byte would reach a log file or a terminal.
  const std::string line = TextExcerpt::ValidUtf8(text);
  for (LogSink* sink : sinks()) sink->write(line);
}

void Debug::AddSink(LogSink* sink) {
  auto& list = sinks();
  if (std::find(list.begin(), list.end(), sink) == list.end()) list.push_back(sink);
}

void Debug::RemoveSink(LogSink* sink) {
  auto& list = sinks();
  list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void StdoutLogSink::write(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void StderrLogSink::write(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

bool MemoryLogSink::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int MemoryLogSink::count(const std::string& line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform

#pragma once

#include <string>

namespace platform {

class LogSink;

/// The debug log: plain text lines, fanned out to every attached sink.
class Debug {
 public:
  static void Log(const std::string& text);
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

}  // namespace platform

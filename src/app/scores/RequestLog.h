#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace scores {

/// One JSON object per line: each request (address, method, path, status, milliseconds, and the reason
/// for a refusal) and the service's own events. Lines from several threads never mix.
class RequestLog {
 public:
  explicit RequestLog(std::ostream& out) : out_(out) {}

  void Request(const std::string& address, const std::string& method, const std::string& path, int status,
               double milliseconds, const std::string& reason);
  /// A line about the service itself ("start", "stop", ...), with any fields.
  void Event(const std::string& event, nlohmann::json fields = nlohmann::json::object());

 private:
  void write(nlohmann::json line);

  std::mutex mutex_;
  std::ostream& out_;
};

}  // namespace scores

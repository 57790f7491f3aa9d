/*
 * Builds one JSON object per request or event, stamps it with the UTC time and hands it to write,
 * the one place that touches the stream. Text is serialised before the mutex is taken, so threads
 * wait only for the output itself, and the flush pushes each line out at once.
 */
#include "app/scores/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace scores {

namespace {

std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// Paths come from outside: bounded, so one request cannot make a megabyte of log.
std::string Bounded(const std::string& s, size_t max) {
  // The cut counts bytes and may split a UTF-8 character; the replace handler in write keeps the
  // line valid then.
  return s.size() <= max ? s : s.substr(0, max) + "...";
}

}  // namespace

void RequestLog::Request(const std::string& address, const std::string& method, const std::string& path,
                         int status, double milliseconds, const std::string& reason) {
  // The duration is rounded to a tenth: 12.34 becomes 123.4 + 0.5, is cut to 123 and logged as
  // 12.3.
  nlohmann::json line = {{"time", Now()},
                         {"addr", address},
                         {"method", Bounded(method, 16)},
                         {"path", Bounded(path, 200)},
                         {"status", status},
                         {"ms", static_cast<double>(static_cast<long long>(milliseconds * 10 + 0.5)) / 10}};
  if (!reason.empty()) line["reason"] = Bounded(reason, 300);
  write(std::move(line));
}

void RequestLog::Event(const std::string& event, nlohmann::json fields) {
  nlohmann::json line = {{"time", Now()}, {"event", event}};
  // A field named "time" or "event" replaces the value set above.
  for (auto& [k, v] : fields.items()) line[k] = v;
  write(std::move(line));
}

void RequestLog::write(nlohmann::json line) {
  // Bytes that are not UTF-8 (a path, a name) are replaced rather than stop the line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard<std::mutex> lock(mutex_);
  out_ << text << '\n';
  out_.flush();
}

}  // namespace scores

/*
 * Encodes and decodes both directions of the exchange with a worker process. A request is a
 * 16-byte header, the time limit and then the replay's length, followed by the raw replay; an
 * answer is one line of JSON. Frame and ReadRequest must agree on the header, VerdictLine and
 * ParseVerdict on the keys. WriteAll and ReadExactly move the bytes and carry on after short or
 * interrupted transfers.
 */
#include "app/scores/WorkerProtocol.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace scores {

namespace {

void Put(std::string& out, std::uint64_t n) {
  // Lowest byte first: 300 is 0x012C and is written as 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) out += static_cast<char>(n >> (8 * i) & 0xFF);
}

std::uint64_t Get(const char* at) {
  std::uint64_t n = 0;
  // Starts at the highest byte, the last one. The cast matters: a plain char of 0x80 or more may
  // be negative and would set all the bits above it.
  for (int i = 7; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(at[i]);
  return n;
}

}  // namespace

std::string WorkerProtocol::Frame(std::string_view replay, std::uint64_t limitMs) {
  std::string out;
  out.reserve(16 + replay.size());
  Put(out, limitMs);
  Put(out, replay.size());
  out.append(replay);
  return out;
}

bool WorkerProtocol::ReadRequest(int in, std::string& replay, std::uint64_t& limitMs) {
  char header[16];
  // The first byte is read alone to tell a normal end between requests, which returns false, from
  // one cut off midway, which throws.
  if (!ReadExactly(in, header, 1)) return false;
  if (!ReadExactly(in, header + 1, 15)) throw std::runtime_error("a request ended early");
  limitMs = Get(header);
  const std::uint64_t n = Get(header + 8);
  // Checked before the buffer is sized, so a broken length cannot ask for a huge allocation.
  if (n > kMaxReplay) throw std::runtime_error("a request is too large");
  replay.assign(static_cast<size_t>(n), '\0');
  if (!ReadExactly(in, replay.data(), replay.size())) throw std::runtime_error("a request ended early");
  return true;
}

std::string WorkerProtocol::VerdictLine(const Verdict& v) {
  nlohmann::json j;
  switch (v.outcome) {
    case Verdict::Outcome::Verified:
      j = {{"outcome", "verified"},  {"points", v.run.points}, {"screws", v.run.screws},
           {"level", v.run.level},   {"daily", v.run.daily},   {"version", v.run.version},
           {"key", v.run.contentKey}};
      break;
    case Verdict::Outcome::Refused:
      j = {{"outcome", "refused"}, {"reason", v.reason}};
      break;
    case Verdict::Outcome::TooSlow:
      j = {{"outcome", "slow"}, {"reason", v.reason}};
      break;
  }
  // Without indentation the JSON stays on one line, and newlines inside strings are escaped, so
  // the one added here is the only one. Invalid UTF-8 in a reason is replaced instead of throwing.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<Verdict> WorkerProtocol::ParseVerdict(std::string_view line) {
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails the
  // next check.
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("outcome") || !j["outcome"].is_string()) return std::nullopt;
  Verdict v;
  try {
    const std::string outcome = j["outcome"];
    if (outcome == "verified") {
      v.outcome = Verdict::Outcome::Verified;
      // at() throws for a missing key and get() for a wrong type; the catch below turns both into
      // no verdict.
      v.run.points = j.at("points").get<std::int64_t>();
      v.run.screws = j.at("screws").get<std::int64_t>();
      v.run.level = j.at("level").get<std::int64_t>();
      v.run.daily = j.at("daily").get<std::string>();
      v.run.version = j.at("version").get<std::string>();
      v.run.contentKey = j.at("key").get<std::string>();
    } else if (outcome == "refused" || outcome == "slow") {
      v.outcome = outcome == "slow" ? Verdict::Outcome::TooSlow : Verdict::Outcome::Refused;
      v.reason = j.at("reason").get<std::string>();
    } else {
      return std::nullopt;
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return v;
}

bool WorkerProtocol::WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WorkerProtocol::ReadExactly(int fd, char* into, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, into, n);
    if (got < 0 && errno == EINTR) continue;
    // End of input and a read error both give false, and some bytes may already be consumed, so
    // the caller cannot simply try again.
    if (got <= 0) return false;
    into += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace scores

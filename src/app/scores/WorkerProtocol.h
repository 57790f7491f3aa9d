#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/scores/RunVerifier.h"

namespace scores {

/// What the service and its verifier processes say over a pipe: a replay goes down as its time limit in
/// milliseconds and its length (8 bytes each, little-endian) and its bytes; its verdict comes back as
/// one JSON line.
class WorkerProtocol {
 public:
  /// The longest replay a worker accepts.
  static constexpr std::size_t kMaxReplay = 64 * 1024 * 1024;

  [[nodiscard]] static std::string Frame(std::string_view replay, std::uint64_t limitMs);
  /// Reads one request from `in`: false at a clean end; throws std::runtime_error for a broken one.
  static bool ReadRequest(int in, std::string& replay, std::uint64_t& limitMs);
  [[nodiscard]] static std::string VerdictLine(const Verdict& verdict);
  /// The verdict, or nothing for a line the worker could not have written.
  [[nodiscard]] static std::optional<Verdict> ParseVerdict(std::string_view line);

  /// Writes all of `bytes` to `fd`; false when the other end is gone.
  static bool WriteAll(int fd, std::string_view bytes);
  /// Reads exactly `n` bytes; false at the end of the stream or on an error.
  static bool ReadExactly(int fd, char* into, std::size_t n);
};

}  // namespace scores

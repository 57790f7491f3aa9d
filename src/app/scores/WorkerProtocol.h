#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/scores/RunVerifier.h"

namespace scores {

/// What the service and its verifier processes say over a pipe: a replay goes down as an 8-byte
/// little-endian length and its bytes; its verdict comes back as one JSON line.
class WorkerProtocol {
 public:
  /// The longest replay a worker accepts.
  static constexpr std::size_t kMaxReplay = 64 * 1024 * 1024;

  [[nodiscard]] static std::string Frame(std::string_view replay);
  [[nodiscard]] static std::string VerdictLine(const Verdict& verdict);
  /// The verdict, or nothing for a line the worker could not have written.
  [[nodiscard]] static std::optional<Verdict> ParseVerdict(std::string_view line);

  /// Writes all of `bytes` to `fd`; false when the other end is gone.
  static bool WriteAll(int fd, std::string_view bytes);
  /// Reads exactly `n` bytes; false at the end of the stream or on an error.
  static bool ReadExactly(int fd, char* into, std::size_t n);
};

}  // namespace scores

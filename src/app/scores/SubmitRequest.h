#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

/// The body of `POST /v1/runs`: `{"name": "...", "replay": "<the replay file, base64>"}`, read as hostile
/// input. Unknown keys are ignored; anything else wrong is a one-line reason.
struct SubmitRequest {
  /// The player's name, normalised (see PlayerName).
  std::string name;
  /// The replay file's bytes.
  std::string replay;

  struct Limits {
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxReplayBytes = 128 * 1024;
  };

  /// The request, or nothing with the reason it is refused in `error`.
  [[nodiscard]] static std::optional<SubmitRequest> Parse(std::string_view body, const Limits& limits,
                                                          std::string& error);
};

}  // namespace scores

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scores {

/// A player's name as the board keeps it: valid UTF-8 in Unicode NFC, spaces trimmed at both ends, no
/// control or invisible formatting characters, 1 to `kMaxCharacters` characters.
class PlayerName {
 public:
  static constexpr std::size_t kMaxCharacters = 20;

  /// The name made ready for the board, or the one-line reason it cannot be one.
  struct Result {
    std::string name;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
  };

  [[nodiscard]] static Result Normalise(std::string_view typed);
};

}  // namespace scores

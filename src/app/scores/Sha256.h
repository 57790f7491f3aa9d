#pragma once

#include <string>
#include <string_view>

namespace scores {

/// SHA-256 through OpenSSL: a replay's identity on the board and the form secrets are compared in.
class Sha256 {
 public:
  /// The 32-byte digest.
  [[nodiscard]] static std::string Digest(std::string_view bytes);
  /// The digest as 64 lowercase hex digits.
  [[nodiscard]] static std::string Hex(std::string_view bytes);
  /// Whether two texts are equal, in a time that depends on neither text: both are hashed first, so even
  /// their lengths stay hidden.
  [[nodiscard]] static bool SameSecret(std::string_view a, std::string_view b);
};

}  // namespace scores

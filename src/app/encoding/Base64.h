#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The standard base64 alphabet (RFC 4648), as replays travel inside the score service's JSON bodies.
class Base64 {
 public:
  [[nodiscard]] static std::string Encode(std::string_view bytes);
  /// The bytes, or nothing when the text is not strict base64: only the alphabet, padding only at the
  /// end and only to a multiple of four, no white space, no stray bits in the last character.
  [[nodiscard]] static std::optional<std::string> Decode(std::string_view text);
};

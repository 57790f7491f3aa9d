#pragma once

#include <cstddef>
#include <string>

namespace platform {

/// Outside text made fit for a one-line message: bytes that are not printable UTF-8 (control
/// characters, binary) become '?', and a long text is cut with "..." at the end.
class TextExcerpt {
 public:
  [[nodiscard]] static std::string Of(const std::string& text, std::size_t maxBytes = 80);
  /// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD; nothing else changes.
  /// For lines bound for a log or a terminal, whatever file names or data they quote.
  [[nodiscard]] static std::string ValidUtf8(const std::string& text);
};

}  // namespace platform

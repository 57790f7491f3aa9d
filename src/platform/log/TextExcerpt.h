#pragma once

#include <cstddef>
#include <string>

namespace platform {

/// Outside text made fit for a one-line message: bytes that are not printable UTF-8 (control
/// characters, binary) become '?', and a long text is cut with "..." at the end.
class TextExcerpt {
 public:
  [[nodiscard]] static std::string Of(const std::string& text, std::size_t maxBytes = 80);
};

}  // namespace platform

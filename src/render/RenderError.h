#pragma once

#include <stdexcept>
#include <string>

namespace render {

/// Thrown for anything the renderer cannot do: a missing font, a shader that will not compile, an
/// unwritable PNG. The message is one line that names what failed.
class RenderError : public std::runtime_error {
 public:
  explicit RenderError(const std::string& what) : std::runtime_error("render: " + what) {}
};

}  // namespace render

#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// Thrown when code reaches through a handle whose object was removed or was never set.
class MissingReferenceError : public std::runtime_error {
 public:
  explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform

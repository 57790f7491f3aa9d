#pragma once

#include <string>

namespace platform {

/// The identity of a loaded scene.
struct Scene {
  std::string name;
  int handle = 0;  // increases with every load, so two loads of one scene differ

  [[nodiscard]] bool isValid() const noexcept { return handle != 0; }
};

}  // namespace platform

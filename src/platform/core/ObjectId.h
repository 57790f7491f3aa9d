#pragma once

#include <cstdint>

namespace platform {

/// Index + generation of a scene object; index 0 is the null id. A removed object's id never comes back
/// alive, because its slot's generation moves on.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  [[nodiscard]] constexpr bool isNull() const noexcept { return index == 0; }
  friend constexpr bool operator==(ObjectId a, ObjectId b) noexcept {
    return a.index == b.index && a.generation == b.generation;
  }
};

}  // namespace platform

#pragma once

#include "platform/math/Math.h"

namespace platform {

/// An axis-aligned rectangle: x, y of its minimum corner, then width and height.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] constexpr float xMax() const noexcept { return x + width; }
  [[nodiscard]] constexpr float yMax() const noexcept { return y + height; }
  [[nodiscard]] Vector2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
  [[nodiscard]] constexpr bool Contains(Vector2 p) const noexcept {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) noexcept {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

}  // namespace platform

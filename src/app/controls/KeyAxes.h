#pragma once

#include <set>
#include <string>

#include "platform/math/Math.h"

/// The "Horizontal" and "Vertical" axes the arrow keys and WASD give, from the keys held now: opposite
/// keys held together cancel out, and nothing held is exactly 0. Every front end with a keyboard reads
/// its keys through this, so they steer alike.
class KeyAxes {
 public:
  /// x: right minus left, y: up minus down, each -1, 0 or 1.
  [[nodiscard]] static platform::Vector2 FromHeld(const std::set<std::string>& held);
};

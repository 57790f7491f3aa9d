#pragma once

#include <string>

#include "platform/math/Math.h"

namespace platform {

/// The one text form of a float used everywhere in the game: up to 7 significant digits, shortest form
/// (30 → "30", 0.5 → "0.5"), "Infinity", "-Infinity" and "NaN" for the special values.
[[nodiscard]] std::string FormatFloat(float value);

/// A vector as "(x, y, z)" with a fixed number of decimals per coordinate.
[[nodiscard]] std::string FormatVector(const Vector3& v, int decimals = 2);
[[nodiscard]] std::string FormatVector(const Vector2& v, int decimals = 1);

}  // namespace platform

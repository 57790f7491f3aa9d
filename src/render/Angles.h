#pragma once

namespace render {

/// π and 2π as the meshes' and particles' float maths uses them.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace render

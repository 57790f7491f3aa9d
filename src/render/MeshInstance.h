#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace render {

/// The unit primitives. Box and plane are 1 x 1 (x 1); sphere, cylinder and cone have diameter 1 and
/// height 1. All are centred on the origin; the plane lies in x-z facing +y and the cylinder and cone
/// stand along y (the cone's tip at +0.5). The disc (diameter 1) lies in x-z facing +y, like the plane: a
/// shadow's shape at a tenth of a cylinder's vertices.
enum class Shape : std::uint8_t { Box, Sphere, Cylinder, Cone, Plane, Disc };
inline constexpr int kShapeCount = 6;

/// One object to draw: a primitive placed by its world matrix (the engine's left-handed world, +z forward).
struct MeshInstance {
  Shape shape = Shape::Box;
  glm::mat4 world{1.0f};
  /// Linear RGBA; alpha below 1 draws blended after the opaque objects.
  glm::vec4 color{1.0f};
  /// Bit mask matched against CameraView::cullingMask.
  std::uint32_t layers = 1;

  friend bool operator==(const MeshInstance&, const MeshInstance&) = default;
};

}  // namespace render

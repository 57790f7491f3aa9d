#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace render {

/// The unit primitives. Box and plane are 1 x 1 (x 1); sphere, cylinder and cone have diameter 1 and
/// height 1. All are centred on the origin; the plane lies in x-z facing +y and the cylinder and cone
/// stand along y (the cone's tip at +0.5). The disc (diameter 1) lies in x-z facing +y, like the plane: a
/// shadow's shape at a tenth of a cylinder's vertices. The ball is a sphere of fewer facets for things
/// drawn small and many at a time (particles): 48 triangles instead of 120.
enum class Shape : std::uint8_t { Box, Sphere, Cylinder, Cone, Plane, Disc, Ball };
inline constexpr int kShapeCount = 7;

struct MeshData;

/// One object to draw: a primitive placed by its world matrix (the engine's left-handed world, +z forward).
struct MeshInstance {
  Shape shape = Shape::Box;
  glm::mat4 world{1.0f};
  /// Linear RGBA; alpha below 1 draws blended after the opaque objects.
  glm::vec4 color{1.0f};
  /// Bit mask matched against CameraView::cullingMask.
  std::uint32_t layers = 1;
  /// When set, drawn in place of `shape`: a mesh of its own in the object's space (a model's parts
  /// baked together), whose vertex colours `color` tints (see MeshVertex::color).
  std::shared_ptr<const MeshData> mesh;

  friend bool operator==(const MeshInstance&, const MeshInstance&) = default;
};

}  // namespace render

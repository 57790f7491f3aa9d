#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "render/MeshInstance.h"

namespace render {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  /// The vertex's own colour (RGBA8). The instance's colour then pulls rgb towards white and scales
  /// alpha: rgb = v + (1 - v) * instance, a = v.a * instance.a. The unit shapes have black, so their
  /// instances show their own colour unchanged.
  glm::u8vec4 color{0, 0, 0, 255};
};

/// Triangles as an indexed list; every face has its own vertices so normals stay flat.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

/// Makes the low-poly unit primitives. Triangles wind so that cross(b - a, c - a) points out of the solid.
class MeshBuilder {
 public:
  [[nodiscard]] static MeshData build(Shape shape);
  [[nodiscard]] static MeshData box();
  [[nodiscard]] static MeshData sphere(int segments = 12, int rings = 6);
  [[nodiscard]] static MeshData cylinder(int segments = 12);
  [[nodiscard]] static MeshData cone(int segments = 12);
  [[nodiscard]] static MeshData disc(int segments = 12);
  [[nodiscard]] static MeshData plane();
  /// The parts' shapes, each placed by its world matrix and coloured by its colour, as one mesh in
  /// the parts' common space (a model's parts baked into a single draw). Mirroring parts keep facing
  /// out. Empty when the parts hold more vertices than 16-bit indices reach.
  [[nodiscard]] static MeshData bake(const std::vector<MeshInstance>& parts);
  static constexpr std::size_t kMaxVertices = 65536;
  /// What turns a shape's normals by `linear`: its inverse transpose, which keeps them perpendicular under
  /// non-uniform scale, or its own columns when it is flattened (singular) rather than blowing up.
  [[nodiscard]] static glm::mat3 normalMatrix(const glm::mat3& linear);
};

}  // namespace render

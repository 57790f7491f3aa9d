#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "render/MeshInstance.h"

namespace render {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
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
};

}  // namespace render

/*
 * Builds flat-shaded unit solids from polygons and can merge many placed solids into a single
 * mesh. The solids are put together face by face through addFace(), which computes the normal,
 * settles the winding and appends the vertices and fan indices. bake() first builds the shapes its
 * parts use, then writes transformed copies of them into one vertex and index list, with
 * normalMatrix() turning the normals. Nothing is kept between calls: results are returned by
 * value, and no GL call is made here.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "render/Angles.h"
#include "render/UiMesher.h"

namespace render {
namespace {

constexpr float kHalf = 0.5f;

// Adds a flat convex polygon, fanned from its first corner: one vertex a corner, since a flat face has one
// normal. For solids centred on the origin the outward side is the one facing away from the origin, so the
// corners are reordered when they were given the other way round.
void addFace(MeshData& mesh, std::vector<glm::vec3> p, bool orientFromOrigin = true) {
  // The first three corners give the normal. If they lie on one line or two of them coincide, a
  // quad gets a second try from corners 0, 2 and 3. A face that still has no area is dropped,
  // because normalising a zero vector would give NaN.
  glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
  if (glm::length(normal) < 1e-9f && p.size() == 4) normal = glm::cross(p[2] - p[0], p[3] - p[0]);
  if (glm::length(normal) < 1e-9f) return;
  glm::vec3 centroid(0.0f);
  for (const glm::vec3& c : p) centroid += c;
  centroid /= static_cast<float>(p.size());
  // The centroid of a face points outward from the origin, so a negative dot product means the
  // corners run the wrong way. The box's -x face arrives with a normal along +x and centroid
  // (-0.5, 0, 0), so its corners and its normal are both turned round.
  if (orientFromOrigin && glm::dot(normal, centroid) < 0.0f) {
    std::reverse(p.begin(), p.end());
    normal = -normal;
  }
  normal = glm::normalize(normal);
  // Indices count on from the vertices already in the mesh: a quad added at base 4 yields 4, 5, 6
  // and 4, 6, 7. They are 16-bit, so a mesh has to stay within 65536 vertices.
  const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  for (const glm::vec3& c : p) mesh.vertices.push_back({c, normal});
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    mesh.indices.push_back(base);
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i + 1));
  }
}

// Angle 0 lies on +x and a quarter turn on +z, so a polygon listed by growing angle has its normal
// along -y. disc() depends on this.
glm::vec3 ringPoint(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// The corners of a round solid's flat end at height y.
std::vector<glm::vec3> ring(int segments, float y) {
  std::vector<glm::vec3> corners;
  for (int s = 0; s < segments; ++s) {
    // The last corner stops one step short of the full turn, since the fan closes the polygon: 12
    // segments give 0 to 330 degrees.
    corners.push_back(ringPoint(kTwoPi * static_cast<float>(s) / static_cast<float>(segments), kHalf, y));
  }
  return corners;
}

}  // namespace

MeshData MeshBuilder::build(Shape shape) {
  switch (shape) {
    case Shape::Box:
      return box();
    case Shape::Sphere:
      return sphere();
    case Shape::Cylinder:
      return cylinder();
    case Shape::Cone:
      return cone();
    case Shape::Plane:
      return plane();
    case Shape::Disc:
      return disc();
    case Shape::Ball:
      return sphere(8, 4);
  }
  // Reached only by a value that is not one of the enumerators.
  return box();
}

MeshData MeshBuilder::box() {
  MeshData mesh;
  // Taking the axes in cyclic order makes cross(u, v) point along +n, so the quads on the positive
  // side are already wound outward and addFace() reverses the other three. Six faces of four
  // corners make 24 vertices and 36 indices.
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    const glm::vec3 n = axes[a];
    const glm::vec3 u = axes[(a + 1) % 3] * kHalf;
    const glm::vec3 v = axes[(a + 2) % 3] * kHalf;
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 c = n * (side * kHalf);
      addFace(mesh, {c - u - v, c + u - v, c + u + v, c - u + v});
    }
  }
  return mesh;
}

MeshData MeshBuilder::sphere(int segments, int rings) {
  // Two rings are the least that work: a top cap and a bottom cap. With a single ring the first
  // branch would span pole to pole and produce triangles without area.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData mesh;
  auto point = [](float theta, float phi) {
    return glm::vec3(kHalf * std::sin(theta) * std::cos(phi), kHalf * std::cos(theta),
                     kHalf * std::sin(theta) * std::sin(phi));
  };
  for (int r = 0; r < rings; ++r) {
    const float t0 = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const float t1 = kPi * static_cast<float>(r + 1) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      const float p0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
      const float p1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      // At a pole one edge of the band's quad shrinks to a point, so the caps use triangles. The
      // default 12 segments and 6 rings give 24 cap triangles and 48 quads, 120 triangles in all.
      if (r == 0) {
        addFace(mesh, {point(0.0f, 0.0f), point(t1, p1), point(t1, p0)});
      } else if (r == rings - 1) {
        addFace(mesh, {point(t0, p0), point(t0, p1), point(kPi, 0.0f)});
      } else {
        addFace(mesh, {point(t0, p0), point(t0, p1), point(t1, p1), point(t1, p0)});
      }
    }
  }
  return mesh;
}

MeshData MeshBuilder::cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  for (int s = 0; s < segments; ++s) {
    const float a0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    addFace(mesh, {ringPoint(a0, kHalf, -kHalf), ringPoint(a1, kHalf, -kHalf), ringPoint(a1, kHalf, kHalf),
                   ringPoint(a0, kHalf, kHalf)});
  }
  // Both rings run the same way round; addFace() reverses the top one, whose centroid lies above
  // the origin.
  addFace(mesh, ring(segments, kHalf));
  addFace(mesh, ring(segments, -kHalf));
  return mesh;
}

MeshData MeshBuilder::cone(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  const glm::vec3 tip(0.0f, kHalf, 0.0f);
  for (int s = 0; s < segments; ++s) {
    const float a0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    addFace(mesh, {ringPoint(a0, kHalf, -kHalf), ringPoint(a1, kHalf, -kHalf), tip});
  }
  addFace(mesh, ring(segments, -kHalf));
  return mesh;
}

MeshData MeshBuilder::disc(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  // The ring backwards: the face turns up, as the plane's does.
  std::vector<glm::vec3> corners = ring(segments, 0.0f);
  std::reverse(corners.begin(), corners.end());
  // The disc's centroid is the origin itself, so the outward test cannot tell up from down and is
  // switched off.
  addFace(mesh, std::move(corners), false);
  return mesh;
}

glm::mat3 MeshBuilder::normalMatrix(const glm::mat3& linear) {
  if (std::abs(glm::determinant(linear)) < 1e-12f) return linear;
  // A scale of (2, 1, 1) becomes (0.5, 1, 1), which tilts slanted normals away from the stretched
  // axis. The result is not unit length, so users normalise afterwards.
  return glm::transpose(glm::inverse(linear));
}

MeshData MeshBuilder::bake(const std::vector<MeshInstance>& parts) {
  std::array<MeshData, kShapeCount> shapes;
  std::array<bool, kShapeCount> built{};
  std::size_t total = 0;
  for (const MeshInstance& part : parts) {
    const auto s = static_cast<std::size_t>(part.shape);
    // A shape is built once, however many parts use it.
    if (!built[s]) shapes[s] = build(part.shape);
    built[s] = true;
    total += shapes[s].vertices.size();
  }
  MeshData mesh;
  // Checked before anything is written, so the 16-bit casts below cannot wrap: with exactly 65536
  // vertices the highest index is 65535.
  if (total > kMaxVertices) return mesh;
  mesh.vertices.reserve(total);
  for (const MeshInstance& part : parts) {
    const MeshData& shape = shapes[static_cast<std::size_t>(part.shape)];
    const glm::mat3 linear(part.world);
    // As the mesh pass treats a whole instance.
    const glm::mat3 normals = normalMatrix(linear);
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const glm::u8vec4 color = UiMesher::packColor(part.color);
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const MeshVertex& v : shape.vertices) {
      const glm::vec3 n = normals * v.normal;
      // A flattening matrix can reduce a normal to zero, which is then stored as it is instead of
      // being divided by zero.
      const float length = glm::length(n);
      mesh.vertices.push_back(
          {glm::vec3(part.world * glm::vec4(v.position, 1.0f)), length > 1e-12f ? n / length : n, color});
    }
    for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
      // A mirroring matrix turns the winding round; swapping two corners turns it back.
      const std::uint16_t a = shape.indices[i];
      // Triangle 0, 1, 2 of a mirrored part is emitted as 0, 2, 1. The normals need no such step,
      // since the inverse transpose keeps them on the outward side.
      const std::uint16_t b = shape.indices[i + (mirrored ? 2 : 1)];
      const std::uint16_t c = shape.indices[i + (mirrored ? 1 : 2)];
      for (const std::uint16_t index : {a, b, c})
        mesh.indices.push_back(static_cast<std::uint16_t>(base + index));
    }
  }
  return mesh;
}

MeshData MeshBuilder::plane() {
  MeshData mesh;
  // cross(+z, +x) = +y: the plane faces up.
  const glm::vec3 u(0.0f, 0.0f, kHalf);
  const glm::vec3 v(kHalf, 0.0f, 0.0f);
  // Centred on the origin like the disc, so the corner order alone decides which way it faces.
  addFace(mesh, {-u - v, u - v, u + v, -u + v}, false);
  return mesh;
}

}  // namespace render

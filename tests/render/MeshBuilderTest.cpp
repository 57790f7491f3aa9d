/*
 * Checks the geometry MeshBuilder produces, both the single shapes and the meshes baked from
 * several placed parts. One parameterised suite runs the same checks of indices, normals, winding
 * and size on each shape, while separate tests cover volumes, flat shapes, baking and the vertex
 * limit. Much of it rests on signedVolume and on comparing a triangle's cross product with its
 * stored normals, which together expose faces turned the wrong way.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "render/MeshBuilder.h"

namespace {

using render::MeshData;
using render::Shape;

// Starts inside out, so the first vertex replaces both corners. A mesh without vertices leaves min
// above max.
struct Extent {
  glm::vec3 min{1e9f};
  glm::vec3 max{-1e9f};
};

Extent extentOf(const MeshData& mesh) {
  Extent e;
  for (const auto& v : mesh.vertices) {
    e.min = glm::min(e.min, v.position);
    e.max = glm::max(e.max, v.position);
  }
  return e;
}

// Volume by the divergence theorem: positive only when every triangle winds outwards.
double signedVolume(const MeshData& mesh) {
  double volume = 0.0;
  // Each triangle forms a tetrahedron with the origin, and its signed volume is added. Corners
  // (1,0,0), (0,1,0), (0,0,1) give a cross product of (1,0,0), a dot product of 1 and so 1/6;
  // swapping two corners gives -1/6.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::dvec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::dvec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::dvec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

class MeshBuilderShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshBuilderShapes, TrianglesAreValidFlatAndFaceOutwards) {
  const MeshData mesh = render::MeshBuilder::build(GetParam());
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // These checks are fatal because the loop below uses the indices without testing them again.
  for (std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product follows the winding, and its length is twice the triangle's area. A length
    // near zero means no usable direction, so the test stops before normalising it.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
    const glm::vec3 n = glm::normalize(face);
    // Flat shading: the three corners carry the face's own normal.
    EXPECT_NEAR(glm::dot(n, a.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, b.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, c.normal), 1.0f, 1e-4f);
    // The solids are convex and centred on the origin, so an outward normal points the same way as
    // the triangle's centre. The plane passes through the origin, where that product is zero and
    // says nothing.
    if (GetParam() != Shape::Plane) {
      const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
      EXPECT_GT(glm::dot(n, centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
  }
}

TEST_P(MeshBuilderShapes, FitsTheUnitSizeCentredOnTheOrigin) {
  const Extent e = extentOf(render::MeshBuilder::build(GetParam()));
  constexpr float eps = 1e-5f;
  // The tight tolerance on x means that round shapes must have a vertex at both ends of the x
  // axis; only z is given slack.
  EXPECT_NEAR(e.min.x, -0.5f, eps);
  EXPECT_NEAR(e.max.x, 0.5f, eps);
  EXPECT_NEAR(e.min.z, -0.5f, 0.02f);  // round shapes may fall a hair short between segments
  EXPECT_NEAR(e.max.z, 0.5f, 0.02f);
  if (GetParam() == Shape::Plane) {
    EXPECT_EQ(e.min.y, 0.0f);
    EXPECT_EQ(e.max.y, 0.0f);
  } else {
    EXPECT_NEAR(e.min.y, -0.5f, eps);
    EXPECT_NEAR(e.max.y, 0.5f, eps);
  }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, MeshBuilderShapes,
                         ::testing::Values(Shape::Box, Shape::Sphere, Shape::Cylinder, Shape::Cone,
                                           Shape::Plane, Shape::Ball));

TEST(MeshBuilder, ClosedSolidsEncloseTheirVolume) {
  constexpr double pi = 3.14159265358979;
  EXPECT_NEAR(signedVolume(render::MeshBuilder::box()), 1.0, 1e-6);
  // Polyhedra sit inside the round solid, so their volume is a little below the exact one.
  const double sphere = signedVolume(render::MeshBuilder::sphere());
  // A sphere of radius 0.5 holds pi / 6, about 0.524, so the mesh has to lie between roughly 0.445
  // and that.
  EXPECT_LT(sphere, pi / 6.0);
  EXPECT_GT(sphere, 0.85 * pi / 6.0);
  const double cylinder = signedVolume(render::MeshBuilder::cylinder());
  // Radius 0.5 and height 1 give pi * 0.25 * 1 = pi / 4, about 0.785.
  EXPECT_LT(cylinder, pi / 4.0);
  EXPECT_GT(cylinder, 0.95 * pi / 4.0);
  const double cone = signedVolume(render::MeshBuilder::cone());
  // A cone holds a third of the cylinder around it: pi / 12, about 0.262.
  EXPECT_LT(cone, pi / 12.0);
  EXPECT_GT(cone, 0.95 * pi / 12.0);
}

TEST(MeshBuilder, PlaneAndDiscFaceUp) {
  for (const MeshData& flat : {render::MeshBuilder::plane(), render::MeshBuilder::disc()}) {
    ASSERT_FALSE(flat.vertices.empty());
    for (const auto& v : flat.vertices) EXPECT_NEAR(glm::dot(v.normal, glm::vec3(0, 1, 0)), 1.0f, 1e-6f);
    // The winding agrees with the normal, so culling keeps the upper side.
    for (std::size_t i = 0; i + 2 < flat.indices.size(); i += 3) {
      const glm::vec3 a = flat.vertices[flat.indices[i]].position;
      const glm::vec3 b = flat.vertices[flat.indices[i + 1]].position;
      const glm::vec3 c = flat.vertices[flat.indices[i + 2]].position;
      EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    // Triangles lying in a plane through the origin enclose nothing with it. A flat mesh raised to
    // height h would give its area times h / 3 instead, so this also checks that it lies at y = 0.
    EXPECT_NEAR(signedVolume(flat), 0.0, 1e-9);
  }
}

TEST(MeshBuilder, BakedPartsKeepTheirPlaceColourAndOutwardFaces) {
  struct Case {
    const char* name;
    Shape shape;
    glm::mat4 world;
    glm::vec4 color;
  };
  const glm::mat4 one(1.0f);
  // The matrices are chosen to be awkward: a mirroring scale reverses the winding of every
  // triangle, and uneven scales tilt normals away from their faces if they are transformed like
  // positions.
  const Case cases[] = {
      {"moved box", Shape::Box, glm::translate(one, {2, 0, 0}), {1, 0, 0, 1}},
      {"mirrored box", Shape::Box, glm::scale(glm::translate(one, {-2, 0, 0}), {-1, 1, 1}), {0, 1, 0, 1}},
      {"stretched, turned sphere",
       Shape::Sphere,
       glm::scale(glm::rotate(glm::translate(one, {0, 3, 0}), 0.7f, glm::vec3(0, 0, 1)), {1, 2, 0.5f}),
       {0, 0, 1, 1}},
      {"flattened cylinder",
       Shape::Cylinder,
       glm::scale(glm::translate(one, {0, -3, 0}), {1, 0.2f, 1}),
       {0.5f, 0.5f, 0.5f, 1}},
  };
  std::vector<render::MeshInstance> parts;
  for (const Case& c : cases) {
    render::MeshInstance part;
    part.shape = c.shape;
    part.world = c.world;
    part.color = c.color;
    parts.push_back(part);
  }
  const MeshData baked = render::MeshBuilder::bake(parts);
  // Offsets of the current part within the baked arrays. The test relies on bake writing the parts
  // in the given order, each with its vertices and indices in the order build returns them.
  std::size_t first = 0;
  std::size_t firstIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData shape = render::MeshBuilder::build(c.shape);
    ASSERT_LE(first + shape.vertices.size(), baked.vertices.size());
    // The part is copied out as a mesh of its own so that signedVolume can judge it alone. The
    // volume of a closed mesh does not depend on where it stands, so a moved part need not be
    // brought back to the origin.
    MeshData part;
    for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
      const auto& v = baked.vertices[first + i];
      const glm::vec3 expected(c.world * glm::vec4(shape.vertices[i].position, 1.0f));
      EXPECT_LT(glm::length(v.position - expected), 1e-5f);
      // Adding 0.5 before the cut to a byte rounds to nearest: 0.5 * 255 + 0.5 = 128, and 1.0
      // gives 255.5, stored as 255.
      EXPECT_EQ(v.color, glm::u8vec4(c.color * 255.0f + 0.5f));
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      part.vertices.push_back(v);
    }
    for (std::size_t i = 0; i < shape.indices.size(); ++i) {
      // Baked indices count from the start of the whole mesh, so the part's first vertex is
      // subtracted: with first at 24, index 26 becomes 2.
      part.indices.push_back(static_cast<std::uint16_t>(baked.indices[firstIndex + i] - first));
    }
    // Every face still winds outwards and its corners carry its normal, under any matrix.
    EXPECT_GT(signedVolume(part), 0.0);
    for (std::size_t i = 0; i < part.indices.size(); i += 3) {
      const auto& a = part.vertices[part.indices[i]];
      const auto& b = part.vertices[part.indices[i + 1]];
      const auto& d = part.vertices[part.indices[i + 2]];
      const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
      EXPECT_GT(glm::dot(face, a.normal), 0.999f) << "triangle " << i / 3;
    }
    first += shape.vertices.size();
    firstIndex += shape.indices.size();
  }
  // With all parts walked, the offsets must equal the array sizes, so bake added nothing beyond
  // the parts.
  EXPECT_EQ(first, baked.vertices.size());
  EXPECT_EQ(firstIndex, baked.indices.size());
}

TEST(MeshBuilder, PartsTooManyForSixteenBitIndicesBakeToNothing) {
  render::MeshInstance sphere;
  sphere.shape = Shape::Sphere;
  const std::size_t each = render::MeshBuilder::sphere().vertices.size();
  // Integer division gives the largest number of whole spheres within the limit, so this list must
  // still bake in full.
  std::vector<render::MeshInstance> fits(render::MeshBuilder::kMaxVertices / each, sphere);
  EXPECT_EQ(render::MeshBuilder::bake(fits).vertices.size(), fits.size() * each);
  // One more sphere passes the limit. The result then has to be empty, not a mesh cut short or one
  // whose indices have wrapped round.
  fits.push_back(sphere);
  const MeshData tooMany = render::MeshBuilder::bake(fits);
  EXPECT_TRUE(tooMany.vertices.empty());
  EXPECT_TRUE(tooMany.indices.empty());
}

TEST(MeshBuilder, ConeTipIsOnTop) {
  const MeshData cone = render::MeshBuilder::cone();
  for (const auto& v : cone.vertices) {
    // Flat shading gives each side its own copy of the tip, so several vertices can pass this
    // test, and all must sit on the axis.
    if (v.position.y > 0.49f) {
      EXPECT_NEAR(v.position.x, 0.0f, 1e-6f);
      EXPECT_NEAR(v.position.z, 0.0f, 1e-6f);
    }
  }
}

}  // namespace

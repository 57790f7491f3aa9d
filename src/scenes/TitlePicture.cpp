/*
 * Composes the title's backdrop as a flat list of coloured primitives, each with a finished world
 * matrix. Ground and trees are laid out by hand, while the cannon, bullets, turrets and coins
 * reuse their ModelCatalog looks. The list is built on the first call to Parts and kept, so the
 * catalog must be usable by then and later calls return the same vector.
 */
#include "scenes/TitlePicture.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "scenes/Layout.h"
#include "scenes/Palette.h"

using namespace platform;

namespace {

using Part = ModelCatalog::Part;
using P = PrimitiveShape;

Matrix4 placed(const Vector3& at, const Vector3& eulerDegrees = {}, const Vector3& size = Vector3(1.0f)) {
  // Applied right to left: size first, then turn, then move, so the size follows the shape's own
  // axes and does not stretch the position.
  return glm::scale(glm::translate(Matrix4(1.0f), at) * glm::mat4_cast(Euler(eulerDegrees)), size);
}

void add(std::vector<Part>& parts, P shape, Color color, const Vector3& size, const Vector3& at,
         const Vector3& euler = {}) {
  parts.push_back({shape, color, placed(at, euler, size)});
}

// A game object's look, turned as the game turns it, with its shadow on the ground.
void model(std::vector<Part>& parts, const std::string& name, const Vector3& at, const Vector3& euler) {
  const ModelCatalog::Look& look = ModelCatalog::Find(name);
  const Matrix4 base = placed(at, euler);
  // The part's own placement inside the model comes first, then the model's place in the world.
  for (const Part& part : look.parts) parts.push_back({part.shape, part.color, base * part.local});
  // Two stacked discs fake a soft edge: the rim has alpha 0.16, while the inner 68% blends to
  // about 1 - 0.84 * 0.8 = 0.33. They ignore at.y, so a raised model still casts its shadow on the
  // ground.
  for (const auto& [scale, alpha] : {std::pair{1.0f, 0.16f}, std::pair{0.68f, 0.2f}}) {
    add(parts, P::Cylinder, Color{0.05f, 0.06f, 0.08f, alpha},
        {2.0f * look.shadowRadius.x * scale, 0.01f, 2.0f * look.shadowRadius.y * scale},
        {at.x, layout::kGroundY + 0.03f, at.z});
  }
}

std::vector<Part> buildTitleParts() {
  std::vector<Part> parts;
  const float half = layout::kTrackHalfWidth;
  // A length of 300 centred on z = 140 runs from -10, where the camera stands, to 290.
  add(parts, P::Plane, palette::kTrack, {layout::kTrackWidth, 1.0f, 300.0f}, {0.0f, 0.0f, 140.0f});
  for (float side : {-1.0f, 1.0f}) {
    // Half of the 300 width is 150, so the grass starts exactly at the track's edge. The lines
    // below are lifted by 0.01 to keep them from flickering against the road.
    add(parts, P::Plane, palette::kGrass, {300.0f, 1.0f, 300.0f}, {side * (half + 150.0f), 0.0f, 140.0f});
    add(parts, P::Plane, palette::kTrackLine, {0.2f, 1.0f, 300.0f}, {side * (half - 0.45f), 0.01f, 140.0f});
    add(parts, P::Box, palette::kKerb, {0.3f, 0.12f, 300.0f}, {side * (half + 0.15f), 0.06f, 140.0f});
    add(parts, P::Box, palette::kRail, {0.16f, 0.2f, 300.0f}, {side * (half + 0.15f), 0.5f, 140.0f});
  }
  for (float z = -6.0f; z < 150.0f; z += 8.0f) {
    add(parts, P::Plane, palette::kTrackLine, {0.25f, 1.0f, 3.0f}, {0.0f, 0.01f, z});
  }
  // Trees along both verges, further apart into the distance.
  int row = 0;
  // The step grows with distance: z goes 2, 9.3, then about 17.7.
  for (float z = 2.0f; z < 140.0f; z += 7.0f + z * 0.15f, ++row) {
    for (float side : {-1.0f, 1.0f}) {
      // A fixed scatter instead of random numbers, so the picture is the same every time. The
      // remainder is 0 to 4, giving 8.5 to 13.7 from the middle; row 0 puts its trees at -8.5 and
      // 12.4.
      const float x = side * (8.5f + static_cast<float>((row * 7 + (side > 0 ? 3 : 0)) % 5) * 1.3f);
      add(parts, P::Cylinder, palette::kTrunk, {0.5f, 1.6f, 0.5f}, {x, 0.8f, z});
      add(parts, P::Cone, palette::kLeaves, {2.4f, 2.4f, 2.4f}, {x, 2.4f, z});
      add(parts, P::Cone, palette::kLeavesLight, {1.8f, 2.0f, 1.8f}, {x, 3.6f, z});
    }
  }
  model(parts, "CanonPro", {0.0f, layout::kCannonY, 0.0f}, {0.0f, 90.0f, 0.0f});
  for (float z : {4.5f, 9.0f}) model(parts, "CanonBullet", {0.0f, layout::kCannonY + 0.45f, z}, {});
  model(parts, "Turret", {-2.8f, layout::kGroundY, 16.0f}, {});
  model(parts, "Turret", {3.0f, layout::kGroundY, 24.0f}, {});
  model(parts, "CoinParent", {2.0f, layout::kGroundY, 6.0f}, {});
  model(parts, "CoinParent", {-1.5f, layout::kGroundY, 11.0f}, {});
  return parts;
}

}  // namespace

const TitlePicture::View& TitlePicture::Camera() {
  // Above the road and looking down it, so the horizon sits under the title and the cannon over the
  // buttons.
  static const View view{
      {0.0f, 2.0f, -10.0f}, {12.0f, 0.0f, 0.0f}, 400.0f, palette::kSkyHigh, palette::kSkyHaze};
  return view;
}

const std::vector<ModelCatalog::Part>& TitlePicture::Parts() {
  static const std::vector<Part> parts = buildTitleParts();
  return parts;
}

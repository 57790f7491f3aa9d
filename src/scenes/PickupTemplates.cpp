/*
 * Builds the four prefabs through callbacks that fill a bare root object. Each callback first has
 * the shared helper tag the root and add its play volume, then adds coloured primitives for the
 * look. The same SpawnFrame goes to both steps, so volume and shapes stay in one frame of
 * reference.
 */
#include "scenes/PickupTemplates.h"

#include "platform/core/GameObject.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"

using namespace platform;

namespace {

// Pick-ups lie at 0 to 1.3 above the ground; the volume reaches the whole play band from there.
constexpr float kPickupY = 0.5f;
constexpr float kPickupReach = 1.4f;

void pickup(GameObject& root, const SpawnFrame& frame) {
  root.tag = object_names::kPickupTag;
  Shapes::PlayVolume(root, frame, kPickupY, kPickupReach, kPickupReach);
}

}  // namespace

PrefabRef PickupTemplates::Screw() {
  return MakePrefab(object_names::kScrew, [](GameObject& root) {
    const SpawnFrame frame;
    pickup(root, frame);
    // A hexagon-headed screw standing on its head, big enough to spot among the enemies.
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kScrew, {0.8f, 0.2f, 0.8f}, {0, 0.1f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kScrew, {0.3f, 0.6f, 0.3f}, {0, 0.5f, 0});
  });
}

PrefabRef PickupTemplates::Ammo() {
  return MakePrefab(object_names::kAmmo, [](GameObject& root) {
    // Unlike the other three, this pick-up is spawned turned about x, so its frame carries that
    // same turn; changing one without the other would leave the shapes and volume askew.
    const SpawnFrame frame({-90.0f, 0.0f, 0.0f});
    pickup(root, frame);
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kAmmo, {1.0f, 0.5f, 0.7f}, {0, 0.25f, 0});
    // Rounds 0.18 wide and 0.3 apart leave gaps of 0.12. They start at 0.7 − 0.25 = 0.45, just
    // inside the box, whose top is at 0.5.
    for (float x : {-0.3f, 0.0f, 0.3f}) {
      Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kPlayerShot, {0.18f, 0.5f, 0.18f},
                  {x, 0.7f, 0});
    }
  });
}

PrefabRef PickupTemplates::Health() {
  return MakePrefab(object_names::kHealth, [](GameObject& root) {
    const SpawnFrame frame;
    pickup(root, frame);
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kHealth, {0.9f, 0.9f, 0.9f}, {0, 0.45f, 0});
    // Both bars span 0.85 to 1.05 in height, so the cross is sunk 0.05 into the box's top at 0.9
    // and stands 0.15 proud.
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kHealthCross, {0.7f, 0.2f, 0.2f}, {0, 0.95f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kHealthCross, {0.2f, 0.2f, 0.7f}, {0, 0.95f, 0});
  });
}

PrefabRef PickupTemplates::DoubleBullet() {
  return MakePrefab(object_names::kDoubleShot, [](GameObject& root) {
    const SpawnFrame frame;
    pickup(root, frame);
    Shapes::Add(root, frame, PrimitiveShape::Sphere, palette::kDouble, {0.9f, 0.9f, 0.9f}, {0, 0.6f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kPlayerShot, {0.2f, 0.7f, 0.2f},
                {-0.2f, 1.2f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kPlayerShot, {0.2f, 0.7f, 0.2f},
                {0.2f, 1.2f, 0});
  });
}

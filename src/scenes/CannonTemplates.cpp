/*
 * Builds the player's shot as a prefab recipe and the cannon as a live object in the scene. The
 * shot's recipe is run on a fresh root, while BuildCannon creates its object at once, gives it a
 * solid body, dresses it in primitive shapes and wires CanonMovement last, when the body and
 * muzzle it refers to exist. BuildCannon has to come before GameHud::Build, which takes the
 * finished CanonMovement and fills in its screen references.
 */
#include "scenes/CannonTemplates.h"

#include "cannon/CanonMovement.h"
#include "platform/physics/Rigidbody.h"
#include "run/Score1.h"
#include "scenes/Layout.h"
#include "scenes/ModelTurns.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"
#include "screen/CameraDestroy.h"

using namespace platform;

namespace {

using namespace model_turns;

}  // namespace

// The recipe captures `boom` by value, so it does not depend on the caller's reference staying
// alive.
PrefabRef CannonTemplates::Bullet(const PrefabRef& boom) {
  return MakePrefab("CanonBullet", [boom](GameObject& root) {
    const SpawnFrame frame;
    root.tag = "BulletGood";
    auto& rb = root.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.mass = 0.1f;
    Shapes::PlayVolume(root, frame, layout::kCannonY + 0.38f, 0.45f, 0.9f);
    Shapes::Add(root, frame, PrimitiveShape::Sphere, palette::kPlayerShot, {0.32f, 0.32f, 0.7f});
    root.AddComponent<CameraDestroy>().boomEffect = boom;
  });
}

GameObject& CannonTemplates::BuildCannon(Engine& engine, const Wiring& wiring) {
  GameObject& cannon = engine.CreateObject(object_names::kCannon);
  cannon.transform().setPosition({layout::kTrackCenterX, layout::kCannonY, 0.0f});
  cannon.transform().setEulerAngles(kCannonTurn);
  const SpawnFrame frame(kCannonTurn);

  auto& rb = cannon.AddComponent<Rigidbody>();
  rb.useGravity = false;
  // Solid, so the walls keep it on the track and the back wall carries it along; it meets every trigger.
  const float bottom = layout::kPlayBottom - layout::kCannonY;
  // Both heights are measured from the cannon's own origin, so the box below, centred on their
  // midpoint, spans kPlayBottom to kPlayTop wherever kCannonY lies between them.
  const float top = layout::kPlayTop - layout::kCannonY;
  Shapes::Solid(cannon, frame,
                {2.0f * layout::kCannonHalfWidth, top - bottom, 2.0f * layout::kCannonHalfLength},
                {0.0f, (top + bottom) * 0.5f, 0.0f});

  Shapes::Add(cannon, frame, PrimitiveShape::Box, palette::kCannon, {1.3f, 0.5f, 1.7f});
  Shapes::Add(cannon, frame, PrimitiveShape::Box, palette::kCannonDark, {1.0f, 0.35f, 1.0f},
              {0, 0.4f, -0.1f});
  Shapes::Add(cannon, frame, PrimitiveShape::Cylinder, palette::kCannonDark, {0.3f, 1.1f, 0.3f},
              {0, 0.45f, 0.75f}, kAlongZ);
  for (float x : {-0.72f, 0.72f}) {
    for (float z : {-0.55f, 0.55f}) {
      Shapes::Add(cannon, frame, PrimitiveShape::Cylinder, palette::kEnemyDark, {0.5f, 0.2f, 0.5f},
                  {x, -0.25f, z}, kAlongX);
    }
  }

  // The barrel is 1.1 long around z 0.75, so it ends at 1.3; the flash sits at 1.35, just clear of
  // it and at the same height of 0.45.
  GameObject& muzzle = engine.BuildPrefab(wiring.muzzle, &cannon.transform());
  muzzle.transform().setLocalPosition(frame.Offset({0.0f, 0.45f, 1.35f}));
  muzzle.SetActive(false);

  auto& canon = cannon.AddComponent<CanonMovement>();
  // Sideways 2 x 9 units/s on the keys and 0.9 x 9 on the joystick; shots at 100 x 9 x frame step
  // (15 units/s at 60 frames per second).
  canon.moveSpeed = 9.0f;
  canon.moveSpeedTouch = 9.0f;
  canon.rb = rb;
  canon.bala = wiring.bullet;
  canon.score = wiring.director;
  canon.muzzleFlash = muzzle;
  canon.screwSplash = wiring.screwSplash;
  canon.MainCamera = wiring.mainCamera;
  canon.MainCameraOrt = wiring.topCamera;
  return cannon;
}

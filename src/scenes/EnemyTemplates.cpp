/*
 * Holds the recipes for the track's enemies and their shot. Each one sets the tag and a body
 * without gravity, adds a play volume or trigger, builds the look from primitive shapes and ends
 * with the component that moves it. Turret, drill and planes also go through giveDrops, which
 * hands over the pick-ups and a zone for the screws. Everything is placed through one SpawnFrame
 * per recipe, made with the model's turn where it has one. Negative z is the side facing the
 * cannon.
 */
#include "scenes/EnemyTemplates.h"

#include "enemies/EnemyMovement.h"
#include "enemies/EnemyPlaneMovement.h"
#include "enemies/TroncoMovement.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Layout.h"
#include "scenes/ModelTurns.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"
#include "screen/CameraDestroy.h"

using namespace platform;

namespace {

using namespace model_turns;

// Gravity is off for every enemy, since they keep their height by themselves. The turret, drill
// and shot use a dynamic body; the planes and the log pass true for a kinematic one, which forces
// do not push.
Rigidbody& body(GameObject& o, bool kinematic) {
  auto& rb = o.AddComponent<Rigidbody>();
  rb.isKinematic = kinematic;
  rb.useGravity = false;
  return rb;
}

// The area a dying enemy scatters its screws over, on the ground under it.
GameObject& screwZone(GameObject& root, const SpawnFrame& frame, float enemyY) {
  // The offset goes down from the enemy's own height to the ground, so `enemyY` must be the height
  // the enemy is spawned at. For the turret, which passes kGroundY, it comes to zero.
  GameObject& zone = root.CreateChild("ScrewZone");
  zone.transform().setLocalPosition(frame.Offset({0.0f, layout::kGroundY - enemyY, 0.0f}));
  Shapes::Area(zone, frame, {2.6f, 0.2f, 2.6f});
  return zone;
}

// What every enemy leaves when it dies: screws over its zone on the ground and the chance pick-ups.
template <class Enemy>
void giveDrops(Enemy& enemy, const EnemyTemplates::Drops& drops, GameObject& root, const SpawnFrame& frame,
               float enemyY) {
  // A template, because the same five fields are filled on both EnemyMovement and
  // EnemyPlaneMovement; another enemy type needs fields of these names to use it.
  enemy.screw = drops.screw;
  enemy.ScrewZone = screwZone(root, frame, enemyY);
  enemy.ammoPickup = drops.ammo;
  enemy.healthPickup = drops.health;
  enemy.doubleBullet = drops.doubleBullet;
}

// Rests in "Quieto" until "Visible" is set, then loops "Rodando"; there is no transition back. The
// wobble swells y and z to 1.05 at 0.25 s and returns to 1 at 0.5 s, so the last key equals the
// first and the loop has no jump. The length along x stays at 1.
std::shared_ptr<const AnimatorController> logController() {
  // Seen logs wobble as they roll; the wobble only scales, so it never fights the roll's own step.
  AnimatorControllerBuilder b("Tronco");
  b.Bool("Visible");
  b.State("Quieto").Loop();
  b.State("Rodando", 0.5f)
      .Loop()
      .Scale({{0.0f, {1.0f, 1.0f, 1.0f}}, {0.25f, {1.0f, 1.05f, 1.05f}}, {0.5f, {1.0f, 1.0f, 1.0f}}});
  b.Transition("Quieto", "Rodando").If("Visible");
  return b.Build();
}

}  // namespace

PrefabRef EnemyTemplates::EnemyBullet() {
  return MakePrefab("CanonBulletE", [](GameObject& root) {
    const SpawnFrame frame;
    root.tag = object_names::kEnemyShotTag;
    body(root, false);
    // Turrets fire 0.38 above the ground, the boss 2.5; the volume reaches from the ground to above the
    // planes from either.
    Shapes::Trigger(root, frame, {0.5f, 8.6f, 0.8f}, {0.0f, 1.3f, 0.0f});
    Shapes::Add(root, frame, PrimitiveShape::Sphere, palette::kEnemyShot, {0.45f, 0.45f, 0.45f});
    root.AddComponent<CameraDestroy>();
  });
}

PrefabRef EnemyTemplates::Turret(const PrefabRef& bullet, const Drops& drops) {
  return MakePrefab(object_names::kTurret, [bullet, drops](GameObject& root) {
    const SpawnFrame frame;
    root.tag = object_names::kEnemyTag;
    Rigidbody& rb = body(root, false);
    Shapes::PlayVolume(root, frame, layout::kGroundY, 1.6f, 1.6f);
    // The parts stack from the ground: the base fills 0 to 0.4 and the drum on it 0.4 to 0.9, with
    // the dome sunk into the drum's top. Changing one height means moving the parts above it.
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kEnemyDark, {1.6f, 0.4f, 1.6f}, {0, 0.2f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kEnemy, {1.2f, 0.5f, 1.2f}, {0, 0.65f, 0});
    Shapes::Add(root, frame, PrimitiveShape::Sphere, palette::kEnemy, {0.9f, 0.9f, 0.9f}, {0, 0.95f, 0});
    // The gun is 1.0 long around z -0.75, so it points at the cannon and reaches 1.25 out from the
    // turret's middle.
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kEnemyDark, {0.25f, 1.0f, 0.25f},
                {0, 1.0f, -0.75f}, kAlongZ);
    auto& enemy = root.AddComponent<EnemyMovement>();
    enemy.rb = rb;
    enemy.moveSpeed = 10.0f;
    enemy.health = 100.0f;
    enemy.bala = bullet;
    giveDrops(enemy, drops, root, frame, layout::kGroundY);
    enemy.healthBar = Shapes::HealthBar(root, frame, {0.0f, 2.0f, 0.0f}, 1.6f);
  });
}

PrefabRef EnemyTemplates::Drill(const Drops& drops) {
  return MakePrefab(object_names::kDrill, [drops](GameObject& root) {
    const SpawnFrame frame(kDrillTurn);
    root.tag = object_names::kEnemyTag;
    Rigidbody& rb = body(root, false);
    Shapes::PlayVolume(root, frame, layout::kDrillY, 1.3f, 2.6f);
    Shapes::Add(root, frame, PrimitiveShape::Cylinder, palette::kDrill, {0.9f, 1.4f, 0.9f}, {}, kAlongZ);
    // The body ends at z -0.7, half its 1.4 length; the cone, 1.1 long around -1.25, starts right
    // there, so a change to either length has to move the cone.
    Shapes::Add(root, frame, PrimitiveShape::Cone, palette::kEnemy, {0.9f, 1.1f, 0.9f}, {0, 0, -1.25f},
                kTipDownTrack);
    Shapes::Add(root, frame, PrimitiveShape::Box, palette::kEnemyDark, {1.3f, 0.15f, 0.5f}, {0, 0, 0.5f});
    // The flame is a child object of its own, not part of the body's shapes, so that EnemyMovement
    // can hold it separately as `boostParticlePack`. It sits behind the drill, on the positive z
    // side.
    GameObject& boost = root.CreateChild("BoostParticlePack");
    boost.transform().setLocalPosition(frame.Offset({0.0f, 0.0f, 1.0f}));
    Shapes::Add(boost, frame, PrimitiveShape::Cone, palette::kEnemyShot, {0.6f, 0.9f, 0.6f}, {0, 0, 0.4f},
                {90.0f, 0.0f, 0.0f});
    auto& enemy = root.AddComponent<EnemyMovement>();
    enemy.rb = rb;
    enemy.moveSpeed = 10.0f;
    enemy.health = 100.0f;
    enemy.boostParticlePack = boost;
    giveDrops(enemy, drops, root, frame, layout::kDrillY);
    enemy.healthBar = Shapes::HealthBar(root, frame, {0.0f, 1.0f, 0.0f}, 1.4f);
  });
}

PrefabRef EnemyTemplates::Plane(const Drops& drops) {
  return MakePrefab(object_names::kPlanes, [drops](GameObject& root) {
    const SpawnFrame frame(kPlaneTurn);
    root.tag = object_names::kEnemyTag;
    Rigidbody& rb = body(root, true);
    Shapes::PlayVolume(root, frame, layout::kPlaneY, 3.2f, 2.6f);
    // Three planes in a V, the leader nearest the cannon.
    for (const Vector3& at :
         {Vector3(0.0f, 0.0f, -0.6f), Vector3(-1.1f, 0.0f, 0.5f), Vector3(1.1f, 0.0f, 0.5f)}) {
      // Each plane is drawn relative to `at`: wings 0.1 behind its middle, nose 0.7 ahead. The
      // fuselage ends 0.6 ahead and the nose is 0.3 long, from 0.55 to 0.85, so the two overlap
      // slightly and leave no gap. One body and one health bar serve the whole formation.
      Shapes::Add(root, frame, PrimitiveShape::Box, palette::kPlane, {0.35f, 0.3f, 1.2f}, at);
      Shapes::Add(root, frame, PrimitiveShape::Box, palette::kPlane, {1.2f, 0.08f, 0.35f},
                  at + Vector3(0, 0, 0.1f));
      Shapes::Add(root, frame, PrimitiveShape::Cone, palette::kEnemyDark, {0.3f, 0.3f, 0.3f},
                  at + Vector3(0, 0, -0.7f), kTipDownTrack);
    }
    auto& plane = root.AddComponent<EnemyPlaneMovement>();
    plane.rb = rb;
    plane.health = 100;
    giveDrops(plane, drops, root, frame, layout::kPlaneY);
    plane.healthBar = Shapes::HealthBar(root, frame, {0.0f, 0.8f, 0.0f}, 1.6f);
    // Planes that fly past the cannon go once no camera sees them.
    root.AddComponent<CameraDestroy>();
  });
}

PrefabRef EnemyTemplates::Log() {
  // Built once outside the recipe and captured as a shared pointer, so all logs made from this
  // prefab use the same controller.
  auto controller = logController();
  return MakePrefab("Log", [controller](GameObject& root) {
    const SpawnFrame frame(kLogTurn);
    // The log itself rolls away from here; this marker stays so the destructor behind clears the copy.
    Shapes::Trigger(root, frame, {1.0f, 1.0f, 1.0f});
    // The enemy tag, body, animator and movement all go on this child, not on the root, so the log
    // can leave its marker behind.
    GameObject& log = root.CreateChild(object_names::kLog);
    log.tag = object_names::kEnemyTag;
    body(log, true);
    Shapes::PlayVolume(log, frame, 0.5f, 4.4f, 1.3f);
    Shapes::Add(log, frame, PrimitiveShape::Cylinder, palette::kLog, {1.0f, 4.2f, 1.0f}, {}, kAlongX);
    // The end discs are 0.06 thick at 2.12, so they cover 2.09 to 2.15 while the log ends at 2.1:
    // they stick out by 0.05 and their colour shows instead of the log's.
    for (float x : {-2.12f, 2.12f}) {
      Shapes::Add(log, frame, PrimitiveShape::Cylinder, palette::kLogEnd, {0.9f, 0.06f, 0.9f}, {x, 0, 0},
                  kAlongX);
    }
    log.AddComponent<Animator>().controller = controller;
    log.AddComponent<TroncoMovement>();
    log.AddComponent<CameraDestroy>();
  });
}

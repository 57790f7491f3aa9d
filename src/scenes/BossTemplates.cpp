#include "scenes/BossTemplates.h"

#include "boss/BossBehaviour.h"
#include "boss/Rocket.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/BossAnimatorController.h"
#include "scenes/Layout.h"
#include "scenes/ModelTurns.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

using namespace model_turns;

// The boss launches rockets turned by these, which points their forward axis down the track.
const Vector3 kRocketLaunchTurn{180.0f, 0.0f, -90.0f};

// The muzzles the boss fires from, as offsets across the track.
constexpr float kMuzzles[] = {-2.3f, 1.2f, -1.2f, 2.4f};

}  // namespace

PrefabRef BossTemplates::Rocket() {
  return MakePrefab(object_names::kRocket, [](GameObject& root) {
    root.tag = object_names::kEnemyTag;
    auto& rb = root.AddComponent<Rigidbody>();
    rb.useGravity = false;
    // Sized as it leaves the boss; it turns only about the vertical, so it keeps spanning the play band.
    const SpawnFrame launch(kRocketLaunchTurn);
    Shapes::PlayVolume(root, launch, layout::kSpawnAnchor.y, 0.9f, 1.6f);
    // The look turns with the rocket: its nose along its own forward axis.
    const SpawnFrame own;
    Shapes::Add(root, own, PrimitiveShape::Cylinder, palette::kBoss, {0.45f, 1.2f, 0.45f}, {}, kAlongZ);
    Shapes::Add(root, own, PrimitiveShape::Cone, palette::kEnemy, {0.45f, 0.5f, 0.45f}, {0, 0, 0.85f},
                kAlongZ);
    Shapes::Add(root, own, PrimitiveShape::Box, palette::kEnemyDark, {1.0f, 0.08f, 0.3f}, {0, 0, -0.5f});
    Shapes::Add(root, own, PrimitiveShape::Box, palette::kEnemyDark, {0.08f, 1.0f, 0.3f}, {0, 0, -0.5f});
    // Steers at 4 x speed x step (3.6 units/s at 50 steps/s) and turns at up to speed / 15 radians/s.
    root.AddComponent<::Rocket>().speed = 45.0f;
  });
}

PrefabRef BossTemplates::Boss(const PrefabRef& bullet, const PrefabRef& rocket, const PrefabRef& boom,
                              const PrefabRef& appear) {
  auto controller = BuildBossAnimatorController(appear);
  return MakePrefab("BossParent", [bullet, rocket, boom, controller](GameObject& root) {
    GameObject& boss = root.CreateChild(object_names::kBoss);
    boss.tag = object_names::kEnemyTag;
    const SpawnFrame frame(kBossTurn);
    Shapes::PlayVolume(boss, frame, layout::kSpawnAnchor.y, 6.6f, 3.0f);
    Shapes::Add(boss, frame, PrimitiveShape::Box, palette::kBoss, {6.0f, 1.4f, 2.4f});
    Shapes::Add(boss, frame, PrimitiveShape::Box, palette::kEnemyDark, {7.0f, 0.3f, 1.2f}, {0, 0, 0.6f});
    Shapes::Add(boss, frame, PrimitiveShape::Sphere, palette::kEnemy, {1.6f, 1.2f, 1.6f}, {0, 0.9f, 0.3f});
    for (float x : kMuzzles) {
      Shapes::Add(boss, frame, PrimitiveShape::Cylinder, palette::kEnemyDark, {0.4f, 1.2f, 0.4f},
                  {x, -0.3f, -1.5f}, kAlongZ);
    }
    auto& animator = boss.AddComponent<Animator>();
    animator.controller = controller;
    auto& fight = boss.AddComponent<BossBehaviour>();
    fight.bala = bullet;
    fight.rocket = rocket;
    fight.animator = animator;
    // Volleys fly at moveSpeed x 80 x frame step: 10.7 units/s at 60 frames per second.
    fight.moveSpeed = 8;
    fight.boomEffect = boom;
    fight.health = 100.0f;
    // Its health across the top of the screen while it lives.
    GameObject& canvas = UiBuilders::Canvas(boss.engine(), "BossCanvas", 1, &boss.transform());
    UiBuilders::Label(canvas, "BossNombre", UiRect::At({0.5f, 1.0f}, {0.0f, -300.0f}, {600.0f, 60.0f}),
                      Texts::Get("hud.boss"), 44)
        .outlineColor = palette::kTextOutline;
    // Narrow enough to stay clear of the CAM button at the right edge.
    fight.healthBar = UiBuilders::Bar(
        canvas, "BossHealth", UiRect::At({0.5f, 1.0f}, {0.0f, -365.0f}, {640.0f, 44.0f}), palette::kBarBoss);
  });
}

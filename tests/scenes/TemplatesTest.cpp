/*
 * Instantiates the game's templates one by one and checks the copies: names, tags, trigger
 * volumes, references to shots and drops, and the size of the ground tiles. Each test loads the
 * title scene to get a running engine, builds the set with GameTemplates::Make(), and places
 * copies with the turn and height that their spawners use. That placement matters, because bounds
 * and directions are compared in world space, after the rotation.
 */
#include <string>

#include "SceneFixture.h"
#include "boss/BossBehaviour.h"
#include "boss/Rocket.h"
#include "enemies/EnemyMovement.h"
#include "enemies/EnemyPlaneMovement.h"
#include "enemies/TroncoMovement.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "run/RandomGeneration.h"
#include "scenes/GameTemplates.h"
#include "scenes/Layout.h"
#include "screen/CameraDestroy.h"
#include "screen/ParticleManager.h"

namespace scenes_test {

namespace {

// One row of the table below: which template to copy, how to place it, and what the copy must be
// called and tagged. The same template may appear in several rows with a different turn or height.
struct Expected {
  const char* what;
  // A pointer to member, so the table can pick a template before any GameTemplates object exists;
  // the test applies it to its own set.
  PrefabRef GameTemplates::*field;
  // The prefab's own name; copies carry it with "(Clone)" appended.
  const char* name;
  const char* tag;
  // In degrees, as passed to Euler().
  Vector3 spawnEuler;
  float spawnY;
};

// Each gameplay template as its spawner places it: name, tag, turn and height. (An angled cannon shot
// is tilted 15 degrees, which leans its volume a little along the track.)
const Expected kGameplay[] = {
    {"cannon shot", &GameTemplates::canonBullet, "CanonBullet", "BulletGood", {0, 0, 0}, 0.88f},
    {"angled cannon shot", &GameTemplates::canonBullet, "CanonBullet", "BulletGood", {15, 0, 0}, 0.88f},
    {"turret shot", &GameTemplates::enemyBullet, "CanonBulletE", "Bullet", {0, 0, 0}, 0.38f},
    {"boss shot", &GameTemplates::enemyBullet, "CanonBulletE", "Bullet", {0, 0, 0}, 2.5f},
    {"turret", &GameTemplates::turret, "Turret", "Enemy", {0, 0, 0}, 0.0f},
    {"drill", &GameTemplates::drill, "Drill", "Enemy", {0, -90, 90}, 1.0f},
    {"plane", &GameTemplates::plane, "PlaneTogether", "Enemy", {0, -90, 0}, 4.3f},
    {"rocket", &GameTemplates::rocket, "Rocket", "Enemy", {180, 0, -90}, 2.5f},
    {"screw", &GameTemplates::screw, "CoinParent", "Coin", {0, 0, 0}, 0.0f},
    {"ammunition", &GameTemplates::ammo, "Bullets", "Coin", {-90, 0, 0}, 0.5f},
    {"health", &GameTemplates::health, "Health", "Coin", {0, 0, 0}, 1.3f},
    {"double bullet", &GameTemplates::doubleBullet, "DoubleBullet", "Coin", {0, 0, 0}, 0.5f},
};

}  // namespace

TEST_F(SceneFixture, GameplayTemplatesCarryTheirNamesTagsAndVolumesSpanningThePlayBand) {
  load("PantallaIni");
  const GameTemplates t = GameTemplates::Make();
  for (const Expected& e : kGameplay) {
    // Member access binds tighter than .*, so this reads as t.*(e.field).
    const PrefabRef& prefab = t.*e.field;
    ASSERT_TRUE(prefab) << e.what;
    EXPECT_EQ(prefab->name(), e.name) << e.what;
    // Placed away from the origin on x and z, so a volume that failed to follow its object could
    // not pass the centre checks below.
    GameObject& copy = engine().Instantiate(prefab, {1.0f, e.spawnY, 20.0f}, Euler(e.spawnEuler));
    EXPECT_EQ(copy.name, std::string(e.name) + "(Clone)");
    EXPECT_EQ(copy.tag, e.tag) << e.what;
    EXPECT_FALSE(copy.GetComponents<Renderer>().empty()) << e.what << " is drawn, so cameras see it";
    const auto volumes = copy.GetComponents<BoxCollider>();
    ASSERT_EQ(volumes.size(), 1u) << e.what;
    EXPECT_TRUE(volumes.front()->isTrigger) << e.what << ": walls push only the cannon";
    // World bounds, after the turn. A volume authored upright in local space would lie on its side
    // for the drill or the rocket, so theirs have to allow for the rotation to span the height.
    const Bounds b = volumes.front()->bounds();
    // From the ground to above the planes, so it meets whatever is over the same spot.
    EXPECT_LE(b.min().y, layout::kGroundY) << e.what;
    EXPECT_GE(b.max().y, layout::kPlaneY + 0.5f) << e.what;
    EXPECT_NEAR(b.center.x, 1.0f, 1e-3f) << e.what << " stands over its own spot";
    // Looser than the x check because of the tilted shot: a centre 2 units above the pivot, leaned
    // by 15 degrees, shifts 2 × sin 15° ≈ 0.52 along z.
    EXPECT_NEAR(b.center.z, 20.0f, 0.6f) << e.what;
    // Removes the copy, so the rows do not pile up in the scene.
    engine().Destroy(copy);
  }
  EXPECT_TRUE(engine().Instantiate(t.canonBullet, {}, kIdentity).GetComponent<CameraDestroy>()->boomEffect);
  EXPECT_FALSE(engine().Instantiate(t.canonBullet, {}, kIdentity).GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(engine().Instantiate(t.enemyBullet, {}, kIdentity).GetComponent<CameraDestroy>());
}

TEST_F(SceneFixture, EffectTemplatesAreBurstsThatCleanThemselvesUp) {
  load("PantallaIni");
  const GameTemplates t = GameTemplates::Make();
  EXPECT_EQ(t.muzzle->name(), "Vfx_Muzzle");
  EXPECT_EQ(t.screwSplash->name(), "ScrewSplash");
  // The trailing blank is significant: trimming it would break the match by name.
  EXPECT_EQ(t.boom->name(), "Vfx_Boom ") << "the blank is part of the name its copies are cleaned up by";
  for (const PrefabRef& p : {t.muzzle, t.screwSplash, t.boom}) {
    GameObject& copy = engine().Instantiate(p, {}, kIdentity);
    EXPECT_TRUE(copy.GetComponent<ParticleManager>()) << p->name();
    EXPECT_NE(component<Renderer>(copy).effect(), EffectKind::None) << p->name();
  }
  EXPECT_TRUE(engine().Instantiate(t.bossAppear, {}, kIdentity).GetComponent<CameraDestroy>());
}

TEST_F(SceneFixture, EnemyTemplatesAreWiredToTheirShotsDropsAndBars) {
  load("PantallaIni");
  const GameTemplates t = GameTemplates::Make();
  for (const PrefabRef& p : {t.turret, t.drill}) {
    // The template itself is not inspected: references are read from a live copy, so they must
    // survive instantiation.
    EnemyMovement& e = component<EnemyMovement>(engine().Instantiate(p, {}, kIdentity));
    EXPECT_TRUE(e.rb && e.screw && e.ScrewZone && e.ammoPickup && e.healthPickup && e.doubleBullet &&
                e.healthBar)
        << p->name();
    EXPECT_FALSE(e.rb->isKinematic) << "strafing and charging set its velocity";
    EXPECT_FALSE(e.ScrewZone->GetComponent<BoxCollider>()->enabled) << "a zone only gives its size";
  }
  EXPECT_TRUE(component<EnemyMovement>(engine().Instantiate(t.turret, {}, kIdentity)).bala);
  EXPECT_EQ(component<EnemyMovement>(engine().Instantiate(t.drill, {}, kIdentity)).boostParticlePack->name,
            "BoostParticlePack");

  GameObject& plane = engine().Instantiate(t.plane, {0, 4.3f, 0}, Euler(0, -90, 0));
  EnemyPlaneMovement& p = component<EnemyPlaneMovement>(plane);
  EXPECT_TRUE(p.rb && p.screw && p.ScrewZone && p.ammoPickup && p.healthPickup && p.doubleBullet &&
              p.healthBar);
  // The plane is placed at 4.3, so its zone has to hang 4.3 below it to reach world height 0. The
  // turn is about the vertical axis and leaves that offset unchanged.
  EXPECT_NEAR(p.ScrewZone->transform().position().y, 0.0f, 1e-4f) << "its screws fall to the ground";
  EXPECT_TRUE(plane.GetComponent<CameraDestroy>()) << "planes that fly past go once off screen";

  GameObject& log = engine().Instantiate(t.log, {0, 0.5f, 0}, Euler(0, -90, 0));
  // The outer object is a holder with its own collider; the tag, the body and the movement belong
  // to this child.
  GameObject& tronco = child(log, "Tronco");
  EXPECT_EQ(tronco.tag, "Enemy");
  EXPECT_TRUE(tronco.GetComponent<TroncoMovement>());
  EXPECT_TRUE(tronco.GetComponent<Rigidbody>());
  EXPECT_GE(component<Animator>(tronco).controller->findParameter("Visible"), 0);
  EXPECT_TRUE(log.GetComponent<BoxCollider>()) << "the destructor clears what stays behind";
  // World bounds after the -90 degree turn, so x measures the log's extent across the track rather
  // than along its own axis.
  const Bounds across = tronco.GetComponent<BoxCollider>()->bounds();
  EXPECT_GT(across.size().x, 4.0f) << "the log lies across the track";

  GameObject& bossParent = engine().Instantiate(t.boss, {0, 2.5f, 0}, Euler(0, 270, 90));
  GameObject& boss = child(bossParent, "Boss");
  EXPECT_EQ(boss.tag, "Enemy");
  BossBehaviour& b = component<BossBehaviour>(boss);
  EXPECT_TRUE(b.bala && b.rocket && b.animator && b.healthBar && b.boomEffect);
  EXPECT_GT(b.moveSpeed, 0);
  EXPECT_GE(b.animator->controller->findParameter("StateNum"), 0);
  // The turn of (0, 270, 90) must bring the boss's up axis to (0, 0, -1), towards the cannon's
  // side. Changing either the template's orientation or the spawn turn alone would break this.
  EXPECT_NEAR(glm::length(boss.transform().up() - Vector3(0, 0, -1)), 0.0f, 1e-5f)
      << "it fires down the track";
  EXPECT_GT(component<::Rocket>(engine().Instantiate(t.rocket, {}, Euler(180, 0, -90))).speed, 0.0f);
}

TEST_F(SceneFixture, GroundTilesHaveTheirSlabAtTheFarEndAndSpawnZonesOnThem) {
  load("PantallaIni");
  const GameTemplates t = GameTemplates::Make();
  // Pairs a tile with the name of its spawn zone, since the log tile names its zone differently.
  struct Tile {
    PrefabRef prefab;
    const char* zone;
  };
  for (const Tile& tile :
       {Tile{t.ground, "SpawnZone"}, Tile{t.groundLog, "SpawnZoneLog"}, Tile{t.groundV2, "SpawnZone"}}) {
    // At z = 100 the tile should end at 100 plus half its length, so the slab's far face is
    // compared with that value below. Slabs set short of it would leave gaps between chained
    // tiles.
    GameObject& copy = engine().Instantiate(tile.prefab, {0, 0, 100.0f}, Euler(0, 90, 0));
    EXPECT_EQ(copy.tag, "Ground") << tile.prefab->name();
    const Bounds slab = component<BoxCollider>(copy).bounds();
    EXPECT_TRUE(component<BoxCollider>(copy).isTrigger);
    EXPECT_NEAR(slab.max().z, 100.0f + layout::kTileLength * 0.5f, 1e-3f) << "the slab closes the tile";
    EXPECT_GE(slab.size().x, layout::kTrackWidth);
    GameObject& zone = child(child(copy, "Contenido"), tile.zone);
    RandomGeneration& spawner = component<RandomGeneration>(zone);
    EXPECT_TRUE(spawner.Enemy && spawner.Drill && spawner.Plane && spawner.Log);
    EXPECT_TRUE(spawner.ammoPickup && spawner.healthPickup && spawner.doubleBullet);
    const Bounds area = component<BoxCollider>(zone).bounds();
    // Both edges are checked, because a zone of the right width but off centre would still drop
    // enemies beside the track.
    EXPECT_LE(area.max().x, layout::kTrackHalfWidth) << "enemies land on the track";
    EXPECT_GE(area.min().x, -layout::kTrackHalfWidth);
    EXPECT_LT(area.size().z, layout::kTileLength);
    // Wrapped in std::string to compare the text; == on two char pointers would compare addresses.
    if (std::string(tile.zone) == "SpawnZoneLog") {
      EXPECT_GT(spawner.numLogs, 0);
    }
  }
}

}  // namespace scenes_test

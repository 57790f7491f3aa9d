/*
 * Makes the templates from the bottom up: effects and pick-ups, then shots, enemies and the boss,
 * and last the ground tiles. References are passed as arguments, so a template has to be assigned
 * before the line that uses it.
 */
#include "scenes/GameTemplates.h"

#include "scenes/BossTemplates.h"
#include "scenes/CannonTemplates.h"
#include "scenes/EffectTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/PickupTemplates.h"
#include "scenes/TrackTemplates.h"

GameTemplates GameTemplates::Make() {
  GameTemplates t;
  t.muzzle = EffectTemplates::Muzzle();
  t.screwSplash = EffectTemplates::ScrewSplash();
  t.boom = EffectTemplates::Boom();
  t.bossAppear = EffectTemplates::BossAppear();
  t.screw = PickupTemplates::Screw();
  t.ammo = PickupTemplates::Ammo();
  t.health = PickupTemplates::Health();
  t.doubleBullet = PickupTemplates::DoubleBullet();
  t.canonBullet = CannonTemplates::Bullet(t.boom);
  t.enemyBullet = EnemyTemplates::EnemyBullet();
  // Filled by position, in the order Drops declares its fields. All four share one type, so a
  // swapped pair would still compile and drop the wrong thing.
  const EnemyTemplates::Drops drops{t.screw, t.ammo, t.health, t.doubleBullet};
  t.turret = EnemyTemplates::Turret(t.enemyBullet, drops);
  t.drill = EnemyTemplates::Drill(drops);
  t.plane = EnemyTemplates::Plane(drops);
  t.log = EnemyTemplates::Log();
  t.rocket = BossTemplates::Rocket();
  // The boss fires the same shot template as the turrets.
  t.boss = BossTemplates::Boss(t.enemyBullet, t.rocket, t.boom, t.bossAppear);
  const TrackTemplates::Spawns spawns{t.turret, t.drill, t.plane, t.log, t.ammo, t.health, t.doubleBullet};
  t.ground = TrackTemplates::Ground(spawns);
  t.groundLog = TrackTemplates::GroundLog(spawns);
  t.groundV2 = TrackTemplates::GroundV2(spawns);
  return t;
}

/*
 * Drives turrets and drills frame by frame through waking, moving, shooting, being hit, dying and
 * dropping, and checks the state and objects that result. The fixture builds the templates, and
 * each test copies them into a scene whose director supplies the level. Most contacts are handed
 * straight to the enemy's trigger handler, which changes health or level state at once, while
 * movement, shots and death follow in the next frame step. A fresh copy needs one step to start,
 * and anything it reads at its start, such as the damage upgrade, must be set before that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "SameRotation.h"
#include "TrackFixture.h"
#include "enemies/EnemyDrops.h"
#include "enemies/EnemyMovement.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

using namespace track_test;

namespace {

// A turret or drill template: trigger box, free body, renderer, a 2 × 2 screw zone, a health bar and the
// boost effect as children.
PrefabRef GroundEnemy(const std::string& name, const DropTemplates& drops, bool withBar = true) {
  return MakePrefab(name, [drops, withBar](GameObject& root) {
    root.tag = "Enemy";
    auto& box = root.AddComponent<BoxCollider>();
    box.isTrigger = true;
    auto& body = root.AddComponent<Rigidbody>();
    root.AddComponent<Renderer>();
    GameObject& zone = root.CreateChild("ScrewZone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.size = Vector3(2, 1, 2);
    zoneBox.enabled = false;  // measured only
    GameObject& boost = root.CreateChild("Boost");
    auto& e = root.AddComponent<EnemyMovement>();
    e.rb = body;
    e.bala = drops.bullet;
    e.screw = drops.screw;
    e.ScrewZone = zone;
    e.boostParticlePack = boost;
    e.ammoPickup = drops.ammo;
    e.healthPickup = drops.health;
    e.doubleBullet = drops.doubleBullet;
    // Without a bar the field stays unset, which the missing-bar test relies on.
    if (withBar) e.healthBar = root.CreateChild("Bar").AddComponent<Image>();
  });
}

struct EnemyScene : TrackFixture {
  // Must stay above the two templates: members are initialised in declaration order, and both
  // templates are built from it.
  DropTemplates drops;
  PrefabRef turretTemplate = GroundEnemy("Turret", drops);
  PrefabRef drillTemplate = GroundEnemy("Drill", drops);
  // Empty until world() has run, so a test must build its world before reading the level or the
  // camera count.
  Ref<Score1> director;

  // The director plus whatever `extra` adds; one frame runs.
  template <class F>
  void world(F&& extra) {
    scene([&] {
      director = Director();
      extra();
    });
  }
  void world() {
    world([] {});
  }
  // A turret copy, unrotated, or a drill copy turned down the track, as the spawners place them.
  EnemyMovement& spawnTurret(const Vector3& at) {
    // The returned reference must not be used once the enemy has been removed; a test that looks
    // beyond that point keeps a Ref or counts objects by name.
    return *Instantiate(turretTemplate, at, kIdentity).GetComponent<EnemyMovement>();
  }
  EnemyMovement& spawnDrill(const Vector3& at) {
    return *Instantiate(drillTemplate, at, Euler(0, -90, 90)).GetComponent<EnemyMovement>();
  }
  void touch(EnemyMovement& e, const std::string& name, const std::string& tag = "Untagged") {
    // Bypasses the physics, so the effect of a hit can be checked on the very next line without a
    // step.
    e.OnTriggerEnter(Toucher(name, tag));
  }
  float bar(EnemyMovement& e) { return e.healthBar->fillAmount(); }
};

}  // namespace

TEST_F(EnemyScene, TurretStrafesAndReversesAtTheLimitMarkers) {
  Ref<EnemyMovement> turret;
  world([&] {
    box("Limite (2)", Vector3(3, 0, 0), Vector3(0.2f, 4, 50), true);
    box("Limite (3)", Vector3(-3, 0, 0), Vector3(0.2f, 4, 50), true);
  });
  turret = spawnTurret(Vector3(0, 0, 0));
  driver.step();
  // Right axis × moveSpeed × 10 × the frame's step: 2 units/s at 50 frames a second.
  EXPECT_NEAR(turret->rb->velocity.x, 2.0f, 1e-5f);
  float lo = 0, hi = 0;
  std::vector<int> turns;
  float lastVx = turret->rb->velocity.x;
  for (int f = 0; f < 500; ++f) {
    driver.step();
    const float x = turret->transform().position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    // A turn is a change in the sign of the sideways velocity between two frames.
    if ((turret->rb->velocity.x > 0) != (lastVx > 0)) turns.push_back(f);
    lastVx = turret->rb->velocity.x;
  }
  // The marker is 0.2 thick, so its near face is at 2.9. A box reaching 0.5 to the side meets it
  // at about 2.4 and can travel another 0.04 in a frame, which the margin of 0.1 covers.
  EXPECT_NEAR(hi, 2.5f, 0.1f) << "its right face reaches the marker at 3";
  EXPECT_NEAR(lo, -2.5f, 0.1f);
  // 500 frames of 0.02 s at 2 units/s cover 20 units. The first leg takes about 2.4 and each later
  // one about 4.8, so roughly four turns fit.
  EXPECT_GE(turns.size(), 3u) << "it keeps going back and forth";
  EXPECT_NEAR(turret->transform().position().z, 0.0f, 1e-5f);
}

TEST_F(EnemyScene, DrillIgnoresTheLimitMarkersAndSleepsUntilWoken) {
  world();
  EnemyMovement& drill = spawnDrill(Vector3(0, 1, 20));
  driver.step(20);
  EXPECT_EQ(drill.rb->velocity, Vector3(0)) << "asleep, nothing sets its velocity";
  EXPECT_FALSE(drill.boostParticlePack->activeSelf()) << "a drill starts with its boost off";
  // Touched while asleep and again once awake below, since neither contact may give a drill a
  // sideways direction.
  touch(drill, "Limite (2)");
  touch(drill, "LimiteDespertador");
  driver.step();
  const Vector3 v = drill.rb->velocity;
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  // 10 × 8 × 0.02 is 1.6 units/s. The slow charge scales with the frame's step, so another frame
  // time gives another speed.
  EXPECT_NEAR(v.z, -10.0f * 8.0f * 0.02f, 1e-4f) << "charging down the track, not strafing";
  touch(drill, "Limite (3)");
  driver.step();
  EXPECT_NEAR(drill.rb->velocity.x, 0.0f, 1e-5f);
}

TEST_F(EnemyScene, TurretKeepsItsBoostEffectAsTheTemplateHasIt) {
  world();
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 20));
  driver.step();
  EXPECT_TRUE(turret.boostParticlePack->activeSelf());
}

TEST_F(EnemyScene, DrillChargesSlowlyForTwoSecondsThenFastWithItsBoost) {
  driver.setFrameTime(1.0f / 60.0f);
  world();
  EnemyMovement& drill = spawnDrill(Vector3(0, 1, 50));
  driver.step(30);
  touch(drill, "LimiteDespertador");
  driver.step();
  const float z0 = drill.transform().position().z;
  // Just short of the two seconds, counting the frame already spent since waking; the 0.2 s
  // further down then crosses the switch.
  driver.stepSeconds(1.9f);
  // moveSpeed 10 × 8 / 60 frames: 1.33 units/s, down the track.
  EXPECT_NEAR(drill.rb->velocity.z * 60.0f, -10.0f * 8.0f * (1.0f / 60.0f) * 60.0f, 1e-3f);
  EXPECT_NEAR((z0 - drill.transform().position().z) / 1.9f, 1.333f, 0.05f);
  EXPECT_FALSE(drill.boostParticlePack->activeSelf());
  driver.stepSeconds(0.2f);
  EXPECT_NEAR(drill.rb->velocity.z, -10.0f, 1e-3f) << "10 units/s from 2 s on";
  EXPECT_TRUE(drill.boostParticlePack->activeSelf());
}

TEST_F(EnemyScene, TurretFiresOnlyWhenAwakeAtOnceAfterThreeSecondsThenEveryThree) {
  // A quarter second is exact in binary, so the times add up without rounding and a shot due at
  // exactly 3 s is not pushed to the next frame.
  driver.setFrameTime(0.25f);
  world();
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  std::vector<float> shots;
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) {
      driver.step();
      // A shot is noticed by the number of bullets rising above the shots recorded so far, so
      // earlier bullets must still exist when a later one is fired.
      const size_t n = count("Bullet(Clone)");
      while (shots.size() < n) shots.push_back(Time::time());
    }
  };
  // Longer than the three-second interval, so the wait is already over when the turret wakes and
  // its first shot needs no further delay.
  run(5.0f);
  EXPECT_TRUE(shots.empty()) << "asleep turrets never fire";
  touch(turret, "LimiteDespertador");
  const float woken = Time::time();
  // Shots fall 0.25, 3.25 and 6.25 s after waking; a fourth would come at 9.25 s, outside this
  // run.
  run(7.0f);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_FLOAT_EQ(shots[0], woken + 0.25f) << "the first frame after waking";
  EXPECT_FLOAT_EQ(shots[1], shots[0] + 3.0f) << "a frame at exactly 3 s fires";
  EXPECT_FLOAT_EQ(shots[2], shots[1] + 3.0f);
}

// At frames fine enough to tell 2.9 s from 3 s (1/64 s, exact in binary), the shots are exactly three
// seconds apart, each on the first frame the interval has run out.
TEST_F(EnemyScene, TurretShotsAreThreeSecondsApartAtFineFrames) {
  driver.setFrameTime(1.0f / 64.0f);
  world();
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  // Uses up the first interval while asleep, so the list starts with the shot that follows waking.
  driver.stepSeconds(4.0f);
  touch(turret, "LimiteDespertador");
  std::vector<float> shots;
  while (Time::time() < 15.0f) {
    driver.step();
    const size_t n = count("Bullet(Clone)");
    while (shots.size() < n) shots.push_back(Time::time());
  }
  ASSERT_GE(shots.size(), 3u);
  // Exact equality is meant here: multiples of 1/64 s carry no rounding error at these sizes, so a
  // shot one frame early or late fails.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 3.0f) << "shot " << i;
}

TEST_F(EnemyScene, ATurretWokenEarlyWaitsForThreeSecondsFromStart) {
  driver.setFrameTime(0.25f);
  world();
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  const float started = Time::time();
  driver.step();
  touch(turret, "LimiteDespertador");
  GameObject* first = nullptr;
  // The time limit ends the loop if no bullet appears, leaving the assertion below to report it.
  while (!first && Time::time() < 10.0f) {
    driver.step();
    if (count("Bullet(Clone)") > 0) first = named("Bullet(Clone)")[0];
  }
  ASSERT_NE(first, nullptr);
  EXPECT_GE(Time::time(), 3.0f);
  const Vector3 at = turret.rb->position();
  // The bullet appears 0.38 above the body and 0.3 along z. The comparison is exact, so the bullet
  // must not have moved yet in the frame that made it.
  EXPECT_EQ(first->transform().position(), Vector3(at.x, at.y + 0.38f, at.z + 0.3f));
  // In steps of 0.25 s, less than 3.25 means the shot comes at most 3 s after the turret was
  // placed; waking it early neither shortens nor restarts the wait.
  EXPECT_LT(Time::time() - started, 3.25f);
  // From the body's position at the shot, with no rotation, down the track at moveSpeed × 80 × the step.
  EXPECT_TRUE(SameRotation(first->transform().rotation(), kIdentity));
  // 10 × 80 × 0.25 is 200 units/s, so like the drill's slow charge this speed depends on the frame
  // time.
  EXPECT_NEAR(first->GetComponent<Rigidbody>()->velocity.z, -10.0f * 80.0f * 0.25f, 1e-3f);
  EXPECT_NEAR(first->GetComponent<Rigidbody>()->velocity.x, 0.0f, 1e-5f);
}

TEST_F(EnemyScene, BulletDamageIsTheCannonDamageTimesTheLevelFactorAndNeedsTheGoodTag) {
  world();
  // Cannon damage is 2, 4 and 6 at upgrade levels 0, 1 and 2. It is multiplied by 25 for a turret
  // and 5 for a drill at level 0, and by 0 and 7.5 at level 1. A drill hit at upgrade level 2
  // loses 6 × 5 = 30 and keeps 70.
  const struct Case {
    bool drill;
    int damage;  // upgrade level
    bool levelOne;
    const char* bullet;
    const char* tag;
    float health;  // after one hit
  } cases[] = {
      {false, 0, false, "CanonBullet(Clone)", "BulletGood", 50},  // 2 × 25
      {false, 1, false, "CanonBullet(Clone)", "BulletGood", 0},   // 4 × 25
      {true, 0, false, "CanonBullet(Clone)", "BulletGood", 90},   // 2 × 5
      {true, 2, false, "CanonBullet(Clone)", "BulletGood", 70},   // 6 × 5
      {false, 0, false, "CanonBullet(Clone)", "Untagged", 100},
      {true, 0, false, "CanonBullet(Clone)", "Bullet", 100},
      {false, 0, false, "CanonBulletE(Clone)", "BulletGood", 100},
      {false, 0, false, "Bullet(Clone)", "BulletGood", 100},
      {false, 3, true, "CanonBullet(Clone)", "BulletGood", 100},  // turret factor 0 at level 1
      {true, 0, true, "CanonBullet(Clone)", "BulletGood", 85},    // 2 × 7.5
  };
  // The director is moved on once and not set back, so the rows for level 1 must stay at the end
  // of the table.
  bool atLevelOne = false;
  for (const Case& c : cases) {
    if (c.levelOne && !atLevelOne) {
      driver.stepSeconds(31.0f);
      ASSERT_EQ(director->nivelActual(), 1);
      atLevelOne = true;
    }
    // Has to come before the spawn and its first step; a later change would not reach this enemy.
    Prefs::SetInt("damage", c.damage);
    EnemyMovement& e = c.drill ? spawnDrill(Vector3(0, 1, 60)) : spawnTurret(Vector3(0, 0, 60));
    driver.step();  // starts: reads the damage upgrade
    touch(e, c.bullet, c.tag);
    EXPECT_FLOAT_EQ(e.health, c.health) << (c.drill ? "drill " : "turret ") << c.bullet << " " << c.tag
                                        << " damage " << c.damage << (c.levelOne ? " level 1" : "");
    EXPECT_FLOAT_EQ(bar(e), c.health / 100.0f);
    Destroy(e.gameObject());
    driver.step();
  }
  // The message is evaluated only when the check fails, and then there is a line for front() to
  // return.
  EXPECT_TRUE(driver.log().lines().empty()) << driver.log().lines().front();
}

TEST_F(EnemyScene, DeathPostsDestruidoOnceBeforeItsDropsAndStillMovesAndFires) {
  driver.setFrameTime(0.25f);
  std::vector<size_t> screwsWhenPosted;
  world([&] {
    auto& l = engine().CreateObject("Points").AddComponent<Listener>();
    l.names = {"Destruido"};
    // Records how many screws exist at the moment of the post, so the one list shows both the
    // number of posts and that they precede the drops.
    l.onHeard = [&](const Notification&) { screwsWhenPosted.push_back(count("CoinParent(Clone)")); };
  });
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  // Turns false once the object is removed, so the removal can be checked without touching the
  // enemy itself.
  Ref<GameObject> object = turret.gameObject();
  // Lets the firing interval run out while the turret sleeps, so that it is ready to shoot in the
  // very frame it dies.
  driver.stepSeconds(3.0f);
  touch(turret, "CanonBullet(Clone)", "BulletGood");
  driver.step(4);
  EXPECT_TRUE(screwsWhenPosted.empty()) << "50 left";
  touch(turret, "LimiteDespertador");
  touch(turret, "CanonBullet(Clone)", "BulletGood");
  // The second hit of 50 empties the health at once, but the post, the drops and the removal wait
  // for the next frame step.
  EXPECT_FLOAT_EQ(turret.health, 0.0f);
  driver.step();
  EXPECT_EQ(screwsWhenPosted, (std::vector<size_t>{0})) << "posted once, before any screw";
  EXPECT_EQ(count("CoinParent(Clone)"), 3u) << "coin acAmmo at level 0";
  EXPECT_EQ(count("Bullet(Clone)"), 1u) << "its last shot, fired in the death frame";
  EXPECT_FALSE(object) << "gone at the end of that frame";
  // Two more seconds of frames would reveal a second post.
  driver.step(8);
  EXPECT_EQ(screwsWhenPosted.size(), 1u);
}

TEST_F(EnemyScene, HealthJustAboveZeroLivesAndAMissingBarIsReportedButTheHitCounts) {
  world();
  EnemyMovement& alive = spawnTurret(Vector3(0, 0, 40));
  PrefabRef noBar = GroundEnemy("Turret", drops, false);
  EnemyMovement& bare = *Instantiate(noBar, Vector3(2, 0, 40), kIdentity).GetComponent<EnemyMovement>();
  driver.step();
  // A sliver above zero checks that death needs health of 0 or less, with no rounding of small
  // values.
  alive.health = 0.001f;
  driver.step(3);
  EXPECT_EQ(count("Turret(Clone)"), 2u);
  EXPECT_EQ(count("CoinParent(Clone)"), 0u);

  touch(bare, "CanonBullet(Clone)", "BulletGood");
  // The order matters: because the new health is stored first, a failure while updating the bar
  // loses neither the hit nor its damage.
  EXPECT_FLOAT_EQ(bare.health, 50.0f) << "stored before the bar is touched";
  ASSERT_EQ(driver.log().lines().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the line's
  // prefix and leaves the rest of the message open.
  EXPECT_EQ(driver.log().lines()[0].rfind("Murio :MissingReferenceError", 0), 0u) << driver.log().lines()[0];
}

TEST_F(EnemyScene, DestructorEnRemovesItWithoutPointsOrDrops) {
  int posted = 0;
  world([&] {
    auto& l = engine().CreateObject("Points").AddComponent<Listener>();
    l.names = {"Destruido"};
    l.onHeard = [&](const Notification&) { ++posted; };
  });
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  EnemyMovement& drill = spawnDrill(Vector3(2, 1, 40));
  driver.step();
  // This contact removes the enemy by a path separate from death: health stays full, nothing is
  // posted and no screws or pick-ups appear.
  touch(turret, "DestructorEn");
  touch(drill, "DestructorEn");
  driver.step(3);
  EXPECT_EQ(count("Turret(Clone)"), 0u);
  EXPECT_EQ(count("Drill(Clone)"), 0u);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(count("CoinParent(Clone)"), 0u);
  for (const char* p : {"Bullets(Clone)", "Health(Clone)", "DoubleBullet(Clone)"}) EXPECT_EQ(count(p), 0u);
}

TEST_F(EnemyScene, ScrewCountFollowsTheLevel) {
  driver.setFrameTime(0.25f);
  world();
  driver.stepSeconds(31.0f);
  ASSERT_EQ(director->nivelActual(), 1);
  EnemyMovement& turret = spawnTurret(Vector3(0, 0, 40));
  driver.step();
  // Setting the health directly is enough, because death is decided in the frame step and not in
  // the hit. A bullet could not do it here, as a turret takes no damage at level 1.
  turret.health = 0;
  driver.step();
  EXPECT_EQ(count("Turret(Clone)"), 0u);
  EXPECT_EQ(count("CoinParent(Clone)"), 0u) << "coin acAmmo is 0 at level 1";
}

TEST_F(EnemyScene, AtMostOnePickUpPerDeathWhereTheEnemyDied) {
  Vector3 diedAt(0);
  world([&] {
    auto& l = engine().CreateObject("Points").AddComponent<Listener>();
    l.names = {"Destruido"};
    // The sender still exists while the post is being delivered, so this is the last chance to
    // read where it died.
    l.onHeard = [&](const Notification& n) { diedAt = n.sender->transform().position(); };
  });
  const char* names[] = {"Bullets(Clone)", "Health(Clone)", "DoubleBullet(Clone)"};
  std::map<std::string, int> seen;
  // Each kind comes up in about 100 of the 300 deaths. At a chance of 0.1 the rarest,
  // DoubleBullet, then drops about 10 times, enough for the final check that each kind was seen.
  for (int i = 0; i < 300; ++i) {
    EnemyMovement& e =
        i % 2 ? spawnDrill(Vector3(float(i % 7), 1, 40)) : spawnTurret(Vector3(float(i % 5), 0, 40));
    driver.step();
    // Replay the death's draws: three screws (x, z each), the kind, the chance.
    const std::uint64_t seed = 900 + static_cast<std::uint64_t>(i);
    Random::InitState(seed);
    // Only the number of draws matters here, not their range: 3 screws × 2 axes is 6. If the screw
    // count at level 0 changes, this count must change with it.
    for (int d = 0; d < 6; ++d) (void)Random::Range(0.0f, 1.0f);
    const int k = Random::Range(0, 3);
    const float chance = k == 2 ? 0.1f : k == 1 ? 0.2f : 0.3f;
    const int expected = EnemyDrops::CollectableCount(chance, Random::Range(0.0f, 1.0f));
    const std::string kind = k == 2 ? "DoubleBullet(Clone)" : k == 1 ? "Health(Clone)" : "Bullets(Clone)";
    std::map<std::string, size_t> before;
    for (const char* n : names) before[n] = count(n);
    // Seeded again just before the fatal step, so the death starts from the same point as the
    // replay. Another draw in that step ahead of the drops would break the match.
    Random::InitState(seed);
    e.health = 0;
    driver.step();
    size_t dropped = 0;
    for (const char* n : names) {
      const size_t now = count(n);
      dropped += now - before[n];
      if (now > before[n]) {
        seen[n] += 1;
        ASSERT_EQ(n, kind);
        // Each round clears the previous drops, so the last object of this name is the one from
        // this death.
        GameObject* p = named(n).back();
        EXPECT_EQ(p->transform().position(), diedAt);
        const Quaternion want = kind == "Bullets(Clone)" ? Euler(-90, 0, 0) : kIdentity;
        EXPECT_TRUE(SameRotation(p->transform().rotation(), want)) << n;
      }
    }
    ASSERT_EQ(dropped, static_cast<size_t>(expected)) << "death " << i;
    // The three chances are all below 1, so rounding up can give one copy at most.
    ASSERT_LE(dropped, 1u);
    // Keeps the director's support objects and the listener and clears the rest, so that no drop
    // or bullet carries over into the next round. The step below lets the removals take effect.
    for (GameObject* o : engine().objects()) {
      if (o->name != "DataBaseHandler" && o->name != "LimiteSpawn" && o->name != "Points") Destroy(*o);
    }
    driver.step();
  }
  for (const char* n : names) EXPECT_GT(seen[n], 0) << n;
}

// Runs `spawn` in its first frame step, as the spawners do.
struct SpawnInUpdate : Component {
  std::function<void()> spawn;
  void Update() override {
    // The function is moved out before it is called, so it runs once and later frames find the
    // member empty.
    if (spawn) std::exchange(spawn, nullptr)();
  }
};

TEST_F(EnemyScene, EnemiesCountThemselvesOnAndOffCamera) {
  EnemyMovement* spawned = nullptr;
  world([&] {
    ForwardCamera();
    // Seen at the end of its spawn frame, before it has started.
    engine().CreateObject("Spawner").AddComponent<SpawnInUpdate>().spawn = [&] {
      spawned = &spawnTurret(Vector3(0, 0, 20));
    };
  });
  ASSERT_NE(spawned, nullptr);
  EnemyMovement& a = *spawned;
  EXPECT_EQ(director->enemiesOnCamera.load(), 1);
  EXPECT_EQ(logged("0"), 1u) << "its own never-set counter";
  // Placed out of view so that starting it leaves the count at 1; the rise to 2 below then comes
  // from moving it into view.
  EnemyMovement& b = spawnDrill(Vector3(0, 200, -50));  // behind the camera
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 1);
  b.transform().setPosition(Vector3(1, 1, 15));
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 2);
  a.transform().setPosition(Vector3(0, 0, -40));
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 1);
  // An enemy removed while in view must also take itself off the count, or the total would stay
  // too high for the rest of the run.
  Destroy(b.gameObject());
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 0) << "removed while seen";
  // One line for each of the two enemies, however often they enter or leave the view.
  EXPECT_EQ(logged("0"), 2u);
}

TEST_F(EnemyScene, UpgradeTimeRaisesTheLevelOnlyUntilTheNextFrame) {
  world();
  EnemyMovement& e = spawnTurret(Vector3(0, 0, 40));
  driver.step();
  // The message raises the enemy's own level immediately, while the director, whose time has
  // barely begun, stays at 0 and overwrites it in the next step.
  MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
  EXPECT_EQ(e.level, 1);
  driver.step();
  EXPECT_EQ(e.level, 0) << "the director's level wins";
}

/*
 * Steps enemy planes frame by frame through a headless scene and checks how they wake, fly, take
 * damage, drop items and count themselves on camera. PlaneScene sets up the run director and a
 * notification listener, spawns planes from a template and hands contacts straight to the plane's
 * trigger handler. Health changes inside that call, while movement, removal and drops show after
 * the next step, so tests step between touching and checking. Tests whose outcome hangs on chance
 * seed the generator first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "TrackFixture.h"
#include "enemies/EnemyDrops.h"
#include "enemies/EnemyPlaneMovement.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"

using namespace track_test;

namespace {

// With withBar false, healthBar stays empty, which the missing-bar test relies on. The builder
// captures drops by value, so the template does not depend on the caller's copy staying alive.
PrefabRef PlaneTemplate(const DropTemplates& drops, bool withBar = true) {
  return MakePrefab("PlaneTogether", [drops, withBar](GameObject& root) {
    root.tag = "Enemy";
    root.AddComponent<BoxCollider>().isTrigger = true;
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    root.AddComponent<Renderer>();
    GameObject& zone = root.CreateChild("ScrewZone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.size = Vector3(2, 1, 2);
    zoneBox.enabled = false;  // measured only
    auto& p = root.AddComponent<EnemyPlaneMovement>();
    p.rb = body;
    p.visible = true;  // the start clears it
    p.screw = drops.screw;
    p.ScrewZone = zone;
    p.ammoPickup = drops.ammo;
    p.healthPickup = drops.health;
    p.doubleBullet = drops.doubleBullet;
    if (withBar) p.healthBar = root.CreateChild("Bar").AddComponent<Image>();
  });
}

// Spawns from inside a frame's Update instead of between two steps. The callback is moved out and
// cleared before it runs, so later frames find it empty and do nothing.
struct SpawnPlaneInUpdate : Component {
  std::function<void()> spawn;
  void Update() override {
    if (spawn) std::exchange(spawn, nullptr)();
  }
};

struct PlaneScene : TrackFixture {
  DropTemplates drops;
  // Initialized from drops, so drops must stay declared above it.
  PrefabRef planeTemplate = PlaneTemplate(drops);
  Ref<Score1> director;
  std::vector<std::string> heard;  // "Destruido" and the plane's log line, in order

  template <class F>
  void world(F&& extra) {
    scene([&] {
      director = Director();
      auto& l = engine().CreateObject("Points").AddComponent<Listener>();
      l.names = {"Destruido"};
      l.onHeard = [this](const Notification&) { heard.push_back("Destruido"); };
      extra();
    });
  }
  void world() {
    world([] {});
  }
  EnemyPlaneMovement& spawnPlane(const Vector3& at, const PrefabRef& t = nullptr) {
    return *Instantiate(t ? t : planeTemplate, at, Euler(0, -90, 0)).GetComponent<EnemyPlaneMovement>();
  }
  // Calls the handler directly, so a hit needs no overlapping colliders and lands at exactly the
  // point between frames that the test picks.
  void touch(EnemyPlaneMovement& p, const std::string& name, const std::string& tag = "Untagged") {
    p.OnTriggerEnter(Toucher(name, tag));
  }
};

}  // namespace

TEST_F(PlaneScene, TwoBulletsKillAtAnyLevelAndDamageUpgradeTaggedOrNot) {
  driver.setFrameTime(0.25f);
  world();
  // All rows expect health to go 100, 50, 0, whatever the stored damage or the tag. The level-one
  // rows stand last because the run is advanced once and stays there.
  const struct {
    int damage;
    bool levelOne;
    const char* tag;
  } cases[] = {{0, false, "BulletGood"},
               {9, false, "BulletGood"},
               {0, false, "Untagged"},
               {5, true, "BulletGood"},
               {2, true, "Untagged"}};
  bool atLevelOne = false;
  for (const auto& c : cases) {
    if (c.levelOne && !atLevelOne) {
      driver.stepSeconds(31.0f);
      ASSERT_EQ(director->nivelActual(), 1);
      atLevelOne = true;
    }
    Prefs::SetInt("damage", c.damage);
    EnemyPlaneMovement& p = spawnPlane(Vector3(0, 4, 60));
    // The plane is destroyed in the step after the second hit and p dangles from then on; this
    // handle can still be asked whether the object lives.
    Ref<GameObject> object = p.gameObject();
    driver.step();
    touch(p, "CanonBullet(Clone)", c.tag);
    EXPECT_EQ(p.health, 50);
    EXPECT_FLOAT_EQ(p.healthBar->fillAmount(), 0.5f);
    driver.step();
    EXPECT_TRUE(object);
    touch(p, "CanonBullet(Clone)", c.tag);
    EXPECT_EQ(p.health, 0);
    driver.step();
    EXPECT_FALSE(object) << "damage " << c.damage << (c.levelOne ? " level 1 " : " ") << c.tag;
  }
}

TEST_F(PlaneScene, OnlyCannonBulletCopiesAndTheWakeMarkerMatter) {
  world();
  EnemyPlaneMovement& p = spawnPlane(Vector3(0, 4, 60));
  Ref<GameObject> object = p.gameObject();
  driver.step();
  for (const char* other :
       {"CanonBulletE(Clone)", "CanonBullet", "Bullet(Clone)", "Limite (2)", "Limite (3)", "DestructorEn"}) {
    // These names carry the bullet tag, so a plane that went by tag would lose health here.
    // "CanonBullet" without its "(Clone)" suffix must not count either.
    touch(p, other, "BulletGood");
  }
  driver.step(3);
  EXPECT_TRUE(object) << "planes ignore the markers and DestructorEn";
  EXPECT_EQ(p.health, 100);
  EXPECT_EQ(p.transform().position(), Vector3(0, 4, 60)) << "never woken, never moved";
}

TEST_F(PlaneScene, WokenPlanesFlyAFixedStepPerFrameWithAFixedDrift) {
  world();
  EnemyPlaneMovement& p = spawnPlane(Vector3(0, 4, 60));
  driver.step();
  touch(p, "LimiteDespertador");
  driver.step();
  const Vector3 start = p.transform().position();
  driver.step(10);
  driver.setFrameTime(1.0f / 30.0f);
  driver.step(10);
  const Vector3 moved = p.transform().position() - start;
  EXPECT_NEAR(moved.z, -0.08f * 20, 1e-4f) << "per frame, whatever the frame time";
  // The side is random, so the size alone is compared. A plane that changed sides midway would end
  // short of 20 × 0.01 = 0.2.
  EXPECT_NEAR(std::abs(moved.x), 0.01f * 20, 1e-4f) << "one side the whole time";
  EXPECT_FLOAT_EQ(moved.y, 0.0f);
}

TEST_F(PlaneScene, AboutHalfThePlanesDriftEachWay) {
  world();
  Random::InitState(31);
  std::vector<Ref<EnemyPlaneMovement>> planes;
  for (int i = 0; i < 200; ++i) planes.push_back(spawnPlane(Vector3(3.0f * float(i), 4, 60)));
  driver.step();
  for (auto& p : planes) touch(*p, "LimiteDespertador");
  driver.step(5);
  int left = 0;
  for (size_t i = 0; i < planes.size(); ++i) {
    const float dx = planes[i]->transform().position().x - 3.0f * float(i);
    EXPECT_NEAR(std::abs(dx), 0.05f, 1e-4f);
    left += dx < 0;
  }
  // For 200 fair picks the standard deviation is about 7, so 75 to 125 is a wide band that still
  // catches a clear lean to one side.
  EXPECT_NEAR(left, 100, 25);
}

TEST_F(PlaneScene, DeathPostsOnceLogsOnceBetweenScrewsAndThePickUpDrawThenDropsThreeBelow) {
  world();
  const char* names[] = {"Bullets(Clone)", "Health(Clone)", "DoubleBullet(Clone)"};
  std::map<std::string, int> seen;
  for (int i = 0; i < 200; ++i) {
    EnemyPlaneMovement& p = spawnPlane(Vector3(float(i % 5), 4, 60));
    driver.step();
    touch(p, "LimiteDespertador");
    driver.step();
    const std::uint64_t seed = 4000 + static_cast<std::uint64_t>(i);
    // Rehearses the draws of a death in order: six for the screws, one for the kind, one for the
    // count. Adding, removing or moving a draw in the plane's death breaks this prediction.
    Random::InitState(seed);
    for (int d = 0; d < 6; ++d) (void)Random::Range(0.0f, 1.0f);  // three screws
    const int k = Random::Range(0, 3);
    const float chance = k == 2 ? 0.1f : k == 1 ? 0.2f : 0.3f;
    const int expected = EnemyDrops::CollectableCount(chance, Random::Range(0.0f, 1.0f));
    const std::string kind = k == 2 ? "DoubleBullet(Clone)" : k == 1 ? "Health(Clone)" : "Bullets(Clone)";
    // Back to the same seed, so the real death repeats the rehearsed numbers. Both hits come after
    // this, so handling a hit must not draw from the generator before the death does.
    Random::InitState(seed);
    touch(p, "CanonBullet(Clone)");
    touch(p, "CanonBullet(Clone)");
    heard.clear();
    driver.log().clear();
    driver.step();
    EXPECT_EQ(count("CoinParent(Clone)"), 3u);
    EXPECT_EQ(heard, (std::vector<std::string>{"Destruido"}));
    EXPECT_EQ(driver.log().lines(), (std::vector<std::string>{"Entra en random"}));
    size_t dropped = 0;
    for (const char* n : names) {
      for (GameObject* o : named(n)) {
        ++dropped;
        seen[n] += 1;
        EXPECT_EQ(n, kind);
        EXPECT_FLOAT_EQ(o->transform().position().y, 1.0f) << "3 below the plane";
        EXPECT_FLOAT_EQ(o->transform().position().z, 60.0f - 0.08f * 2) << "after its two flight steps";
        const Quaternion want = kind == "Bullets(Clone)" ? Euler(-90, 0, 0) : kIdentity;
        // A quaternion and its negative describe the same rotation, hence the absolute value.
        EXPECT_GT(std::abs(glm::dot(o->transform().rotation(), want)), 1.0f - 1e-5f);
      }
    }
    ASSERT_EQ(dropped, static_cast<size_t>(expected)) << "death " << i;
    // Clears the screws and pickups so the next round counts its own three screws; the director,
    // its anchor and the listener must survive.
    for (GameObject* o : engine().objects()) {
      if (o->name != "DataBaseHandler" && o->name != "LimiteSpawn" && o->name != "Points") Destroy(*o);
    }
    driver.step();
  }
  for (const char* n : names) EXPECT_GT(seen[n], 0) << n;
}

TEST_F(PlaneScene, AMissingBarIsReportedButTheHitCounts) {
  world();
  EnemyPlaneMovement& p = spawnPlane(Vector3(0, 4, 60), PlaneTemplate(drops, false));
  driver.step();
  touch(p, "CanonBullet(Clone)");
  EXPECT_EQ(p.health, 50);
  ASSERT_EQ(driver.log().lines().size(), 1u);
  EXPECT_EQ(driver.log().lines()[0].rfind("Murio :MissingReferenceError", 0), 0u) << driver.log().lines()[0];
}

TEST_F(PlaneScene, PlanesCountThemselvesOnAndOffCameraQuietly) {
  EnemyPlaneMovement* spawned = nullptr;
  world([&] {
    ForwardCamera();
    // Spawning in Update lets the plane be seen in a frame where its start has not run yet, the
    // case checked below.
    engine().CreateObject("Spawner").AddComponent<SpawnPlaneInUpdate>().spawn = [&] {
      spawned = &spawnPlane(Vector3(0, 1, 20));
    };
  });
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(director->enemiesOnCamera.load(), 1) << "seen in its spawn frame, before it started";
  spawned->transform().setPosition(Vector3(0, 1, -30));
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 0);
  EXPECT_TRUE(driver.log().lines().empty());
}

/*
 * Checks when the run director spawns enemy waves and where it puts them. WaveScene builds the
 * director with bare templates, nextCall steps to the frame of the next wave, and fresh returns
 * the copies that appeared since it was last asked. Placement is checked by replaying the seeded
 * generator and comparing the results; the other tests change the director or its anchor between
 * waves and look at the next one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SameRotation.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/random/Random.h"
#include "run/Score1.h"

using namespace platform;

namespace {

struct Placed {
  std::string name;
  Vector3 position;
  Quaternion rotation;
};

// The run director with its anchor and the three wave templates, at 4 frames a second so the waves
// come on whole frames: the first 2 s after start, then one a second.
struct WaveScene : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.25f};
  Ref<Score1> director;
  Ref<Transform> anchor;
  // Number of copies already reported. It is used as an index into the list of copies, so it holds
  // as long as none is destroyed and the engine lists objects in creation order.
  size_t seen = 0;

  void SetUp() override {
    driver.registerScene("S", [&](Engine& e) {
      GameObject& spawn = e.CreateObject("LimiteSpawn");
      spawn.transform().setPosition({-4.0f, 2.5f, 20.0f});
      anchor = spawn.transform();
      Score1& s = e.CreateObject("DataBaseHandler").AddComponent<Score1>();
      s.LimiteSpawn = anchor;
      // The templates carry a tag and no components of their own, so nothing moves a copy before
      // its position is read.
      s.turret = MakePrefab("Turret", [](GameObject& o) { o.tag = "Enemy"; });
      s.drill = MakePrefab("Drill", [](GameObject& o) { o.tag = "Enemy"; });
      s.plane = MakePrefab("PlaneTogether", [](GameObject& o) { o.tag = "Enemy"; });
      director = s;
    });
    driver.loadScene("S");
  }

  // Copies spawned since the last call, in spawn order.
  std::vector<Placed> fresh() {
    std::vector<Placed> out;
    std::vector<GameObject*> all;
    for (GameObject* o : driver.engine().objects()) {
      if (o->name.find("(Clone)") != std::string::npos) all.push_back(o);
    }
    for (size_t i = seen; i < all.size(); ++i) {
      out.push_back({all[i]->name, all[i]->transform().position(), all[i]->transform().rotation()});
    }
    seen = all.size();
    return out;
  }
  // Runs up to the frame of the next wave call: the first at 2 s, then every 4 frames.
  std::vector<Placed> nextCall(bool first = false) {
    driver.step(first ? 8 : 4);
    return fresh();
  }
};

}  // namespace

TEST_F(WaveScene, EachCallPlacesTwoEnemiesOnTheGridInDrawOrder) {
  Random::InitState(99);
  driver.step(7);  // up to the frame before the first call
  EXPECT_TRUE(fresh().empty());

  // Replay the generator to know what each call must place.
  constexpr int kCalls = 120;
  // Two enemies a call, three draws each: x offset, z offset, kind. The upper bounds are
  // exclusive, so x runs from -9 to 1 and z from 9 to 11.
  Random::InitState(4242);
  std::vector<Placed> expected;
  const Vector3 a(-4.0f, 2.5f, 20.0f);
  for (int n = 0; n < 2 * kCalls; ++n) {
    const int dx = Random::Range(-9, 2);
    const int dz = Random::Range(9, 12);
    const int k = Random::Range(0, 3);
    const float x = a.x + static_cast<float>(dx), z = a.z + static_cast<float>(dz);
    // With the anchor at y = 2.5, a turret lands at 0, a drill at 1 and a plane at 4.3.
    if (k == 0) expected.push_back({"Turret(Clone)", {x, a.y - 2.5f, z}, kIdentity});
    if (k == 1) expected.push_back({"Drill(Clone)", {x, a.y - 1.5f, z}, Euler(0, -90, 90)});
    if (k == 2) expected.push_back({"PlaneTogether(Clone)", {x, a.y + 1.8f, z}, Euler(0, -90, 0)});
  }
  // Rewinds to the replayed seed, so the director must draw the same numbers in the same order.
  Random::InitState(4242);
  std::set<int> xs, zs;
  std::set<std::string> kinds;
  for (int call = 0; call < kCalls; ++call) {
    // Seven frames have already passed, so the first wave is one step away and nextCall would
    // overshoot it.
    const auto wave = call == 0 ? (driver.step(1), fresh()) : nextCall();
    ASSERT_EQ(wave.size(), 2u) << "call " << call;
    for (size_t i = 0; i < 2; ++i) {
      const Placed& want = expected[2 * static_cast<size_t>(call) + i];
      EXPECT_EQ(wave[i].name, want.name);
      EXPECT_EQ(wave[i].position, want.position);
      EXPECT_TRUE(SameRotation(wave[i].rotation, want.rotation)) << wave[i].name;
      xs.insert(static_cast<int>(wave[i].position.x - a.x));
      zs.insert(static_cast<int>(wave[i].position.z - a.z));
      kinds.insert(wave[i].name);
    }
  }
  EXPECT_EQ(xs, (std::set<int>{-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1}));
  EXPECT_EQ(zs, (std::set<int>{9, 10, 11}));
  EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(WaveScene, NothingWhileAnEnemyIsOnCamera) {
  director->enemiesOnCamera = 1;
  EXPECT_TRUE(nextCall(true).empty());
  EXPECT_TRUE(nextCall().empty());
  director->enemiesOnCamera = 0;
  // A blocked wave does not stop the timer: four frames later the next one spawns as usual.
  EXPECT_EQ(nextCall().size(), 2u);
}

TEST_F(WaveScene, NothingWhileABossLivesWhateverTheCount) {
  director->eliminado = false;
  EXPECT_TRUE(nextCall(true).empty());
  director->enemiesOnCamera = 2;
  EXPECT_TRUE(nextCall().empty());
  director->enemiesOnCamera = 0;
  EXPECT_TRUE(nextCall().empty());
  director->eliminado = true;
  EXPECT_EQ(nextCall().size(), 2u);
}

TEST_F(WaveScene, WavesFollowTheAnchorAtTheMomentOfTheCall) {
  EXPECT_EQ(nextCall(true).size(), 2u);
  anchor->setPosition({10.0f, 0.0f, 100.0f});
  for (const Placed& p : nextCall()) {
    // Offsets from the new anchor: 10 - 9 = 1 to 10 + 1 = 11 in x, and 100 + 9 = 109 to 100 + 11 =
    // 111 in z.
    EXPECT_GE(p.position.x, 1.0f);
    EXPECT_LE(p.position.x, 11.0f);
    EXPECT_GE(p.position.z, 109.0f);
    EXPECT_LE(p.position.z, 111.0f);
    const float dy = p.name == "Turret(Clone)" ? -2.5f : p.name == "Drill(Clone)" ? -1.5f : 1.8f;
    EXPECT_FLOAT_EQ(p.position.y, dy) << p.name;
  }
}

TEST_F(WaveScene, ADirectorObjectRenamedAfterStartSpawnsNoWaves) {
  // Renamed once the scene has loaded, so the test fails if the name matters at load time alone.
  director->gameObject().name = "Other";
  EXPECT_TRUE(nextCall(true).empty());
  EXPECT_TRUE(nextCall().empty());
}

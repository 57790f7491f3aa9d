/*
 * Moves a kinematic body along z and watches ground tiles being added ahead and removed behind. A
 * tile that leaves the Creador's volume triggers the next one, placed relative to the newest tile;
 * numground counts those outstanding and holds creation back at three until the Destructor lowers
 * it. The tests place tiles close to the edges of the volumes, so a few units of movement decide
 * which enter or leave.
 */
#include <gtest/gtest.h>

#include <map>

#include "TrackFixture.h"
#include "platform/random/Random.h"
#include "run/Creador.h"
#include "run/Destructor.h"

using namespace track_test;

namespace {

// The limits body carries a Creador volume spanning z −4..4 around it and a Destructor 30 units behind.
struct ChainFixture : TrackFixture {
  Ref<Rigidbody> limits;
  Ref<Creador> creador;
  PrefabRef ground = TriggerTemplate("Ground", "Ground", Vector3(10, 1, 0.2f));
  PrefabRef groundLog = TriggerTemplate("GroundLog", "Ground", Vector3(10, 1, 0.2f));
  PrefabRef groundV2 = TriggerTemplate("GroundV2", "Ground", Vector3(10, 1, 0.2f));

  // startingTiles only presets the counter and places no tiles, so a test can begin at the limit
  // of three without building them.
  void build(int startingTiles) {
    GameObject& body = engine().CreateObject("Limites");
    limits = kinematicBody(body);
    GameObject& c = box("Creador", Vector3(0, 0, 0), Vector3(10, 4, 8), true, &body.transform());
    creador = c.AddComponent<Creador>();
    creador->ground = ground;
    creador->groundLog = groundLog;
    creador->groundV2 = groundV2;
    creador->numground = startingTiles;
    GameObject& d = box("Destructor", Vector3(0, 0, -30), Vector3(10, 4, 1), true, &body.transform());
    d.AddComponent<Destructor>().creador = creador;
  }
  GameObject& tile(const std::string& name, float z) {
    GameObject& t = box(name, Vector3(3, -1, z), Vector3(10, 1, 0.2f), true);
    t.tag = "Ground";
    return t;
  }
  void moveTo(float z) {
    limits->MovePosition(Vector3(0, 0, z));
    driver.step();
  }
  size_t created() { return count("Ground(Clone)") + count("GroundLog(Clone)") + count("GroundV2(Clone)"); }
  // Relies on objects() listing objects in creation order; gives null when there is no clone.
  GameObject* newestCreated() {
    GameObject* last = nullptr;
    for (GameObject* o : engine().objects()) {
      if (o->name.find("(Clone)") != std::string::npos) last = o;
    }
    return last;
  }
};

}  // namespace

TEST_F(ChainFixture, ATileLeavingContinuesTheChainFromTheNewestTile) {
  scene([&] {
    build(0);
    tile("A", -2);
    tile("B", 5);
  });
  moveTo(1.5f);  // B enters; A is still inside
  EXPECT_EQ(created(), 0u);
  // At 1.5 the volume spanned −2.5 to 5.5; at 3 it spans −1 to 7, which leaves A at −2 behind.
  moveTo(3.0f);  // A leaves
  ASSERT_EQ(created(), 1u);
  GameObject* next = newestCreated();
  EXPECT_FLOAT_EQ(next->transform().position().z, 5.0f + 63.9f) << "after B, the newest, not after A";
  EXPECT_FLOAT_EQ(next->transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(next->transform().position().y, -1.0f);
  const Vector3 right = next->transform().right();
  EXPECT_NEAR(right.z, -1.0f, 1e-5f) << "a quarter turn about y";
  EXPECT_EQ(creador->numground, 1);
}

TEST_F(ChainFixture, LeavingObjectsWithoutTheGroundTagCreateNothing) {
  scene([&] {
    build(0);
    tile("A", 0);
    box("Rock", Vector3(0, 0, 1), Vector3(1), true).tag = "Enemy";
  });
  moveTo(-20.0f);
  EXPECT_EQ(created(), 1u) << "only the tile";
}

TEST_F(ChainFixture, NoNewTileWhileThreeAreOutstandingUntilTheDestructorFreesOne) {
  scene([&] {
    build(3);
    tile("A", -3);
    tile("B", 3);
    tile("Old", -28.8f);  // just ahead of the Destructor, reached once the body moves 1.5 forward
  });
  // The Destructor's front face moves from −29.5 to −28, past Old at −28.8. Were that entry
  // handled before A's exit, the count would be 2 and a tile would appear.
  moveTo(1.5f);  // A leaves, Old reaches the Destructor, in the same step: exits come first
  EXPECT_EQ(created(), 0u) << "three outstanding";
  EXPECT_EQ(count("Old"), 0u);
  EXPECT_EQ(creador->numground, 2);
  moveTo(8.0f);  // B leaves
  EXPECT_EQ(created(), 1u);
  EXPECT_EQ(creador->numground, 3);
}

TEST_F(ChainFixture, NewTilesAreFortyThirtyThirtyInTheDrawOrder) {
  scene([&] {
    build(0);
    tile("A", 0);
  });
  constexpr int kTiles = 600;
  Random::InitState(1234);
  std::vector<std::string> expected;
  for (int k = 0; k < kTiles; ++k) {
    // Gives 0 to 9, the upper bound being excluded: 0–3 is four in ten, 4–6 and 7–9 are three in
    // ten apiece.
    const int d = Random::Range(0, 10);
    expected.push_back(d <= 3 ? "GroundLog(Clone)" : d <= 6 ? "Ground(Clone)" : "GroundV2(Clone)");
  }
  Random::InitState(1234);
  std::vector<std::string> got;
  for (int k = 0; k < kTiles; ++k) {
    // Resetting the counter keeps the limit of three from blocking crear().
    creador->numground = 0;
    creador->crear();
    got.push_back(newestCreated()->name);
    if (k % 20 == 19) {  // keep the scene small
      for (GameObject* o : engine().objects()) {
        if (o->name.find("(Clone)") != std::string::npos) Destroy(*o);
      }
      driver.step();
    }
  }
  // Matches only if crear() takes exactly one draw per tile; another draw in between would shift
  // the rest of the sequence.
  EXPECT_EQ(got, expected);
  std::map<std::string, int> share;
  for (const auto& n : got) share[n] += 1;
  EXPECT_NEAR(share["GroundLog(Clone)"] / double(kTiles), 0.4, 0.05);
  EXPECT_NEAR(share["Ground(Clone)"] / double(kTiles), 0.3, 0.05);
  EXPECT_NEAR(share["GroundV2(Clone)"] / double(kTiles), 0.3, 0.05);
}

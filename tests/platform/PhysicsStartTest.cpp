#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

/// Records its Start and its trigger enters in one shared list.
class StartThenContact : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void Start() override { out->push_back("start"); }
  void OnTriggerEnter(Collider& other) override { out->push_back("enter " + other.name()); }
};

/// Spawns its template on top of the gate while it starts, as a spawn zone does.
class StartSpawner : public Component {
 public:
  PrefabRef prefab;
  void Start() override { Instantiate(prefab, Vector3(0.0f), kIdentity); }
};

}  // namespace

TEST_F(PhysicsFixture, CopySpawnedWhileStartingMeetsTriggersOnlyAfterItsOwnStart) {
  std::vector<std::string> seen;
  auto prefab = MakePrefab("Enemy", [&seen](GameObject& root) {
    auto& c = root.AddComponent<BoxCollider>();
    c.isTrigger = true;
    root.AddComponent<Rigidbody>();
    root.AddComponent<StartThenContact>().out = &seen;
  });
  // One fixed step per frame, so the load frame itself runs a physics step after the spawn.
  scene([&] {
    box("Gate", Vector3(0.0f), Vector3(2.0f), true);
    engine().CreateObject("Zone").AddComponent<StartSpawner>().prefab = prefab;
  });
  EXPECT_TRUE(seen.empty()) << "the copy neither started nor met the gate in its spawn frame";
  driver.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "enter Gate"}));
}

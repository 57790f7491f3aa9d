#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SameRotation.h"
#include "boss/BossBehaviour.h"
#include "data/BaseDatosHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace boss_test {

using namespace platform;

// Bullet damage 10 / 25 / 40 by upgrade level; the boss's multiplier is its first entry, 0.5 (the
// others are there to catch a wrong index).
inline const char* kStats = R"({"dataBase": [
  {"nombre": "canon", "acDamage": [10, 25, 40]},
  {"nombre": "boss", "atHealth": [0.5, 7, 7]}
]})";

/// Counts "BossDestruido" by frame.
struct DeathRecorder : Component {
  std::vector<int> frames;
  void Start() override { MessageCenter::Default().AddObserver(*this, "BossDestruido"); }
  bool receive(const std::string& name, const Notification&) override {
    if (name != "BossDestruido") return false;
    frames.push_back(Time::frameCount());
    return true;
  }
};

/// A controller that only holds "StateNum", so a test can set the state by hand.
inline std::shared_ptr<const AnimatorController> HandDrivenController() {
  AnimatorControllerBuilder b("Hand");
  b.Int("StateNum", 0);
  b.State("Hold").Loop();
  return b.Build();
}

/// "DataBaseHandler" with a small stats table, and the boss: "Boss" (BossBehaviour, animator, trigger
/// volume) under "BossParent", at P with the rotation the run director gives it, a health bar, and
/// templates with only what the boss needs of them.
struct BossFixture : ::testing::Test {
  static constexpr float kX = 1.0f, kY = 2.5f, kZ = 30.0f;

  std::filesystem::path resources;
  std::unique_ptr<HeadlessDriver> driver;
  Ref<BossBehaviour> boss;
  Ref<Animator> animator;
  Ref<Image> bar;
  Ref<GameObject> parent;
  Ref<DeathRecorder> deaths;
  std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
  /// Puts the animator on "BossParent" instead of "Boss", so it outlives the boss's own object.
  bool animatorOnParent = false;

  void SetUp() override {
    resources = std::filesystem::temp_directory_path() /
                ("cannon-boss-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "datos.json") << kStats;
  }
  void TearDown() override {
    driver.reset();
    std::filesystem::remove_all(resources);
  }

  /// Builds the scene and runs its load frame (frame 1). `moreScene` adds objects of the test's own.
  void load(float frameTime, std::shared_ptr<const AnimatorController> controller,
            std::function<void(Engine&)> moreScene = {}) {
    driver.reset();  // one engine at a time
    seen.clear();
    EngineSettings settings;
    settings.resourcesDir = resources.string();
    driver = std::make_unique<HeadlessDriver>(settings, frameTime);
    driver->registerScene("S", [&, controller](Engine& e) {
      e.CreateObject("DataBaseHandler").AddComponent<BaseDatosHandler>();
      GameObject& root = e.CreateObject("BossParent");
      root.transform().setPosition({kX, kY, kZ});
      root.transform().setEulerAngles({0.0f, 270.0f, 90.0f});
      parent = root;
      GameObject& b = root.CreateChild("Boss");
      b.tag = "Enemy";
      auto& volume = b.AddComponent<BoxCollider>();
      volume.isTrigger = true;
      volume.size = Vector3(2.0f);
      Animator& a = (animatorOnParent ? root : b).AddComponent<Animator>();
      a.controller = controller;
      animator = a;
      BossBehaviour& bb = b.AddComponent<BossBehaviour>();
      bb.animator = a;
      bb.moveSpeed = 2;
      bb.bala = MakePrefab("BossBullet", [](GameObject& o) { o.AddComponent<Rigidbody>(); });
      bb.rocket = MakePrefab("BossRocket", nullptr);
      bb.boomEffect = MakePrefab("Vfx_Boom ", nullptr);
      bar = e.CreateObject("BossHealth").AddComponent<Image>();
      bb.healthBar = bar;
      boss = bb;
      deaths = e.CreateObject("Director").AddComponent<DeathRecorder>();
      if (moreScene) moreScene(e);
    });
    driver->loadScene("S");
  }

  /// Copies named `name` that no earlier call returned, in creation order.
  std::vector<GameObject*> fresh(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : driver->engine().objects()) {
      if (o->name != name) continue;
      if (seen.insert({o->id().index, o->id().generation}).second) out.push_back(o);
    }
    return out;
  }
  int count(const std::string& name) {
    int n = 0;
    for (GameObject* o : driver->engine().objects()) n += o->name == name && !o->removalPending();
    return n;
  }
  void setState(int stateNum) { animator->SetInteger("StateNum", stateNum); }
};

}  // namespace boss_test

#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/BaseDatosHandler.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "run/Score1.h"

namespace track_test {

using namespace platform;

/// Settings whose packaged resources hold a small stats table with easy numbers:
/// "canon" acDamage 2, 4, 6 ... by damage upgrade; "turret" atHealth 25 at level 0, 0 at level 1, then 10;
/// "drill" aehitDamage 5, 7.5, then 5; "coin" acAmmo 3 at level 0, 0 at level 1, then 2; heights turret
/// 0.5, drill 1, plane 4.3, log 0.25.
inline EngineSettings StatsSettings() {
  // Removed when the test program ends.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder{[] {
    namespace fs = std::filesystem;
    const fs::path d = fs::temp_directory_path() / ("cannon-track-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "datos.json") << R"({"dataBase": [
      {"nombre": "canon", "acHealth": [1,1,1,1,1,1,1,1,1,1], "acDamage": [2,4,6,8,10,12,14,16,18,20],
       "acTime": [0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5], "acAmmo": [30,30,30,30,30,30,30,30,30,30]},
      {"nombre": "turret", "atHealth": [25,0,10,10,10,10,10,10,10,10], "atDamage": [5,5,5,5,5,5,5,5,5,5],
       "aehitDamage": [10,10,10,10,10,10,10,10,10,10], "height": 0.5},
      {"nombre": "drill", "aehitDamage": [5,7.5,5,5,5,5,5,5,5,5], "height": 1.0},
      {"nombre": "plane", "height": 4.3},
      {"nombre": "log", "aehitDamage": [8,8,8,8,8,8,8,8,8,8], "height": 0.25},
      {"nombre": "boss", "atHealth": [1]},
      {"nombre": "coin", "acAmmo": [3,0,2,2,2,2,2,2,2,2], "atDamage": [10,20,30,40,50,60,70,80,90]}
    ]})";
    return d;
  }()};
  EngineSettings s;
  s.resourcesDir = folder.path.string();
  return s;
}

/// A headless engine at one fixed step per frame, with helpers for small scenes of boxes and bodies.
struct TrackFixture : ::testing::Test {
  HeadlessDriver driver{StatsSettings(), 0.02f};

  Engine& engine() { return driver.engine(); }

  /// An object at `position` with a box collider of full size `size`.
  static GameObject& box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger,
                         Transform* parent = nullptr) {
    GameObject& o = Engine::current().CreateObject(name, parent);
    o.transform().setPosition(position);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  static Rigidbody& kinematicBody(GameObject& o) {
    auto& b = o.AddComponent<Rigidbody>();
    b.isKinematic = true;
    return b;
  }
  /// Builds a scene with `build` and runs its first frame.
  template <class F>
  void scene(F&& build) {
    driver.registerScene("Fixture", [&](Engine&) { build(); });
    driver.loadScene("Fixture");
  }
  /// Live objects with exactly this name, in creation order.
  std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : engine().objects()) {
      if (o->name == name && !o->removalPending()) out.push_back(o);
    }
    return out;
  }
  size_t count(const std::string& name) { return named(name).size(); }
  /// How many log lines are exactly `line`.
  size_t logged(const std::string& line) {
    const auto& lines = driver.log().lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

/// A template whose root carries a trigger box of `size` and the tag `tag`.
inline PrefabRef TriggerTemplate(const std::string& name, const std::string& tag,
                                 const Vector3& size = Vector3(1.0f)) {
  return MakePrefab(name, [tag, size](GameObject& root) {
    root.tag = tag;
    auto& c = root.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = true;
  });
}

/// Hears the named notifications and runs `onHeard` for each, in delivery order.
struct Listener : Component {
  std::vector<std::string> names;
  std::function<void(const Notification&)> onHeard;
  void Start() override {
    for (const auto& n : names) MessageCenter::Default().AddObserver(*this, n);
  }
  bool receive(const std::string& name, const Notification& n) override {
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    if (onHeard) onHeard(n);
    return true;
  }
};

/// The run director on "DataBaseHandler", beside the stats table; its waves spawn empty objects far off.
inline Score1& Director() {
  Engine& e = Engine::current();
  GameObject& anchor = e.CreateObject("LimiteSpawn");
  anchor.transform().setPosition(Vector3(500, 500, 500));
  GameObject& o = e.CreateObject("DataBaseHandler");
  o.AddComponent<BaseDatosHandler>();
  Score1& s = o.AddComponent<Score1>();
  s.LimiteSpawn = anchor.transform();
  s.turret = s.drill = s.plane = MakePrefab("Wave", [](GameObject&) {});
  return s;
}

/// A camera at the origin looking down +z.
inline Camera& ForwardCamera() {
  return Engine::current().CreateObject("Cam").AddComponent<Camera>();
}

/// The templates enemies drop and fire, named as the cannon expects them.
struct DropTemplates {
  PrefabRef screw = Tagged("CoinParent", "Coin");
  PrefabRef ammo = Tagged("Bullets", "Coin");
  PrefabRef health = Tagged("Health", "Coin");
  PrefabRef doubleBullet = Tagged("DoubleBullet", "Coin");
  PrefabRef bullet = MakePrefab("Bullet", [](GameObject& root) {
    root.tag = "Bullet";
    root.AddComponent<Rigidbody>();
  });

  static PrefabRef Tagged(const std::string& name, const std::string& tag) {
    return MakePrefab(name, [tag](GameObject& root) { root.tag = tag; });
  }
};

/// An object named `name` and tagged `tag` far from everything, whose collider a test hands to
/// OnTriggerEnter itself.
inline Collider& Toucher(const std::string& name, const std::string& tag = "Untagged") {
  GameObject& o = TrackFixture::box(name, Vector3(-1000, -1000, -1000), Vector3(0.1f), true);
  o.tag = tag;
  return *o.GetComponent<BoxCollider>();
}

}  // namespace track_test

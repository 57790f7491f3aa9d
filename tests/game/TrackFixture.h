#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace track_test {

using namespace platform;

/// A headless engine at one fixed step per frame, with helpers for small scenes of boxes and bodies.
struct TrackFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.02f};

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

}  // namespace track_test

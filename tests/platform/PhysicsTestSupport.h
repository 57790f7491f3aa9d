#pragma once

#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

using namespace platform;

/// Writes "enter A<B" / "exit A<B" (receiver's object A, other collider's object B) to a shared list.
class ContactLog : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(Collider& other) override { write("enter", other); }
  void OnTriggerExit(Collider& other) override { write("exit", other); }

 private:
  void write(const char* what, Collider& other) {
    if (out) out->push_back(std::string(what) + " " + name() + "<" + other.name());
  }
};

/// One fixed step per frame, so a test can count steps by frames.
struct PhysicsFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.02f};
  std::vector<std::string> events;

  Engine& engine() { return driver.engine(); }
  PhysicsWorld& world() { return engine().module<PhysicsWorld>(); }

  /// An object at `position` with a box collider of `size` and a contact log.
  GameObject& box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger,
                  Transform* parent = nullptr) {
    GameObject& o = engine().CreateObject(name, parent);
    o.transform().setPosition(position);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.AddComponent<ContactLog>().out = &events;
    return o;
  }
  Rigidbody& body(GameObject& o, const Vector3& velocity = Vector3(0.0f), bool kinematic = false) {
    auto& b = o.AddComponent<Rigidbody>();
    b.velocity = velocity;
    b.isKinematic = kinematic;
    return b;
  }
  /// Builds a scene with `build` and runs its first frame.
  template <class F>
  void scene(F&& build) {
    driver.registerScene("Fixture", [&](Engine&) { build(); });
    driver.loadScene("Fixture");
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
};

}  // namespace physics_test

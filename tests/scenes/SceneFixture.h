#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

namespace scenes_test {

using namespace platform;

/// One of the game's scenes loaded headless on the packaged resources, at a chosen screen size.
struct SceneFixture : ::testing::Test {
  std::unique_ptr<HeadlessDriver> driver;

  Engine& engine() { return driver->engine(); }

  void load(const std::string& scene, int width = 1080, int height = 1920) {
    driver.reset();
    EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = width;
    settings.screenHeight = height;
    driver = std::make_unique<HeadlessDriver>(settings, 1.0f / 60.0f);
    Random::InitState(1);
    RegisterGameScenes(engine());
    driver->loadScene(scene);
  }

  /// The active object with this name; fails the test when there is none.
  GameObject& object(const std::string& name) {
    Ref<GameObject> o = engine().Find(name);
    if (!o) throw std::runtime_error("no active object named \"" + name + "\"");
    return *o;
  }
  /// The direct child `name` of `parent`, active or not.
  static GameObject& child(GameObject& parent, const std::string& name) {
    Transform* t = parent.transform().Find(name);
    if (!t) throw std::runtime_error("\"" + parent.name + "\" has no child \"" + name + "\"");
    return t->gameObject();
  }
  template <class T>
  T& component(GameObject& o) {
    Ref<T> c = o.GetComponent<T>();
    if (!c) throw std::runtime_error("\"" + o.name + "\" lacks a component");
    return *c;
  }
  /// Lines of the log that report an error escaping a component.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const std::string& line : driver->log().lines()) {
      if (line.rfind("MissingReferenceError", 0) == 0 || line.rfind("NullReferenceException", 0) == 0 ||
          line.find("out of range") != std::string::npos || line.find("_M_range_check") != std::string::npos)
        out.push_back(line);
    }
    return out;
  }
};

}  // namespace scenes_test

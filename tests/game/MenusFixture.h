#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace menus_test {

using namespace platform;

/// A resources folder of the test's own, removed afterwards, so each case decides which files exist.
class TempResources {
 public:
  TempResources() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(tag.begin(), tag.end(), '/', '-');
    static int made = 0;  // several folders may live in one test
    tag += "-" + std::to_string(++made);
    dir_ =
        std::filesystem::temp_directory_path() / ("cannon-menus-" + std::to_string(::getpid()) + "-" + tag);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempResources() { std::filesystem::remove_all(dir_); }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  void write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }
  void remove(const std::string& file) const { std::filesystem::remove(dir_ / file); }
  [[nodiscard]] std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

/// A screen-space canvas in plain pixels.
inline GameObject& makeCanvas(const std::string& name = "Canvas") {
  GameObject& canvas = Engine::current().CreateObject(name);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  return canvas;
}

/// A pressable box under `parent`: its bottom-left corner at (x, y), 100 × 100 pixels.
inline GameObject& makeBox(GameObject& parent, const std::string& name, float x, float y) {
  GameObject& box = parent.CreateChild(name);
  box.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {x, y}, {100, 100});
  box.AddComponent<Image>();
  return box;
}

/// Presses and releases a finger at the control's centre, then runs the frame that delivers both.
inline void tap(HeadlessDriver& driver, const GameObject& control) {
  const auto centre = driver.engine().module<UiSystem>().screenCenterOf(control);
  ASSERT_TRUE(centre) << control.name << " has no rectangle to press";
  driver.input().pointerDown(0, *centre);
  driver.input().pointerUp(0, *centre);
  driver.step();
}

/// Live objects named exactly `name` that are not about to go.
inline std::vector<GameObject*> named(Engine& engine, const std::string& name) {
  std::vector<GameObject*> out;
  for (GameObject* o : engine.objects()) {
    if (o->name == name && !o->removalPending()) out.push_back(o);
  }
  return out;
}

inline GameObject& only(Engine& engine, const std::string& name) {
  const auto found = named(engine, name);
  if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " objects named " + name);
  return *found.front();
}

/// The error line the engine writes when a hook reaches through an empty handle of this type.
inline std::string missing(const std::string& type) {
  return "MissingReferenceError: no " + type + " is set or found here";
}

}  // namespace menus_test

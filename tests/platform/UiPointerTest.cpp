#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Records the presses and releases it receives, like a fire button.
class PressRecorder : public Component {
 public:
  std::vector<std::string>* events = nullptr;
  bool held = false;
  void OnPointerDown(PointerEvent& e) override {
    held = true;
    if (events) events->push_back(name() + ".down#" + std::to_string(e.pointerId));
  }
  void OnPointerUp(PointerEvent& e) override {
    held = false;
    if (events) events->push_back(name() + ".up#" + std::to_string(e.pointerId));
  }
};

// A canvas in screen pixels (no scaler) on a 1000 × 2000 screen.
GameObject& makeCanvas(Engine& e, const std::string& name = "Canvas", int sortingOrder = 0) {
  auto& canvas = e.CreateObject(name);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return canvas;
}

// A bottom-left anchored box at (x, y) of size (w, h), pivot at its bottom-left corner.
GameObject& makeBox(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  auto& box = parent.CreateChild(name);
  box.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
  box.AddComponent<Image>();
  return box;
}

struct UiFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{"resources", ".", 1000, 2000}};
  std::vector<std::string> events;

  UiSystem& ui() { return driver.engine().module<UiSystem>(); }
  GameObject& object(const std::string& name) { return *driver.engine().Find(name); }
  template <class T>
  T& component(const std::string& name) {
    return *object(name).GetComponent<T>();
  }
};

}  // namespace

TEST_F(UiFixture, ReleaseReachesThePressedControlEvenWhenReleasedElsewhere) {
  driver.registerScene("S", [this](Engine& e) {
    auto& canvas = makeCanvas(e);
    makeBox(canvas, "Fire", 100, 100, 200, 200).AddComponent<PressRecorder>().events = &events;
    makeBox(canvas, "Other", 600, 100, 200, 200).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(0, {200, 200});
  driver.step();
  EXPECT_TRUE(component<PressRecorder>("Fire").held);
  EXPECT_TRUE(ui().isPressed(object("Fire")));
  driver.input().pointerMove(0, {700, 200});
  driver.input().pointerUp(0, {700, 200});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0", "Fire.up#0"}));
  EXPECT_FALSE(ui().isPressed(object("Fire")));
}

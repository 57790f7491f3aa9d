/*
 * Checks two touch controls, a fire button and a joystick area, by sending pointer events and
 * stepping a frame after each. The flags follow press and release, and each press on the area logs
 * its position.
 */
#include <gtest/gtest.h>

#include "cannon/JoyButton.h"
#include "cannon/JoystickAppear.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

TEST(TouchControls, FireButtonIsHeldFromPressToReleaseAndTheAreaLogsEachPress) {
  HeadlessDriver driver(EngineSettings{"resources", ".", 1000, 2000});
  Ref<JoyButton> button;
  Ref<JoystickAppear> area;
  driver.registerScene("S", [&](Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    // Boxes are 200 square and start at (x, 100): Fire covers x 700 to 900, the joystick area 100
    // to 300.
    auto box = [&](const char* name, float x) -> GameObject& {
      GameObject& b = canvas.CreateChild(name);
      b.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {x, 100}, {200, 200});
      b.AddComponent<Image>();
      return b;
    };
    button = box("Fire", 700).AddComponent<JoyButton>();
    area = box("JoystickArea", 100).AddComponent<JoystickAppear>();
  });
  driver.loadScene("S");

  driver.input().pointerDown(0, {800.0f, 150.0f});
  driver.step();
  EXPECT_TRUE(button->pulsado);
  EXPECT_FALSE(area->creado) << "a press reaches only the control under it";
  driver.input().pointerUp(0, {950.0f, 150.0f});
  driver.step();
  EXPECT_FALSE(button->pulsado) << "released, even off the button";

  // The log rounds to one decimal, so 123.375 is written as 123.4.
  driver.input().pointerDown(1, {123.375f, 250.0f});
  driver.step();
  EXPECT_TRUE(area->creado);
  EXPECT_FALSE(button->pulsado);
  driver.input().pointerUp(1, {123.375f, 250.0f});
  driver.step();
  EXPECT_FALSE(area->creado);
  // One unit inside the corner at (300, 100), so it still counts as a press.
  driver.input().pointerDown(2, {299.0f, 101.0f});
  driver.step();
  EXPECT_EQ(driver.log().lines(), (std::vector<std::string>{"(123.4, 250.0)", "(299.0, 101.0)"}));
}

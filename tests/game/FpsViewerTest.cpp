/*
 * Checks the text of the frame rate label: one divided by the scaled length of the current frame,
 * redrawn each frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenusFixture.h"
#include "menus/FpsViewer.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace menus_test;

TEST(FpsViewer, DrawsTheFrameRateOfEachFrameAndInfinityWhilePaused) {
  HeadlessDriver driver{EngineSettings{}, 0.25f};
  driver.registerScene("S", [](Engine& e) { e.CreateObject("Fps").AddComponent<FpsViewer>(); });
  driver.loadScene("S");
  // A reference to the live list, so each later step shows up here without asking again.
  const auto& labels = driver.engine().module<UiSystem>().guiLabels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "FPS : 4");
  EXPECT_EQ(labels[0].rect, (Rect{90.0f, 100.0f, 900.0f, 200.0f}));
  EXPECT_EQ(labels[0].style.fontSize, 30);

  struct Case {
    float frameTime;
    float timeScale;
    std::string text;
  };
  const Case cases[] = {
      {0.3f, 1.0f, "FPS : 3.333333"},  // seven significant digits
      {0.25f, 0.5f, "FPS : 8"},        // the scaled step
      {0.25f, 0.0f, "FPS : Infinity"},
  };
  for (const Case& c : cases) {
    driver.setFrameTime(c.frameTime);
    // The rate follows the product of the two: 0.25 * 0.5 = 0.125 s, and 1 / 0.125 = 8.
    Time::setTimeScale(c.timeScale);
    driver.step();
    ASSERT_EQ(labels.size(), 1u) << "one label per pass, nothing kept from the last";
    EXPECT_EQ(labels[0].text, c.text);
  }
}

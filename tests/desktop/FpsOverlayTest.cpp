/*
 * Checks that FpsOverlay keeps exactly one FPS viewer in a scene when switched on and none when
 * off, across scene loads and toggles. OverlayFixture builds a game, and shows steps a few frames
 * and counts both the drawn labels and the live viewer components, so a leftover or doubled viewer
 * is caught even if only one of the two numbers is wrong.
 */
#include "app/windowed/FpsOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/FpsViewer.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

// The comparison yields 0 or 1, so adding it counts the labels that start with the prefix.
int overlayLabels(Engine& engine) {
  int n = 0;
  for (const auto& label : engine.module<UiSystem>().guiLabels()) n += label.text.rfind("FPS : ", 0) == 0;
  return n;
}

struct OverlayFixture : ::testing::Test {
  EngineSettings settings;
  std::unique_ptr<HeadlessDriver> driver;

  void start() {
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    // Destroys the old driver before the new one is built. Assigning directly would construct the
    // second while the first was still alive.
    driver.reset();
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
  }
  // Labels drawn and viewers alive after a few frames.
  std::pair<int, int> shows() {
    // Frames must run first, so that a scene change or a toggle has taken effect in what is
    // counted.
    driver->step(3);
    return {overlayLabels(driver->engine()),
            static_cast<int>(driver->engine().FindObjectsOfType<FpsViewer>().size())};
  }
};

}  // namespace

TEST_F(OverlayFixture, EverySceneShowsOneOverlayWhenAskedAndNoneOtherwise) {
  for (const bool show : {false, true}) {
    start();
    FpsOverlay overlay(driver->engine(), show);
    const int expected = show ? 1 : 0;
    // Scenes come up more than once, so a viewer carried over from an earlier visit would raise
    // the count.
    for (const char* scene : {"PantallaIni", "Taller", "Scene1", "PantallaIni", "Scene1"}) {
      driver->loadScene(scene);
      EXPECT_EQ(shows(), std::make_pair(expected, expected)) << scene << (show ? " with" : " without");
    }
  }
}

TEST_F(OverlayFixture, TheKeyTurnsItOnAndOffNowAndForTheScenesThatFollow) {
  start();
  FpsOverlay overlay(driver->engine(), false);
  driver->loadScene("Scene1");
  EXPECT_EQ(shows(), std::make_pair(0, 0));
  overlay.toggle();
  EXPECT_TRUE(overlay.shown());
  EXPECT_EQ(shows(), std::make_pair(1, 1)) << "shown at once, in the scene already up";
  driver->loadScene("PantallaIni");
  EXPECT_EQ(shows(), std::make_pair(1, 1));
  overlay.toggle();
  EXPECT_EQ(shows(), std::make_pair(0, 0)) << "hidden at once";
  driver->loadScene("Taller");
  EXPECT_EQ(shows(), std::make_pair(0, 0));
  // Asking twice in a row must not add a second viewer.
  overlay.setShown(true);
  overlay.setShown(true);
  EXPECT_EQ(shows(), std::make_pair(1, 1)) << "never two";
}

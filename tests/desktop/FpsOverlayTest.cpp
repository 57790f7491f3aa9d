#include "app/desktop/FpsOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/FpsViewer.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

int overlayLabels(Engine& engine) {
  int n = 0;
  for (const auto& label : engine.module<UiSystem>().guiLabels()) n += label.text.rfind("FPS : ", 0) == 0;
  return n;
}

}  // namespace

TEST(FpsOverlay, EverySceneShowsOneFrameRateOverlayWhenAsked) {
  for (const bool show : {false, true}) {
    EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    HeadlessDriver driver(settings);
    RegisterGameScenes(driver.engine());
    if (show) FpsOverlay::ShowInEveryScene(driver.engine());
    // Scene1 builds its own overlay: with or without the flag there is exactly one there.
    const std::pair<const char*, int> scenes[] = {{"PantallaIni", show ? 1 : 0},
                                                  {"Taller", show ? 1 : 0},
                                                  {"Scene1", 1},
                                                  {"PantallaIni", show ? 1 : 0}};
    for (const auto& [scene, expected] : scenes) {
      driver.loadScene(scene);
      driver.step(3);
      EXPECT_EQ(overlayLabels(driver.engine()), expected)
          << scene << (show ? " with" : " without") << " the flag";
      EXPECT_EQ(static_cast<int>(driver.engine().FindObjectsOfType<FpsViewer>().size()), expected) << scene;
    }
  }
}

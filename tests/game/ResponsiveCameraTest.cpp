/*
 * Checks that ResponsiveCamera turns on the camera and listener that suit the screen's shape and
 * turns the other pair off. A test loads a scene, changes the screen size in the engine settings
 * and steps a frame, since the switch happens per frame and not when the size is set. The second
 * test leaves the landscape camera unset to see how far each frame gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "screen/ResponsiveCamera.h"

using namespace platform;
using namespace menus_test;

namespace {

struct Orientation : ::testing::Test {
  HeadlessDriver driver;
  Ref<Camera> portrait, landscape;

  // Both cameras start in the state the first frame must undo.
  void load(bool withLandscape) {
    driver.registerScene("S", [this, withLandscape](Engine& e) {
      portrait = e.CreateObject("Portrait").AddComponent<Camera>();
      portrait->gameObject().AddComponent<AudioListener>();
      landscape = e.CreateObject("Landscape").AddComponent<Camera>();
      landscape->gameObject().AddComponent<AudioListener>();
      ResponsiveCamera& r = e.CreateObject("Switch").AddComponent<ResponsiveCamera>();
      r.PortraitCamera = portrait;
      // The landscape object exists either way; only the link to it is left out.
      if (withLandscape) r.LandscapeCamera = landscape;
    });
    driver.loadScene("S");
  }
  void screen(int w, int h) {
    driver.engine().settings().screenWidth = w;
    driver.engine().settings().screenHeight = h;
  }
  // Camera and listener of each: {portrait camera, portrait listener, landscape camera, landscape listener}.
  std::vector<bool> state() {
    return {portrait->enabled, portrait->GetComponent<AudioListener>()->enabled, landscape->enabled,
            landscape->GetComponent<AudioListener>()->enabled};
  }
};

}  // namespace

TEST_F(Orientation, ExactlyOneCameraAndListenerFollowTheScreenEveryFrame) {
  load(true);
  struct Case {
    int w, h;
    bool portrait;
  };
  // The shape changes in both directions, so each pair is seen going off and coming back. A square
  // screen counts as portrait: landscape needs a width greater than the height.
  const Case cases[] = {{1920, 1080, false}, {1080, 1920, true}, {1920, 1080, false}, {1000, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    screen(c.w, c.h);
    driver.step();
    EXPECT_EQ(state(), (std::vector<bool>{c.portrait, c.portrait, !c.portrait, !c.portrait}));
  }
  EXPECT_TRUE(driver.log().lines().empty());
}

TEST_F(Orientation, WithoutALandscapeCameraThePortraitOneStillSwitchesAndEachFrameLogs) {
  load(false);
  screen(1920, 1080);
  driver.step(2);
  EXPECT_FALSE(portrait->enabled);
  EXPECT_FALSE(portrait->GetComponent<AudioListener>()->enabled);
  // The message and the engine's error form a single line. It is expected three times: once from
  // the frame that loadScene runs and once from each of the two steps.
  const std::string line = "No hay camara en Landscape" + missing("Camera");
  EXPECT_EQ(driver.log().lines(), (std::vector<std::string>{line, line, line}));
}

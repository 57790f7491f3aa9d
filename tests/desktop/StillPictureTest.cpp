// The windowed game draws a picture again only when it differs from the last one drawn, so a screen on
// which nothing moves costs next to nothing. These tests hold the game's still screens to that.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/controls/GameControls.h"
#include "platform/backend/HeadlessDriver.h"
#include "render/Frame.h"
#include "render/SceneFrameBuilder.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

// A picture here is the render::Frame built from the engine's state, so two of them are compared
// as data with ==, without drawing to a window.
struct StillPicture : ::testing::Test {
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<GameControls> controls;
  render::SceneFrameBuilder builder;

  // May be called again within one test, as the title and workshop test does. The old controls go
  // before the old driver because they were made on its engine.
  void start(const char* scene) {
    controls.reset();
    driver.reset();
    EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
    controls = std::make_unique<GameControls>(driver->engine());
    driver->loadScene(scene);
    // Movement in a scene's first thirty frames is left out of the comparisons that follow.
    frames(30);
  }
  void TearDown() override {
    controls.reset();
    driver.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      controls->beginFrame();
      driver->step();
    }
  }
  // Building does not step the engine, so the calls in a test show whatever moment the last
  // frames() reached.
  render::Frame picture() {
    render::Frame f;
    builder.build(driver->engine(), f);
    return f;
  }
  /// Whether `n` more frames leave the picture as it is.
  bool stillFor(int n) {
    const render::Frame before = picture();
    frames(n);
    return picture() == before;
  }
};

}  // namespace

TEST_F(StillPicture, TheTitleAndTheWorkshopAreStillPictures) {
  for (const char* scene : {"PantallaIni", "Taller"}) {
    start(scene);
    EXPECT_TRUE(stillFor(60)) << scene;
  }
}

TEST_F(StillPicture, APausedRunIsAStillPictureAndMovesAgainWhenItGoesOn) {
  start("Scene1");
  // Shows that the run does move before the pause, so the stillness found below comes from the
  // pause.
  EXPECT_FALSE(stillFor(1)) << "a run moves every frame";
  ASSERT_TRUE(controls->tap("Pausa"));
  frames(3);
  EXPECT_TRUE(stillFor(60));
  const render::Frame paused = picture();
  // Pressed without a release, so that the button is still held when the next picture is taken.
  ASSERT_TRUE(controls->press("Continuar"));
  frames(1);
  const render::Frame pressed = picture();
  EXPECT_FALSE(pressed == paused) << "a pressed button shows pressed";
  controls->release("Continuar");
  frames(2);
  EXPECT_FALSE(picture() == pressed) << "the menu went";
  EXPECT_FALSE(stillFor(1)) << "and the run moves again";
}

TEST_F(StillPicture, AnyChangeOfThePictureCounts) {
  start("PantallaIni");
  const render::Frame base = picture();
  render::Frame moved = base;
  ASSERT_FALSE(moved.ui.commands().empty());
  moved.ui.clear();
  for (const auto& c : base.ui.commands()) {
    if (const auto* r = std::get_if<render::UiRect>(&c)) {
      render::UiRect shifted = *r;
      shifted.rect.x += 1.0f;
      moved.ui.add(shifted);
    }
  }
  EXPECT_FALSE(moved == base) << "a rectangle one pixel over";
  // Only the fog differs in this copy, so an equality that passed over the lighting would fail
  // here.
  render::Frame relit = base;
  relit.lighting.fogEnd += 1.0f;
  EXPECT_FALSE(relit == base) << "the fog";
  render::Frame highlighted;
  // No frame is stepped after base was built, so the highlight is the one thing that can make the
  // two pictures differ.
  builder.setHighlight(driver->engine().Find("Jugar").get());
  builder.build(driver->engine(), highlighted);
  EXPECT_FALSE(highlighted == base) << "the keyboard's highlight";
}

// Textured UI images drawn for real: a sprite file becomes a texture and its colours reach the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TestDisplay.h"
#include "app/desktop/LeakCheckSupport.h"
#include "app/desktop/SdlWindow.h"
#include "app/windowed/SpriteLibrary.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/Image.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SceneFrameBuilder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr int kSize = 64;

// Keeps the window and the renderer for one test. The renderer draws through the window's graphics
// context, so it is created after the window and destroyed before it.
struct SpritePicture : ::testing::Test {
  desktop_test::TestDisplay display;
  std::unique_ptr<desktop::SdlWindow> window;
  std::unique_ptr<render::Renderer> renderer;
  fs::path resources;

  void SetUp() override {
    // Sets the display and video driver variables, which SDL reads when its video starts, so it
    // has to come before the window is created.
    display.useHere();
    desktop::WindowConfig config;
    config.width = kSize;
    config.height = kSize;
    config.hidden = true;
    config.vsync = false;
    window = std::make_unique<desktop::SdlWindow>(config);
    LeakCheckSupport::KeepGraphicsDriversLoaded();
    renderer = std::make_unique<render::Renderer>(std::string(CANNON_BUILD_DIR) + "/resources");
    resources = fs::temp_directory_path() / ("cannon-sprites-" + std::to_string(getpid()));
    fs::create_directories(resources / "sprites");
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    // With an error code remove_all does not throw on a file system error, so a failed clean-up
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(resources, ec);
  }

  // A picture of one colour, made by drawing it, saved as the sprite `name`.
  void writeSprite(const std::string& name, glm::vec4 colour) {
    // The rectangle covers the whole 8 by 8 target, so each pixel of the saved file has the one
    // colour.
    render::Frame frame;
    render::UiRect r;
    r.rect = {0, 0, 8, 8};
    r.color = colour;
    frame.ui.add(r);
    render::OffscreenTarget target(8, 8);
    target.bind();
    renderer->render(frame, 8, 8);
    // Reads from the target that is bound now, so it must run before the window is bound again.
    render::Image::readFramebuffer(8, 8).writePng((resources / "sprites" / (name + ".png")).string());
    render::OffscreenTarget::bindWindow();
  }

  // Builds the scene's frame as a front end would, with sprite names resolved through the library,
  // and returns the pixels. The lookup holds the library by reference, which is fine because the
  // builder ends with this call.
  render::Image drawScene(Engine& engine, SpriteLibrary& sprites) {
    render::SceneFrameBuilder builder;
    builder.setTextureLookup([&](const std::string& n) { return sprites.texture(n); });
    render::Frame frame;
    builder.build(engine, frame);
    render::OffscreenTarget target(kSize, kSize);
    target.bind();
    renderer->render(frame, kSize, kSize);
    render::Image image = render::Image::readFramebuffer(kSize, kSize);
    render::OffscreenTarget::bindWindow();
    return image;
  }
};

}  // namespace

TEST_F(SpritePicture, AnImageWithASpriteShowsItsPictureAndAMissingOneIsAPlainColour) {
  writeSprite("badge", {1, 0, 1, 1});
  // The engine's screen has the size of the target, so UI positions and pixels agree. The sprites
  // come from the fixture's directory, handed to SpriteLibrary below, not from the directory named
  // here.
  HeadlessDriver driver{EngineSettings{"resources", ".", kSize, kSize}};
  driver.registerScene("S", [](Engine& e) {
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    auto& left = canvas.CreateChild("Left");
    // The first two pairs are anchors, as fractions of the parent: with no offsets this child
    // covers x from 0 to 32 of 64, and its sibling covers 32 to 64.
    left.AddComponent<RectTransform>().set({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    left.AddComponent<Image>().sprite = "badge";
    auto& right = canvas.CreateChild("Right");
    right.AddComponent<RectTransform>().set({0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    auto& plain = right.AddComponent<Image>();
    plain.sprite = "nowhere";
    plain.color = {0, 1, 0, 1};
  });
  driver.loadScene("S");
  SpriteLibrary sprites(*renderer, resources.string());
  const render::Image image = drawScene(driver.engine(), sprites);
  // The points sampled are (16, 32) and (48, 32), the middle of each half and far from the edges,
  // where blending could change the colour.
  EXPECT_EQ(image.pixel(kSize / 4, kSize / 2), glm::u8vec4(255, 0, 255, 255));
  EXPECT_EQ(image.pixel(kSize * 3 / 4, kSize / 2), glm::u8vec4(0, 255, 0, 255));
  EXPECT_NE(sprites.texture("badge"), 0u);
  EXPECT_EQ(sprites.texture("nowhere"), 0u);
  int missing = 0;
  for (const std::string& line : driver.log().lines()) {
    // A search from position 0 that must match at 0 is a prefix test. The missing sprite has been
    // looked up for the drawing and again just above, so a line per lookup would be counted more
    // than once.
    if (line.rfind("sprite \"nowhere\"", 0) != 0) continue;
    ++missing;
    EXPECT_NE(line.find("nowhere.png"), std::string::npos) << "the line names the file: " << line;
  }
  EXPECT_EQ(missing, 1) << "one line, however often the sprite is drawn";
}

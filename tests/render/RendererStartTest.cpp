// A renderer straight after construction has compiled only what a screen of UI needs; what it draws
// before the rest is compiled must be exactly what it draws after.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GlHarness.h"
#include "PixelTools.h"
#include "SceneHelpers.h"
#include "render/GlApi.h"
#include "render/OffscreenTarget.h"

namespace render_test {
namespace {

using render::Frame;
using render::Image;

// Gives each test a renderer of its own, since the state before compileRest() can be seen only
// once in a renderer's life.
class RendererStartTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A fatal failure inside GlTest::SetUp returns from that function alone, so it has to be asked
    // for here before a renderer is built.
    if (HasFatalFailure()) return;
    fresh_ = std::make_unique<render::Renderer>(std::string(CANNON_BUILD_DIR) + "/resources");
  }
  void TearDown() override { fresh_.reset(); }

  // Draws with the test's own renderer into a target of the frame's size. The pixels must be read
  // while the target is bound; the window is bound again afterwards so that later drawing does not
  // land in a target that is gone. The GL error check is an EXPECT because a fatal ASSERT cannot
  // be used in a function that returns a value.
  Image drawFresh(const Frame& frame, int width, int height) {
    render::OffscreenTarget target(width, height);
    target.bind();
    fresh_->render(frame, width, height);
    Image image = Image::readFramebuffer(width, height);
    render::OffscreenTarget::bindWindow();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return image;
  }

  std::unique_ptr<render::Renderer> fresh_;
};

// Feeds the failure messages: -1 for pictures of different size, otherwise the number of pixels
// that are not exactly equal, alpha included.
int differingPixels(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

// Big plain shapes (the runs the plain-colour program draws), small ones, blending, text and a
// textured rect, so every kind of UI run is in the picture.
Frame titleLikeFrame(render::TextureId texture) {
  Frame frame;
  const auto addRect = [&frame](glm::vec4 rect, glm::vec4 color) {
    render::UiRect r;
    r.rect = rect;
    r.color = color;
    frame.ui.add(r);
  };
  addRect({0, 0, 270, 480}, {0.1f, 0.18f, 0.4f, 1.0f});      // background
  addRect({30, 250, 210, 50}, {0.98f, 0.62f, 0.13f, 1.0f});  // button
  // Covers the button from x = 30 to 190 and leaves 190 to 240 bare. Those 50 x 50 = 2500 pixels
  // keep the button's plain colour, which is what the test's limit of 2000 relies on.
  addRect({10, 200, 180, 200}, {0.3f, 0.9f, 0.5f, 0.37f});   // veil
  addRect({5, 5, 6, 4}, {1.0f, 0.2f, 0.6f, 0.8f});           // chip
  render::UiText title;
  title.text = "CANNON RUN";
  title.rect = {0, 60, 270, 60};
  title.pixelSize = 34;
  title.color = {1, 1, 1, 1};
  frame.ui.add(title);
  render::UiCircle ring;
  ring.center = {200, 400};
  ring.radius = 50;
  ring.innerRadius = 30;
  ring.color = {0.9f, 0.9f, 0.95f, 0.55f};
  frame.ui.add(ring);
  render::UiBar bar;
  bar.rect = {20, 440, 230, 16};
  bar.fill = 0.4f;
  bar.color = {0.8f, 0.1f, 0.1f, 1.0f};
  bar.background = {0.0f, 0.0f, 0.0f, 0.5f};
  frame.ui.add(bar);
  render::UiRect picture;
  picture.rect = {100, 320, 40, 40};
  picture.texture = texture;
  frame.ui.add(picture);
  return frame;
}

TEST_F(RendererStartTest, TheFirstUiFrameIsThePictureOfEveryLaterOne) {
  // Has to hold before the first draw, or both pictures would come from a fully compiled renderer
  // and the comparison would prove nothing.
  ASSERT_FALSE(fresh_->restCompiled());
  const std::uint8_t checker[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const render::TextureId texture = fresh_->createTexture(2, 2, checker, false);
  const Frame frame = titleLikeFrame(texture);
  const Image first = drawFresh(frame, 270, 480);
  EXPECT_FALSE(fresh_->restCompiled()) << "a screen of UI compiles nothing more";
  ASSERT_GT(statsOf(first, {0.98f, 0.62f, 0.13f}, 4).count, 2000) << "the button beside the veil is drawn";

  // The same renderer, texture and frame are used again, so the compile step is the one thing that
  // changes between the two pictures.
  fresh_->compileRest();
  EXPECT_TRUE(fresh_->restCompiled());
  const Image later = drawFresh(frame, 270, 480);
  ASSERT_EQ(later.width(), first.width());
  EXPECT_TRUE(later.pixels() == first.pixels())
      << differingPixels(first, later) << " pixels differ between the first frame and a later one";
}

TEST_F(RendererStartTest, AFrameWithCamerasBeforeTheRestIsCompiledDrawsIts3DAnyway) {
  Frame frame = flatFrame({0.5f, 0.5f, 0.5f});
  frame.meshes.push_back(boxAt({0, 0, 5}, {1, 1, 1}, {1, 0, 0}));
  // The half-transparent box brings blending into the comparison. It stands to the right of the
  // red box and does not cover it, so the red count below is unaffected.
  frame.meshes.push_back(boxAt({1, 0.5f, 4}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 0.5f));
  const Image first = drawFresh(frame, 200, 300);
  EXPECT_GT(statsOf(first, {1, 0, 0}).count, 200) << "the 3D pass was built for the frame that needs it";
  // The reference comes from the fixture's draw() and not from fresh_, so two separate renderers
  // must agree on every byte.
  const Image usual = draw(frame, 200, 300);
  EXPECT_TRUE(first.pixels() == usual.pixels())
      << differingPixels(first, usual) << " pixels differ from a renderer set up in full";
}

}  // namespace
}  // namespace render_test

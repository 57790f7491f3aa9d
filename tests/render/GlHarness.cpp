/*
 * Keeps the one GL window and renderer that a test process shares. The first GlHarness::instance
 * call opens the window, on the given display or a private X server, and then builds the renderer;
 * later calls reuse both. Tests reach it through GlTest, and a gtest environment releases
 * everything once they have run.
 */
#include "GlHarness.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "XvfbServer.h"
#include "app/desktop/LeakCheckSupport.h"
#include "render/OffscreenTarget.h"

namespace render_test {
namespace {

GlHarness* current = nullptr;
// Text of the first failed start. Once it is set, instance() throws it again at once instead of
// repeating the whole start for each GL test.
std::string failure;

class HarnessEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { GlHarness::shutdown(); }
};

// The variable exists so that the registration runs during static initialisation; gtest takes
// ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);

desktop::WindowConfig hiddenWindow() {
  desktop::WindowConfig config;
  config.width = 320;
  config.height = 480;
  config.hidden = true;
  config.vsync = false;
  config.title = "render tests";
  return config;
}

}  // namespace

GlHarness::GlHarness() {
  // The window brings the GL context, so it has to exist before the renderer creates its GL
  // objects.
  openWindow();
  LeakCheckSupport::KeepGraphicsDriversLoaded();
  renderer_ = std::make_unique<render::Renderer>(std::string(CANNON_BUILD_DIR) + "/resources");
  // The pictures tested are the ones of every frame after a game's first.
  renderer_->compileRest();
}

void GlHarness::openWindow() {
  // The final 0 keeps a value the caller has already set. This comes before any window is opened
  // because Mesa reads it when the driver starts.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0' && XvfbServer::displayAnswers(display)) {
    try {
      window_ = std::make_unique<desktop::SdlWindow>(hiddenWindow());
      return;
    } catch (const std::exception&) {
      // The display we were given does not work; fall back to our own server.
    }
  }
  xvfb_ = std::make_unique<XvfbServer>();
  // SDL finds the X server through the environment, so the private display has to replace the
  // given one before the window is made.
  setenv("DISPLAY", xvfb_->display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  window_ = std::make_unique<desktop::SdlWindow>(hiddenWindow());
}

GlHarness::~GlHarness() {
  // GL objects go before the context, the context before the X server.
  renderer_.reset();
  window_.reset();
  xvfb_.reset();
}

GlHarness& GlHarness::instance() {
  if (current == nullptr) {
    if (!failure.empty()) throw std::runtime_error(failure);
    try {
      current = new GlHarness();
    } catch (const std::exception& e) {
      failure = e.what();
      throw;
    }
  }
  return *current;
}

void GlHarness::shutdown() {
  // Deleting null does nothing, so this also works when no test has asked for GL.
  delete current;
  current = nullptr;
}

render::Image GlHarness::draw(const render::Frame& frame, int width, int height) {
  render::OffscreenTarget target(width, height);
  target.bind();
  renderer_->render(frame, width, height);
  // The pixels are read while the offscreen target is still bound; after bindWindow they would
  // come from the window.
  render::Image image = render::Image::readFramebuffer(width, height);
  render::OffscreenTarget::bindWindow();
  const GLenum error = glGetError();
  EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR))
      << "GL error 0x" << std::hex << error << " while drawing";
  return image;
}

void GlTest::SetUp() {
  try {
    GlHarness::instance();
  } catch (const std::exception& e) {
    // A fatal failure in SetUp makes gtest skip the test body, which would otherwise use a harness
    // that does not exist.
    FAIL() << "no GL ES 3 context for the render tests: " << e.what();
  }
}

}  // namespace render_test

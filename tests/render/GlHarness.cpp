#include "GlHarness.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "XvfbServer.h"
#include "render/OffscreenTarget.h"

#if defined(__SANITIZE_ADDRESS__)
#define CANNON_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANNON_LSAN 1
#endif
#endif

#ifdef CANNON_LSAN
// SDL opens a D-Bus connection that libdbus never frees; that block is not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace render_test {
namespace {

GlHarness* current = nullptr;
std::string failure;

class HarnessEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { GlHarness::shutdown(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);

// Mesa unloads its driver module when the context goes; the blocks the driver still holds then look leaked
// because the globals that pointed at them are gone. Keeping the module mapped keeps them reachable.
void keepGraphicsDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos) {
          // RTLD_NOLOAD only marks the already-loaded module; the reference it adds is never dropped.
          dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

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
  openWindow();
  keepGraphicsDriversLoaded();
  renderer_ = std::make_unique<render::Renderer>(std::string(CANNON_BUILD_DIR) + "/resources");
  // The pictures tested are the ones of every frame after a game's first.
  renderer_->compileRest();
}

void GlHarness::openWindow() {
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
  delete current;
  current = nullptr;
}

render::Image GlHarness::draw(const render::Frame& frame, int width, int height) {
  render::OffscreenTarget target(width, height);
  target.bind();
  renderer_->render(frame, width, height);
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
    FAIL() << "no GL ES 3 context for the render tests: " << e.what();
  }
}

}  // namespace render_test

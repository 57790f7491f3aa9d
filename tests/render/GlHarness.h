#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/desktop/SdlWindow.h"
#include "render/Frame.h"
#include "render/Image.h"
#include "render/Renderer.h"

namespace render_test {

class XvfbServer;

/// One hidden GL ES window and renderer per test process, made on first use. When no display is set
/// (or the one set does not work) a private Xvfb is started; Mesa's software rasteriser is requested so
/// pictures are the same on every machine.
class GlHarness {
 public:
  static GlHarness& instance();
  /// Releases the window, the renderer and the X server (registered as a gtest environment tear-down).
  static void shutdown();

  render::Renderer& renderer() { return *renderer_; }
  desktop::SdlWindow& window() { return *window_; }
  /// Draws `frame` into a fresh offscreen target of the given size and reads it back.
  render::Image draw(const render::Frame& frame, int width, int height);

 private:
  GlHarness();
  ~GlHarness();
  void openWindow();

  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<desktop::SdlWindow> window_;
  std::unique_ptr<render::Renderer> renderer_;
};

/// Base fixture of the tests that need GL: it fails (rather than crashes) when no context can be made.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  render::Renderer& renderer() { return GlHarness::instance().renderer(); }
  render::Image draw(const render::Frame& frame, int width, int height) {
    return GlHarness::instance().draw(frame, width, height);
  }
};

}  // namespace render_test

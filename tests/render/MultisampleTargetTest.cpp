#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "GlHarness.h"
#include "render/GlApi.h"
#include "render/Image.h"
#include "render/MultisampleTarget.h"
#include "render/OffscreenTarget.h"
#include "render/SampleResolver.h"
#include "render/ShaderProgram.h"

namespace render_test {
namespace {

using render::Image;
using render::MultisampleTarget;

constexpr const char* kTriangleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kTriangleFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Two slanted triangles with colours blended across them: every resolve rounds a mean of unlike samples.
void drawSlantedTriangles() {
  static const float kVertices[] = {
      -0.9f, -0.8f,  1, 0, 0, 1, 0.7f,  -0.3f, 0, 1, 0, 1, -0.2f, 0.9f, 0, 0, 1, 1,
      -0.1f, -0.95f, 1, 1, 0, 1, 0.95f, 0.6f,  0, 1, 1, 1, 0.3f,  0.2f, 1, 0, 1, 0.5f,
  };
  static const render::ShaderProgram program("test triangles", kTriangleVertexShader,
                                             kTriangleFragmentShader);
  GLuint vao = 0;
  GLuint buffer = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  program.use();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
}

// The triangles drawn through `samples` at `size` x `size` and resolved at (x, y) of a grey surface.
Image resolved(MultisampleTarget& samples, int size, int surfaceWidth, int surfaceHeight, int x, int y) {
  render::OffscreenTarget surface(surfaceWidth, surfaceHeight);
  surface.bind();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  EXPECT_TRUE(samples.begin(size, size, 4));
  glViewport(0, 0, size, size);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawSlantedTriangles();
  samples.resolveInto(static_cast<unsigned>(target), x, y);
  glDisable(GL_SCISSOR_TEST);
  Image image = Image::readFramebuffer(surfaceWidth, surfaceHeight);
  render::OffscreenTarget::bindWindow();
  return image;
}

int betweenShades(const Image& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const glm::u8vec4 p = image.pixel(x, y);
      const int brightest = std::max({p.r, p.g, p.b});
      count += brightest > 30 && brightest < 225 && p != glm::u8vec4(128, 128, 128, 255) ? 1 : 0;
    }
  }
  return count;
}

class MultisampleTargetTest : public GlTest {};

TEST_F(MultisampleTargetTest, ShaderResolveMatchesTheBlitPixelForPixelWhereverThePictureGoes) {
  if (!render::SampleResolver::Supported()) GTEST_SKIP() << "this context has no OpenGL ES 3.1";
  MultisampleTarget blit(false);
  MultisampleTarget shader(true);
  // Whole surface, then an area off its corner (a picture between bars), then a smaller size again.
  struct Case {
    int size, surfaceWidth, surfaceHeight, x, y;
  };
  for (const Case& c : {Case{96, 96, 96, 0, 0}, Case{96, 160, 120, 40, 17}, Case{64, 64, 64, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.size << " at " << c.x << "," << c.y);
    const Image byBlit = resolved(blit, c.size, c.surfaceWidth, c.surfaceHeight, c.x, c.y);
    const Image byShader = resolved(shader, c.size, c.surfaceWidth, c.surfaceHeight, c.x, c.y);
    ASSERT_EQ(byShader.pixels(), byBlit.pixels());
    // Smoothed indeed: edge pixels are means, not the stairs of one sample a pixel.
    EXPECT_GT(betweenShades(byShader), c.size);
    // Outside the area the surface is untouched (rows counted from the bottom in GL, the top here).
    if (c.x > 0) {
      EXPECT_EQ(byShader.pixel(c.x - 1, c.surfaceHeight - c.y - 1), glm::u8vec4(128, 128, 128, 255));
      EXPECT_EQ(byShader.pixel(c.x + c.size, 0), glm::u8vec4(128, 128, 128, 255));
    }
  }
}

}  // namespace
}  // namespace render_test

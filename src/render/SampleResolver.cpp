/*
 * Averages the samples of a multisampled colour texture with a shader. The static functions make,
 * attach and delete the texture, which the caller owns; an instance holds the program and vertex
 * array that resolve() uses to draw one triangle over the target area. Under Emscripten the
 * constructor throws, so Supported() should be asked first.
 */
#include "render/SampleResolver.h"

#include <string>

#include "render/GlApi.h"
#include "render/RenderError.h"
#include "render/ShaderProgram.h"

namespace render {
namespace {

#ifndef __EMSCRIPTEN__
// A triangle that covers the viewport, from the vertex index alone.
constexpr const char* kResolveVertexShader = R"(#version 310 es
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// The mean of the samples, summed in order and scaled once, as a blit's resolve does.
constexpr const char* kResolveFragmentShader = R"(#version 310 es
precision highp float;
uniform highp sampler2DMS u_samples;
uniform int u_count;
uniform ivec2 u_origin;
out vec4 o_color;
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy) - u_origin;
  vec4 sum = vec4(0.0);
  for (int i = 0; i < u_count; ++i) sum += texelFetch(u_samples, texel, i);
  o_color = sum * (1.0 / float(u_count));
}
)";
#endif

}  // namespace

// Multisampled textures and the shader version used here arrived with OpenGL ES 3.1.
bool SampleResolver::Supported() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 3 || (major == 3 && minor >= 1);
#endif
}

// Returns 0 when the driver refuses the size or sample count. Old errors are read away first, at
// most eight, so a context that keeps reporting errors cannot hang the loop.
unsigned SampleResolver::CreateColorTexture(int width, int height, int samples) {
#ifdef __EMSCRIPTEN__
  (void)width;
  (void)height;
  (void)samples;
  return 0;
#else
  // Only this call's errors count.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
  // Fixed sample positions, as a multisampled renderbuffer has them.
  glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
#endif
}

// Acts on the framebuffer currently bound, so the caller binds its own first.
void SampleResolver::AttachColorTexture(unsigned texture) {
#ifdef __EMSCRIPTEN__
  (void)texture;
#else
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
#endif
}

void SampleResolver::DeleteColorTexture(unsigned texture) {
  if (texture != 0) glDeleteTextures(1, &texture);
}

SampleResolver::SampleResolver() {
#ifdef __EMSCRIPTEN__
  throw RenderError("resolving samples with a shader needs OpenGL ES 3.1");
#else
  program_ = std::make_unique<ShaderProgram>("sample resolve", kResolveVertexShader, kResolveFragmentShader);
  uSamples_ = program_->uniform("u_samples");
  uCount_ = program_->uniform("u_count");
  uOrigin_ = program_->uniform("u_origin");
  // Stays without attributes, since the vertex shader works out its corners from gl_VertexID.
  glGenVertexArrays(1, &vao_);
#endif
}

SampleResolver::~SampleResolver() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void SampleResolver::resolve(unsigned texture, int samples, int x, int y, int width, int height) const {
#ifdef __EMSCRIPTEN__
  (void)texture;
  (void)samples;
  (void)x;
  (void)y;
  (void)width;
  (void)height;
#else
  // Blending would mix in the target's old colours, and a depth or cull test could drop the
  // triangle. All three stay off afterwards, so a later pass must enable what it needs.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(x, y, width, height);
  glScissor(x, y, width, height);
  program_->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
  glUniform1i(uSamples_, 0);
  // Must not exceed the samples the texture has, as the shader fetches every index below it.
  glUniform1i(uCount_, samples);
  // Turns window pixels into texels: with x = 100, pixel column 100 reads texel column 0.
  glUniform2i(uOrigin_, x, y);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#endif
}

}  // namespace render

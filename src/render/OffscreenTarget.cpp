/*
 * Builds a framebuffer from two renderbuffers in the constructor, binds it on request and deletes
 * all three names in the destructor. Construction leaves the window framebuffer bound, so bind()
 * must come before drawing or reading here. The size is fixed for the object's life, and a current
 * GL context is needed throughout.
 */
#include "render/OffscreenTarget.h"

#include <string>

#include "render/GlApi.h"
#include "render/RenderError.h"

namespace render {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL name exists, so this throw has nothing to free.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    throw RenderError("offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                      " is outside 1.." + std::to_string(maxSize));
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // A constructor that throws never reaches its destructor, so the names are deleted here.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    throw RenderError("offscreen framebuffer is incomplete (status " + std::to_string(status) + ")");
  }
}

OffscreenTarget::~OffscreenTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// Static because framebuffer 0 belongs to the context and not to an object.
void OffscreenTarget::bindWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace render

/*
 * Gives the renderer a multisampled framebuffer to draw into and then averages its samples into an
 * ordinary one. begin() builds or reuses the target and binds it; after the drawing, resolveInto()
 * copies the picture to its place. There are two ways to resolve, a shader reading a multisampled
 * texture or a pair of blits, and whether resolver_ is set decides between them. begin() tries the
 * shader first when asked to and falls back to the blits.
 */
#include "render/MultisampleTarget.h"

#include "render/GlApi.h"
#include "render/RenderError.h"
#include "render/SampleResolver.h"

namespace render {

// Only stores the preference; GL objects are made in begin(), which clears the flag if the shader
// way fails.
MultisampleTarget::MultisampleTarget(bool resolveByShader) : resolveByShader_(resolveByShader) {}

MultisampleTarget::~MultisampleTarget() {
  release();
}

// Also used on half-built targets: GL ignores the name 0 when deleting framebuffers and
// renderbuffers. Zeroing the size makes the next begin() rebuild.
void MultisampleTarget::release() {
  glDeleteFramebuffers(1, &multisampled_);
  glDeleteFramebuffers(1, &resolved_);
  glDeleteRenderbuffers(1, &colorSamples_);
  glDeleteRenderbuffers(1, &depthSamples_);
  glDeleteRenderbuffers(1, &resolvedColor_);
  SampleResolver::DeleteColorTexture(colorTexture_);
  colorTexture_ = 0;
  multisampled_ = resolved_ = colorSamples_ = depthSamples_ = resolvedColor_ = 0;
  width_ = height_ = samples_ = 0;
}

// Returns true with the multisampled framebuffer bound, or false when there is none to draw into.
// Fewer than 2 samples would leave nothing to resolve. Setting the viewport and clearing are left
// to the caller.
bool MultisampleTarget::begin(int width, int height, int samples) {
  if (failed_ || width <= 0 || height <= 0 || samples < 2) return false;
  // The same size and sample count reuse the existing target, so allocation happens only on a
  // change.
  if (width != width_ || height != height_ || samples != samples_) {
    release();
    if (resolveByShader_ && !resolver_ && SampleResolver::Supported()) {
      try {
        resolver_ = std::make_unique<SampleResolver>();
      } catch (const RenderError&) {
        resolveByShader_ = false;  // the blit resolves the same pixels, only slower here
      }
    }
    bool ok = resolver_ && makeTextureTarget(width, height, samples);
    if (!ok && resolver_) {
      release();
      // The resolver must go as well as its target, because resolveInto() takes its presence to
      // mean that colorTexture_ holds the picture.
      resolver_.reset();
      resolveByShader_ = false;
    }
    if (!ok) ok = makeBlitTargets(width, height, samples);
    if (!ok) {
      release();
      // Remembered so that later calls return at once instead of retrying the allocation each
      // time.
      failed_ = true;
      return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  return true;
}

// The colour goes into a texture so the resolve shader can read it, while depth is only tested
// against and can be a renderbuffer. On failure the objects made so far are left for release().
bool MultisampleTarget::makeTextureTarget(int width, int height, int samples) {
  colorTexture_ = SampleResolver::CreateColorTexture(width, height, samples);
  if (colorTexture_ == 0) return false;
  glGenFramebuffers(1, &multisampled_);
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  SampleResolver::AttachColorTexture(colorTexture_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool MultisampleTarget::makeBlitTargets(int width, int height, int samples) {
  glGenFramebuffers(1, &multisampled_);
  glGenFramebuffers(1, &resolved_);
  glGenRenderbuffers(1, &colorSamples_);
  glGenRenderbuffers(1, &depthSamples_);
  glGenRenderbuffers(1, &resolvedColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_);
  // The check applies to the framebuffer currently bound, so it has to come before the other one
  // is bound.
  const bool resolvedOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthSamples_);
  const bool multisampledOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  return resolvedOk && multisampledOk;
}

void MultisampleTarget::resolveInto(unsigned target, int x, int y) const {
  if (resolver_) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    resolver_->resolve(colorTexture_, samples_, x, y, width_, height_);
    return;
  }
  // The scissor test clips blits too, so it is off during the copies. It is enabled at the end
  // whatever its state was before.
  glDisable(GL_SCISSOR_TEST);
  // Samples resolve only between buffers of one format and size; the second copy may then convert to
  // whatever the target's format is.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // The offset is applied only in this second copy: an 800 x 600 picture at (100, 50) fills x 100
  // to 900 and y 50 to 650.
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Leaves the target bound for both reading and drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glEnable(GL_SCISSOR_TEST);
}

}  // namespace render

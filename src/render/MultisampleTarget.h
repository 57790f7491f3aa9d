#pragma once

#include <memory>

namespace render {

class SampleResolver;

/// A multisampled colour and depth buffer the 3D pass draws into, resolved onto the real target
/// afterwards: smooth edges on any framebuffer, also one without samples of its own. Made lazily at the
/// size asked for; when the driver cannot make it, it says so once and the caller draws directly.
class MultisampleTarget {
 public:
  /// With `resolveByShader` (and OpenGL ES 3.1) the colour samples live in a texture that a shader of
  /// ours averages, instead of being resolved by a blit: for software rasterisers, whose blit builds an
  /// uncached shader on every launch.
  explicit MultisampleTarget(bool resolveByShader = false);
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Binds a `samples`-sample buffer of this size for drawing; false (nothing bound) when it cannot be made.
  bool begin(int width, int height, int samples);
  /// Resolves the picture into the area (x, y from the bottom-left) of `target` and binds `target` again.
  void resolveInto(unsigned target, int x, int y) const;

 private:
  void release();
  bool makeTextureTarget(int width, int height, int samples);
  bool makeBlitTargets(int width, int height, int samples);

  bool resolveByShader_ = false;
  std::unique_ptr<SampleResolver> resolver_;
  unsigned colorTexture_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool failed_ = false;
  unsigned multisampled_ = 0;
  unsigned colorSamples_ = 0;
  unsigned depthSamples_ = 0;
  unsigned resolved_ = 0;
  unsigned resolvedColor_ = 0;
};

}  // namespace render

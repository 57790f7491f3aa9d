#pragma once

namespace render {

/// A multisampled colour and depth buffer the 3D pass draws into, resolved onto the real target
/// afterwards: smooth edges on any framebuffer, also one without samples of its own. Made lazily at the
/// size asked for; when the driver cannot make it, it says so once and the caller draws directly.
class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Binds a `samples`-sample buffer of this size for drawing; false (nothing bound) when it cannot be made.
  bool begin(int width, int height, int samples);
  /// Resolves the picture into the area (x, y from the bottom-left) of `target` and binds `target` again.
  void resolveInto(unsigned target, int x, int y) const;

 private:
  void release();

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

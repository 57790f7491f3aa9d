#pragma once

#include <memory>

namespace render {

class ShaderProgram;

/// Averages a multisampled colour texture's samples onto the bound framebuffer with a small fragment
/// shader of our own (OpenGL ES 3.1). A software rasteriser resolves a blit with a shader it builds
/// afresh on every launch, where a program of ours comes from its shader cache after the first.
class SampleResolver {
 public:
  /// Whether the current context can: OpenGL ES 3.1 or later (never WebGL2).
  [[nodiscard]] static bool Supported();
  /// A `samples`-sample RGBA8 texture of that size to draw into; 0 when the driver cannot make one.
  [[nodiscard]] static unsigned CreateColorTexture(int width, int height, int samples);
  /// Makes it the bound framebuffer's first colour attachment.
  static void AttachColorTexture(unsigned texture);
  static void DeleteColorTexture(unsigned texture);

  SampleResolver();
  ~SampleResolver();
  SampleResolver(const SampleResolver&) = delete;
  SampleResolver& operator=(const SampleResolver&) = delete;

  /// Draws the texture's averaged pixels into the area (x, y from the bottom-left, the texture's size)
  /// of the bound framebuffer; leaves blending, depth test and culling off.
  void resolve(unsigned texture, int samples, int x, int y, int width, int height) const;

 private:
  // The browser build never makes one.
  std::unique_ptr<ShaderProgram> program_;
  [[maybe_unused]] int uSamples_ = -1;
  [[maybe_unused]] int uCount_ = -1;
  [[maybe_unused]] int uOrigin_ = -1;
  unsigned vao_ = 0;
};

}  // namespace render

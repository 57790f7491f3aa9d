#pragma once

namespace render {

/// A framebuffer object with an RGBA8 colour and a 24-bit depth buffer, for screenshots and tests that
/// must not depend on a visible window.
class OffscreenTarget {
 public:
  /// Throws RenderError when the size is bad or the framebuffer is incomplete.
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  /// Directs drawing and reading to this target.
  void bind() const;
  /// Directs drawing and reading back to the window.
  static void bindWindow();
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }

 private:
  int width_;
  int height_;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};

}  // namespace render

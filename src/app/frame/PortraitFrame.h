#pragma once

#include <optional>

/// A rectangle in pixels with a top-left origin.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A point in pixels with a top-left origin.
struct PixelPoint {
  float x = 0.0f;
  float y = 0.0f;
};

/// Where the game's portrait picture goes in a drawable surface of any shape: the whole surface while
/// its shape lies between a 16:9 phone and the tallest phone the layout adapts to, otherwise the
/// largest centred rectangle at the nearest of those two shapes, with bars filling the rest. The
/// frame's size is the screen size the engine is given, so every scene lays itself out for a phone.
/// No window system here: the desktop and web front ends share it.
class PortraitFrame {
 public:
  /// Width over height of the widest frame: a 16:9 phone held upright.
  static constexpr double kWidestAspect = 9.0 / 16.0;
  /// Width over height of the narrowest frame: a 20:9 phone held upright.
  static constexpr double kNarrowestAspect = 9.0 / 20.0;

  PortraitFrame() = default;
  PortraitFrame(int drawableWidth, int drawableHeight) { resize(drawableWidth, drawableHeight); }

  /// The largest rectangle of the shape of `width` x `height` centred in `within`: a picture laid out for
  /// another screen (a replay's) shown whole, with bars where the shapes differ.
  [[nodiscard]] static PixelRect Fit(const PixelRect& within, int width, int height) noexcept;

  /// Fits the frame to a new drawable size; a size without area keeps the previous frame.
  void resize(int drawableWidth, int drawableHeight);

  /// The frame within the drawable surface.
  [[nodiscard]] PixelRect rect() const noexcept { return rect_; }
  /// The engine's screen size: the frame's size.
  [[nodiscard]] int width() const noexcept { return rect_.width; }
  [[nodiscard]] int height() const noexcept { return rect_.height; }
  [[nodiscard]] int drawableWidth() const noexcept { return drawableWidth_; }
  [[nodiscard]] int drawableHeight() const noexcept { return drawableHeight_; }

  /// True where the drawable surface shows a bar rather than the game.
  [[nodiscard]] bool onBar(float x, float y) const noexcept;
  /// A drawable position as a position in the frame (top-left origin); empty on a bar.
  [[nodiscard]] std::optional<PixelPoint> toFrame(float x, float y) const noexcept;
  /// A drawable position moved into the frame: on a bar it is held to the frame's nearest edge. For a
  /// finger that slides off the picture while it is held down.
  [[nodiscard]] PixelPoint clampToFrame(float x, float y) const noexcept;

 private:
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  PixelRect rect_;
};

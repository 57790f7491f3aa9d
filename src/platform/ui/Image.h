#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A coloured or textured rectangle, optionally drawn only in part (bars, radial timers).
class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  /// Texture name for the renderer; empty draws a plain rectangle in `color`.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Where the fill starts: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
  /// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
  int fillOrigin = 0;
  /// Radial360: fill clockwise from the origin.
  bool fillClockwise = true;
  /// Keep the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;

  [[nodiscard]] float fillAmount() const noexcept { return fillAmount_; }
  /// Clamped to 0..1; NaN counts as 0, so a bar never shows a value outside its range.
  void setFillAmount(float value) noexcept;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform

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
  /// How a plain image is framed, in canvas units: rounded corners, an outline inside its edge, a drop
  /// shadow below it (a pressed one sinks onto its shadow), a lighter top for a raised face. All 0 (the
  /// default) is a square, flat rectangle.
  float cornerRadius = 0.0f;
  float outlineWidth = 0.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float shadowOffset = 0.0f;
  bool bevel = false;

  [[nodiscard]] float fillAmount() const noexcept { return fillAmount_; }
  /// Clamped to 0..1; NaN counts as 0, so a bar never shows a value outside its range.
  void setFillAmount(float value) noexcept;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

/// Scales a canvas with the screen size: the layout is made for `referenceResolution` and grows or
/// shrinks with the screen, matching its width, its height or a blend of the two.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{800.0f, 600.0f};
  /// 0 matches the width, 1 the height; between them a blend in log space. Clamped to 0..1 when used.
  float matchWidthOrHeight = 0.0f;

  /// 2^lerp(log2(w / refW), log2(h / refH), match) for the current screen; 1 for degenerate sizes.
  [[nodiscard]] float scaleFactor() const;
  /// The same for a given screen size.
  [[nodiscard]] float scaleFactorFor(float screenWidth, float screenHeight) const;

 private:
  [[nodiscard]] float computeFactor(float screenWidth, float screenHeight) const;
  // The last answer and what it was worked out from: the screen rarely changes.
  struct Inputs {
    float width, height, referenceWidth, referenceHeight, match;
  };
  mutable Inputs lastInputs_{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  mutable float lastFactor_ = 1.0f;
};

}  // namespace platform

/*
 * Turns a screen size into a canvas scale factor. The current size passes through a one-entry
 * cache to the logarithmic blend, which is worked out again only when the size, the reference or
 * the match value differs.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"

namespace platform {

float CanvasScaler::scaleFactor() const {
  const EngineSettings& s = gameObject().engine().settings();
  return scaleFactorFor(static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight));
}

float CanvasScaler::scaleFactorFor(float screenWidth, float screenHeight) const {
  const Vector2 ref = referenceResolution;
  const Inputs in{screenWidth, screenHeight, ref.x, ref.y, matchWidthOrHeight};
  // Comparing bytes is exact here since five floats leave no padding; a NaN match value with
  // unchanged bits still hits the cache.
  if (std::memcmp(&in, &lastInputs_, sizeof in) == 0) return lastFactor_;
  lastInputs_ = in;
  lastFactor_ = computeFactor(screenWidth, screenHeight);
  return lastFactor_;
}

float CanvasScaler::computeFactor(float screenWidth, float screenHeight) const {
  const Vector2 ref = referenceResolution;
  // A zero or negative size has no logarithm; keep the layout at its reference scale instead.
  if (!(screenWidth > 0.0f && screenHeight > 0.0f && ref.x > 0.0f && ref.y > 0.0f)) return 1.0f;
  float match = std::isnan(matchWidthOrHeight) ? 0.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screenWidth / ref.x);
  const float logHeight = std::log2(screenHeight / ref.y);
  // A 1600x600 screen against 800x600 at match 0.5 gives logs 1 and 0, so 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace platform

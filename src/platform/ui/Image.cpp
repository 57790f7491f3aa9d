/*
 * Keeps the fill in 0..1, testing NaN first because std::clamp would let it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::setFillAmount(float value) noexcept {
  fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace platform

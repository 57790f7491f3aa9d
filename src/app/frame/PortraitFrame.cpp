/*
 * Works out where a picture sits in a pixel surface and maps positions on that surface into it.
 * resize stores a centred rectangle, and the position queries read it, so they answer for the last
 * size accepted. Fit works from its arguments alone and leaves the stored frame untouched.
 */
#include "app/frame/PortraitFrame.h"

#include <algorithm>
#include <cmath>

void PortraitFrame::resize(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
  const double aspect = static_cast<double>(drawableWidth) / drawableHeight;
  int width = drawableWidth;
  int height = drawableHeight;
  if (aspect > kWidestAspect) {
    // Too wide: the height stays and the width shrinks. 1920 x 1080 gives 607.5, rounded to 608,
    // with x at 656.
    width = std::max(1, static_cast<int>(std::lround(drawableHeight * kWidestAspect)));
  } else if (aspect < kNarrowestAspect) {
    height = std::max(1, static_cast<int>(std::lround(drawableWidth / kNarrowestAspect)));
  }
  width = std::min(width, drawableWidth);
  height = std::min(height, drawableHeight);
  rect_ = {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

PixelRect PortraitFrame::Fit(const PixelRect& within, int width, int height) noexcept {
  if (width <= 0 || height <= 0 || within.width <= 0 || within.height <= 0) return within;
  // Both ways round in whole numbers, so a picture of the same shape keeps the whole of `within`.
  const long long byWidth = static_cast<long long>(within.width) * height;
  // Cross products compare the shapes without dividing, in 64 bits because two int sides can
  // overflow an int. A 9 x 16 picture in 1000 x 1000 gives 16000 against 9000, so the width
  // becomes 9000 / 16, rounded to 563.
  const long long byHeight = static_cast<long long>(within.height) * width;
  int w = within.width;
  int h = within.height;
  if (byWidth > byHeight) {
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(byHeight) / height)));
  } else if (byWidth < byHeight) {
    h = std::max(1, static_cast<int>(std::lround(static_cast<double>(byWidth) / width)));
  }
  return {within.x + (within.width - w) / 2, within.y + (within.height - h) / 2, w, h};
}

bool PortraitFrame::onBar(float x, float y) const noexcept {
  // The left and top edges belong to the frame, the right and bottom ones to the bar.
  return x < static_cast<float>(rect_.x) || y < static_cast<float>(rect_.y) ||
         x >= static_cast<float>(rect_.x + rect_.width) || y >= static_cast<float>(rect_.y + rect_.height);
}

std::optional<PixelPoint> PortraitFrame::toFrame(float x, float y) const noexcept {
  if (onBar(x, y)) return std::nullopt;
  return PixelPoint{x - static_cast<float>(rect_.x), y - static_cast<float>(rect_.y)};
}

PixelPoint PortraitFrame::clampToFrame(float x, float y) const noexcept {
  // Unlike toFrame, this can return the full width or height, one past the last pixel.
  const float fx = std::clamp(x - static_cast<float>(rect_.x), 0.0f, static_cast<float>(rect_.width));
  const float fy = std::clamp(y - static_cast<float>(rect_.y), 0.0f, static_cast<float>(rect_.height));
  return {fx, fy};
}

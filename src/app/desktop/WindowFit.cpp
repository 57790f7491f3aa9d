#include "app/desktop/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace desktop {

WindowPlace WindowFit::DefaultPlace(int x, int y, int width, int height) {
  // Upright 9:16, like the phones the game is laid out for.
  constexpr double kAspect = 9.0 / 16.0;
  double h = std::max(0, height) * kHeightShare;
  double w = h * kAspect;
  // A display turned upright is narrow: keep the same margin at the sides.
  if (w > std::max(0, width) * kHeightShare) {
    w = std::max(0, width) * kHeightShare;
    h = w / kAspect;
  }
  WindowPlace place;
  place.width = std::max(kMinimumWidth, static_cast<int>(std::lround(w)));
  place.height = std::max(kMinimumHeight, static_cast<int>(std::lround(h)));
  // Centred in the usable area; a display too small for the smallest window keeps its top-left corner.
  place.x = x + std::max(0, (width - place.width) / 2);
  place.y = y + std::max(0, (height - place.height) / 2);
  return place;
}

}  // namespace desktop

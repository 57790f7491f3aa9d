#pragma once

namespace platform {

/// Where a banner sits when no custom position is given.
enum class AdPosition {
  /// Centred at the top edge of the screen.
  Top,
};

}  // namespace platform

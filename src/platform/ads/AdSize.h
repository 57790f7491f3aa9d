#pragma once

namespace platform {

/// A banner size in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;

  /// The standard phone banner, 320 × 50.
  static const AdSize Banner;

  friend constexpr bool operator==(const AdSize& a, const AdSize& b) noexcept {
    return a.width == b.width && a.height == b.height;
  }
};

inline const AdSize AdSize::Banner{320, 50};

}  // namespace platform

#pragma once

#include <string>

#include "platform/ads/AdPosition.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"

namespace platform {

/// A handle to a banner of the ad SDK stand-in (AdsSystem keeps its state). The banner shows once its
/// ad has loaded and stays on screen, across scene loads, until Destroy. A default-made handle is empty.
class BannerView {
 public:
  BannerView() = default;
  /// A banner at a standard position.
  BannerView(const std::string& adUnitId, const AdSize& size, AdPosition position);
  /// A banner whose top-left corner is x, y density-independent pixels from the screen's top-left.
  BannerView(const std::string& adUnitId, const AdSize& size, int x, int y);

  /// Fetches an ad into the banner; it shows when loaded.
  void LoadAd(const AdRequest& request) const;
  /// Removes the banner from the screen. Harmless on a banner already destroyed.
  void Destroy() const;

  explicit operator bool() const noexcept { return id_ != 0; }
  [[nodiscard]] int id() const noexcept { return id_; }

 private:
  int id_ = 0;
};

}  // namespace platform

#pragma once

#include <string>

#include "platform/ads/AdRequest.h"

namespace platform {

/// A handle to a full-screen interstitial of the ad SDK stand-in (AdsSystem keeps its state). Once
/// loaded it can be shown any number of times. A default-made handle is empty.
class InterstitialAd {
 public:
  InterstitialAd() = default;
  explicit InterstitialAd(const std::string& adUnitId);

  /// Fetches the ad in the background.
  void LoadAd(const AdRequest& request) const;
  /// Shows the card full-screen if the ad has loaded; does nothing otherwise.
  void Show() const;
  [[nodiscard]] bool IsLoaded() const;

  explicit operator bool() const noexcept { return id_ != 0; }
  [[nodiscard]] int id() const noexcept { return id_; }

 private:
  int id_ = 0;
};

}  // namespace platform

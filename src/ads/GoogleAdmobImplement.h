#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/AdSettings.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Component.h"

/// An ad controller: requests a banner (placed by scene, removed at the next scene change) or, when
/// `addName` is "intersticial", an interstitial shown once the stored defeat count reaches 2.
class GoogleAdmobImplement : public platform::Component {
 private:
  /// The banner this controller requested, if any. Shared with the scene-change handler, which outlives
  /// the controller.
  std::shared_ptr<platform::BannerView> bannerView = std::make_shared<platform::BannerView>();
  /// The interstitial this controller requested, if any.
  platform::InterstitialAd interstitial;

 public:
  /// "banner" or "intersticial".
  std::string addName;

 private:
  /// Defeats that trigger an interstitial.
  int numToAdd = 2;
  /// Copy of the stored defeat count.
  int timesDefeated = 0;

 public:
  void Start() override;
  void Update() override;

 private:
  void requestBanner(const AdSettings& ids);
  void requestInterstitial(const AdSettings& ids);
};

/*
 * Forwards the operations on an interstitial handle to the current engine's AdsSystem, which holds
 * the actual state, while the handle carries just an id. Loading, showing and querying first
 * reject an empty handle by throwing.
 */
#include "platform/ads/InterstitialAd.h"

#include <stdexcept>

#include "platform/ads/AdsSystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
AdsSystem& interstitialAds() {
  return Engine::current().module<AdsSystem>();
}
void requireInterstitial(int id) {
  // AdsSystem numbers from 1, so 0 can only be a default-made handle.
  if (id == 0) throw std::logic_error("InterstitialAd: this interstitial was never created");
}
}  // namespace

InterstitialAd::InterstitialAd(const std::string& adUnitId)
    : id_(interstitialAds().createInterstitial(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) const {
  requireInterstitial(id_);
  interstitialAds().loadInterstitial(id_, request.id());
}

void InterstitialAd::Show() const {
  requireInterstitial(id_);
  interstitialAds().showInterstitial(id_);
}

bool InterstitialAd::IsLoaded() const {
  requireInterstitial(id_);
  return interstitialAds().interstitialLoaded(id_);
}

}  // namespace platform

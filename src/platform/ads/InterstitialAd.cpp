/*
 * Forwards interstitial calls to the AdsSystem of the current engine, keyed by the id stored at
 * creation, so copies of a handle refer to one interstitial.
 */
#include "platform/ads/InterstitialAd.h"

#include <stdexcept>

#include "platform/ads/AdsSystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
AdsSystem& ads() {
  return Engine::current().module<AdsSystem>();
}
// An empty handle throws even from IsLoaded instead of answering false.
void requireMade(int id) {
  if (id == 0) throw std::logic_error("InterstitialAd: this interstitial was never created");
}
}  // namespace

InterstitialAd::InterstitialAd(const std::string& adUnitId) : id_(ads().createInterstitial(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) const {
  requireMade(id_);
  ads().loadInterstitial(id_, request.id());
}

void InterstitialAd::Show() const {
  requireMade(id_);
  ads().showInterstitial(id_);
}

bool InterstitialAd::IsLoaded() const {
  requireMade(id_);
  return ads().interstitialLoaded(id_);
}

}  // namespace platform

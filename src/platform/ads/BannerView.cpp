/*
 * Forwards every banner operation to the AdsSystem of the current engine, which holds the state. A
 * view stores just an id, so copies of it act on the same banner.
 */
#include "platform/ads/BannerView.h"

#include <stdexcept>

#include "platform/ads/AdsSystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
AdsSystem& ads() {
  return Engine::current().module<AdsSystem>();
}
// Id 0 is the empty handle; throwing here stops it before AdsSystem is asked.
void requireMade(int id) {
  if (id == 0) throw std::logic_error("BannerView: this banner view was never created");
}
}  // namespace

BannerView::BannerView(const std::string& adUnitId, const AdSize& size, AdPosition position)
    : id_(ads().createBanner(adUnitId, size, position)) {}

BannerView::BannerView(const std::string& adUnitId, const AdSize& size, int x, int y)
    : id_(ads().createBanner(adUnitId, size, x, y)) {}

void BannerView::LoadAd(const AdRequest& request) const {
  requireMade(id_);
  ads().loadBanner(id_, request.id());
}

void BannerView::Destroy() const {
  requireMade(id_);
  ads().destroyBanner(id_);
}

}  // namespace platform

/*
 * Keeps an in-memory model of banners and interstitials, addressed by integer ids, and logs each
 * SDK operation. A load call marks an ad as pending; onInput then adds unscaled frame time until
 * the latency has passed and marks it loaded, which drawing and showing depend on. At most one
 * interstitial is on screen, held as its id in showing_, where 0 means none; a press or the
 * elapsed time resets it. The draw queries compute their results from this state on demand and
 * change nothing.
 */
#include "platform/ads/AdsSystem.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Frame times are floats; sums of them land a hair off round numbers.
constexpr double kAdTimeEpsilon = 1e-4;
const Color kBannerColor{0.95f, 0.75f, 0.1f, 1.0f};

std::string sizeText(const AdSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Advances a pending load by dt; true once it has completed.
bool advanceLoad(bool& loading, double& elapsed, float dt, float latency) {
  if (!loading) return false;
  elapsed += dt;
  // With a latency of 0.5, an elapsed sum of 0.49995 already counts as done, since 0.50005 is not
  // below 0.5.
  if (elapsed + kAdTimeEpsilon < latency) return false;
  loading = false;
  return true;
}

}  // namespace

AdsSystem::AdsSystem(Engine& engine) : engine_(engine) {
  // The card covers every canvas, so it sees presses first.
  engine_.module<UiSystem>().setInterceptor(this);
}

void AdsSystem::record(std::string operation, int target, std::vector<std::string> arguments) {
  calls_.push_back(AdCall{std::move(operation), target, std::move(arguments)});
}

// Destroyed banners stay in the list, so their ids still resolve. The reference points into
// banners_ and may dangle once another banner is added.
AdsSystem::Banner& AdsSystem::banner(int id) {
  for (Banner& b : banners_) {
    if (b.id == id) return b;
  }
  throw std::logic_error("ads: no banner view #" + std::to_string(id));
}

AdsSystem::Interstitial& AdsSystem::interstitial(int id) {
  for (Interstitial& i : interstitials_) {
    if (i.id == id) return i;
  }
  throw std::logic_error("ads: no interstitial #" + std::to_string(id));
}

void AdsSystem::initialize(const std::string& appId) {
  record("Initialize", 0, {appId});
  initialized_ = true;
}

int AdsSystem::createBanner(const std::string& adUnitId, const AdSize& size, AdPosition position) {
  Banner b;
  // Banners, interstitials and requests draw from one counter that starts at 1, which leaves 0
  // free to mean "none".
  b.id = nextId_++;
  b.adUnitId = adUnitId;
  b.size = size;
  b.position = position;
  banners_.push_back(b);
  record("CreateBanner", b.id, {adUnitId, sizeText(size), "Top"});
  return b.id;
}

int AdsSystem::createBanner(const std::string& adUnitId, const AdSize& size, int x, int y) {
  Banner b;
  b.id = nextId_++;
  b.adUnitId = adUnitId;
  b.size = size;
  b.customPosition = true;
  b.x = x;
  b.y = y;
  banners_.push_back(b);
  record("CreateBanner", b.id, {adUnitId, sizeText(size), std::to_string(x), std::to_string(y)});
  return b.id;
}

int AdsSystem::createRequest() {
  const int id = nextId_++;
  record("CreateAdRequest", id, {});
  return id;
}

void AdsSystem::loadBanner(int bannerId, int requestId) {
  // Recorded before the lookup, so a call with an unknown id is in the log even though it throws.
  record("LoadBanner", bannerId, {std::to_string(requestId)});
  Banner& b = banner(bannerId);
  // A loaded banner ignores further loads, while one still loading starts its wait again from
  // zero.
  if (b.destroyed || b.loaded) return;
  b.loading = true;
  b.loadElapsed = 0.0;
  // A zero-length step completes the load at once when the latency is 0, without waiting for the
  // next onInput.
  if (advanceLoad(b.loading, b.loadElapsed, 0.0f, loadLatency_)) b.loaded = true;
}

void AdsSystem::destroyBanner(int bannerId) {
  record("DestroyBanner", bannerId, {});
  Banner& b = banner(bannerId);
  b.destroyed = true;
  // Stops onInput from completing a load for a banner that is gone. The loaded flag may stay set,
  // so visibleBanners tests both flags.
  b.loading = false;
}

int AdsSystem::createInterstitial(const std::string& adUnitId) {
  Interstitial i;
  i.id = nextId_++;
  i.adUnitId = adUnitId;
  interstitials_.push_back(i);
  record("CreateInterstitial", i.id, {adUnitId});
  return i.id;
}

void AdsSystem::loadInterstitial(int interstitialId, int requestId) {
  record("LoadInterstitial", interstitialId, {std::to_string(requestId)});
  Interstitial& i = interstitial(interstitialId);
  if (i.loaded) return;
  i.loading = true;
  i.loadElapsed = 0.0;
  if (advanceLoad(i.loading, i.loadElapsed, 0.0f, loadLatency_)) i.loaded = true;
}

void AdsSystem::showInterstitial(int interstitialId) {
  record("ShowInterstitial", interstitialId, {});
  const Interstitial& i = interstitial(interstitialId);
  // A request made too early or while a card is open is dropped, not queued. Showing does not
  // clear the loaded flag, so the same ad can be shown again.
  if (!i.loaded || showing_ != 0) return;
  showing_ = i.id;
  shownFor_ = 0.0;
}

bool AdsSystem::interstitialLoaded(int interstitialId) {
  record("IsLoaded", interstitialId, {});
  return interstitial(interstitialId).loaded;
}

void AdsSystem::onInput() {
  const float dt = engine_.time().unscaledDeltaTime;
  for (Banner& b : banners_) {
    if (advanceLoad(b.loading, b.loadElapsed, dt, loadLatency_)) b.loaded = true;
  }
  for (Interstitial& i : interstitials_) {
    if (advanceLoad(i.loading, i.loadElapsed, dt, loadLatency_)) i.loaded = true;
  }
  if (showing_ != 0) {
    shownFor_ += dt;
    if (shownFor_ + kAdTimeEpsilon >= kInterstitialSeconds) showing_ = 0;
  }
}

bool AdsSystem::interceptPress(const PointerEvent& /*event*/) {
  if (showing_ == 0) return false;
  showing_ = 0;
  return true;
}

Rect AdsSystem::bannerScreenRect(const Banner& b) const {
  const EngineSettings& s = engine_.settings();
  const float screenW = static_cast<float>(s.screenWidth);
  const float screenH = static_cast<float>(s.screenHeight);
  // Pixels per density-independent pixel. On a 1080 x 1920 screen this is 1080 / 411 = 2.628, so a
  // 320 x 50 banner covers about 841 x 131 pixels. The lower bound keeps the scale positive if a
  // side is 0.
  const float density = std::max(1e-3f, std::min(screenW, screenH) / kScreenWidthDp);
  const float w = static_cast<float>(b.size.width) * density;
  const float h = static_cast<float>(b.size.height) * density;
  if (!b.customPosition) return Rect{(screenW - w) * 0.5f, screenH - h, w, h};
  // Custom positions count from the top-left; screen rectangles from the bottom-left.
  const float left = static_cast<float>(b.x) * density;
  const float top = static_cast<float>(b.y) * density;
  // The rectangle's y is its bottom edge, so the banner's height comes off as well as the offset
  // from the top.
  return Rect{left, screenH - top - h, w, h};
}

std::vector<AdsSystem::BannerDraw> AdsSystem::visibleBanners() const {
  std::vector<BannerDraw> out;
  for (const Banner& b : banners_) {
    if (b.loaded && !b.destroyed)
      out.push_back(BannerDraw{b.id, bannerScreenRect(b), kBannerColor, kHouseAdText});
  }
  return out;
}

std::optional<AdsSystem::InterstitialCard> AdsSystem::interstitialCard() const {
  if (showing_ == 0) return std::nullopt;
  const EngineSettings& s = engine_.settings();
  return InterstitialCard{
      showing_, Rect{0.0f, 0.0f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)},
      kHouseAdText, static_cast<float>(std::max(0.0, kInterstitialSeconds - shownFor_))};
}

}  // namespace platform

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdCall.h"
#include "platform/ads/AdPosition.h"
#include "platform/ads/AdSize.h"
#include "platform/core/EngineModule.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/PointerInterceptor.h"

namespace platform {

class Engine;

/// The ad SDK stand-in's state: every call in order (for tests), the banners and interstitials made, and
/// what the front end draws: a house banner (a coloured strip reading "Ad") for each loaded banner not
/// destroyed, and a full-screen interstitial card that closes on a tap or after 5 s of unscaled time.
/// Loads complete after `loadLatency()` unscaled seconds, like a network fetch.
class AdsSystem : public EngineModule, public PointerInterceptor {
 public:
  static constexpr float kInterstitialSeconds = 5.0f;
  static constexpr float kDefaultLoadLatency = 0.5f;
  /// The screen's shorter side is taken as this many density-independent pixels.
  static constexpr float kScreenWidthDp = 411.0f;
  static constexpr const char* kHouseAdText = "Ad";

  struct Banner {
    int id = 0;
    std::string adUnitId;
    AdSize size;
    bool customPosition = false;
    AdPosition position = AdPosition::Top;
    int x = 0;
    int y = 0;
    bool loading = false;
    double loadElapsed = 0.0;
    bool loaded = false;
    bool destroyed = false;
  };
  struct Interstitial {
    int id = 0;
    std::string adUnitId;
    bool loading = false;
    double loadElapsed = 0.0;
    bool loaded = false;
  };
  /// What the front end draws for one banner.
  struct BannerDraw {
    int id = 0;
    Rect screenRect;
    Color color;
    std::string text;
  };
  /// The interstitial card on screen.
  struct InterstitialCard {
    int id = 0;
    Rect screenRect;
    std::string text;
    /// Unscaled seconds until it closes by itself.
    float remaining = 0.0f;
  };

  explicit AdsSystem(Engine& engine);

  void onInput() override;
  bool interceptPress(const PointerEvent& event) override;

  // --- the SDK operations (the handle classes call these)
  void initialize(const std::string& appId);
  int createBanner(const std::string& adUnitId, const AdSize& size, AdPosition position);
  int createBanner(const std::string& adUnitId, const AdSize& size, int x, int y);
  int createRequest();
  void loadBanner(int bannerId, int requestId);
  void destroyBanner(int bannerId);
  int createInterstitial(const std::string& adUnitId);
  void loadInterstitial(int interstitialId, int requestId);
  void showInterstitial(int interstitialId);
  [[nodiscard]] bool interstitialLoaded(int interstitialId);

  // --- for tests and the front end
  [[nodiscard]] const std::vector<AdCall>& calls() const noexcept { return calls_; }
  void clearCalls() { calls_.clear(); }
  [[nodiscard]] bool initialized() const noexcept { return initialized_; }
  [[nodiscard]] const std::vector<Banner>& banners() const noexcept { return banners_; }
  [[nodiscard]] const std::vector<Interstitial>& interstitials() const noexcept { return interstitials_; }
  [[nodiscard]] std::vector<BannerDraw> visibleBanners() const;
  [[nodiscard]] std::optional<InterstitialCard> interstitialCard() const;
  [[nodiscard]] Rect bannerScreenRect(const Banner& banner) const;
  void setLoadLatency(float seconds) noexcept { loadLatency_ = seconds; }
  [[nodiscard]] float loadLatency() const noexcept { return loadLatency_; }

 private:
  void record(std::string operation, int target, std::vector<std::string> arguments);
  [[nodiscard]] Banner& banner(int id);
  [[nodiscard]] Interstitial& interstitial(int id);

  Engine& engine_;
  std::vector<AdCall> calls_;
  std::vector<Banner> banners_;
  std::vector<Interstitial> interstitials_;
  int nextId_ = 1;
  bool initialized_ = false;
  float loadLatency_ = kDefaultLoadLatency;
  int showing_ = 0;
  double shownFor_ = 0.0;
};

}  // namespace platform

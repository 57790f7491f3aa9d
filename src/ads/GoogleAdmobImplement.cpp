#include "ads/GoogleAdmobImplement.h"

#include "data/PrefKeys.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Prefs.h"

using platform::Debug;
using platform::Prefs;

void GoogleAdmobImplement::Start() {
  timesDefeated = Prefs::GetInt(PrefKeys::kTimesDefeated, 0);
  // The handler holds the banner, not the controller: it runs after the controller's scene is gone
  // (every change unloads the old scene before it fires), and it is never removed.
  platform::SceneManager::AddActiveSceneChanged(
      [banner = bannerView](const platform::Scene& /*previous*/, const platform::Scene& next) {
        Debug::Log(next.name);
        if (*banner) banner->Destroy();
      });
  const std::optional<AdSettings> ids = AdSettings::Load();
  if (!ids) return;
  if (addName == "intersticial") {
    requestInterstitial(*ids);
  } else {
    requestBanner(*ids);
  }
  platform::MobileAds::Initialize(ids->appId);
}

void GoogleAdmobImplement::requestBanner(const AdSettings& ids) {
  if (platform::SceneManager::GetActiveScene().name == "Taller") {
    *bannerView = platform::BannerView(ids.bannerUnitId, platform::AdSize::Banner, 40, 650);
    Debug::Log("Entra Taller");
  } else {
    Debug::Log("Entra");
    *bannerView = platform::BannerView(ids.bannerUnitId, platform::AdSize::Banner, platform::AdPosition::Top);
  }
  const platform::AdRequest request = platform::AdRequest::Builder().Build();
  bannerView->LoadAd(request);
}

void GoogleAdmobImplement::requestInterstitial(const AdSettings& ids) {
  interstitial = platform::InterstitialAd(ids.interstitialUnitId);
  const platform::AdRequest request = platform::AdRequest::Builder().Build();
  interstitial.LoadAd(request);
}

void GoogleAdmobImplement::Update() {
  // A banner controller holds no interstitial and leaves the count for one that does.
  if (!interstitial) return;
  timesDefeated = Prefs::GetInt(PrefKeys::kTimesDefeated, 0);
  if (timesDefeated < numToAdd) return;
  Debug::Log("Anuncio intersticiaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaal");
  interstitial.Show();
  Prefs::SetInt(PrefKeys::kTimesDefeated, 0);
  timesDefeated = 0;
}

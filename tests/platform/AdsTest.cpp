/*
 * Drives the ads module through a headless engine and checks the two things it exposes: the
 * ordered log of calls and the banners or interstitial card on screen. Handles such as BannerView
 * send requests to AdsSystem, which numbers banners, interstitials and requests from one sequence,
 * and loads finish only after a latency. Tests therefore load a scene, step the driver past that
 * latency, and then compare the log or the visible rectangles. Time moves only when the driver
 * steps, so the results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// Flattens the log to strings such as "LoadBanner#1(2)", the call name, the id it acts on and its
// arguments, so a whole sequence can be compared in one assertion that also fixes the order.
std::vector<std::string> callTexts(const AdsSystem& ads) {
  std::vector<std::string> out;
  for (const AdCall& c : ads.calls()) out.push_back(c.text());
  return out;
}

// Requests a banner when it starts, at the top or at a custom spot, and drops it at the next scene change.
class BannerRequester : public Component {
 public:
  // Must be set before Start runs, since Start reads it once to choose the constructor. The scene
  // builders below set it right after AddComponent.
  bool custom = false;
  void Start() override {
    banner = custom ? BannerView("banner-unit", AdSize::Banner, 40, 650)
                    : BannerView("banner-unit", AdSize::Banner, AdPosition::Top);
    banner.LoadAd(AdRequest::Builder().Build());
    MobileAds::Initialize("app-id");
    // The handler outlives this component, which goes away with its scene, so it captures a copy
    // of the handle rather than `this`. The copy carries the same id, so destroying through it
    // removes the banner created above.
    BannerView kept = banner;
    SceneManager::AddActiveSceneChanged([kept](const Scene&, const Scene&) { kept.Destroy(); });
  }
  BannerView banner;
};

class TapCounter : public Component {
 public:
  int presses = 0;
  // Counts on the press, not on the release, so a pointerDown without a pointerUp is enough to
  // raise the count.
  void OnPointerDown(PointerEvent&) override { ++presses; }
};

struct AdsFixture : ::testing::Test {
  // A portrait screen of 1080 x 1920 pixels and a fixed step of 0.1 s. The pixel positions and
  // step counts in the tests are worked out from these numbers.
  HeadlessDriver driver{EngineSettings{"resources", ".", 1080, 1920}, 0.1f};
  AdsSystem& ads() { return driver.engine().module<AdsSystem>(); }
};

}  // namespace

TEST_F(AdsFixture, CallsAreRecordedInOrderWithTheirArguments) {
  driver.registerScene("Menu", [](Engine& e) { e.CreateObject("Ads").AddComponent<BannerRequester>(); });
  driver.registerScene(
      "Taller", [](Engine& e) { e.CreateObject("Ads").AddComponent<BannerRequester>().custom = true; });
  driver.loadScene("Menu");
  driver.loadScene("Taller");
  // Ids come from one counter shared by banners and requests: banner 1, request 2, banner 3,
  // request 4. Initialize carries id 0 and takes none. DestroyBanner#1 stands before
  // CreateBanner#3 because the scene-change handler runs before the new scene's Start.
  EXPECT_EQ(callTexts(ads()), (std::vector<std::string>{
                                  "CreateBanner#1(banner-unit, 320x50, Top)",
                                  "CreateAdRequest#2()",
                                  "LoadBanner#1(2)",
                                  "Initialize#0(app-id)",
                                  "DestroyBanner#1()",
                                  "CreateBanner#3(banner-unit, 320x50, 40, 650)",
                                  "CreateAdRequest#4()",
                                  "LoadBanner#3(4)",
                                  "Initialize#0(app-id)",
                              }));
  EXPECT_TRUE(ads().initialized());
  ASSERT_EQ(ads().calls()[5].arguments.size(), 4u);
  // Entry 5 is CreateBanner#3. Its arguments are the unit, the size, x and y, kept as text, so
  // index 2 is x.
  EXPECT_EQ(ads().calls()[5].arguments[2], "40");
}

TEST_F(AdsFixture, BannerShowsOnceLoadedAtItsPositionAndDestroyTwiceIsHarmless) {
  driver.registerScene("Menu", [](Engine& e) {
    e.CreateObject("Top").AddComponent<BannerRequester>();
    e.CreateObject("Custom").AddComponent<BannerRequester>().custom = true;
  });
  driver.loadScene("Menu");
  EXPECT_TRUE(ads().visibleBanners().empty());  // still fetching
  // The extra 0.05 s is half a step, which keeps the check clear of the exact moment the load
  // completes.
  driver.stepSeconds(AdsSystem::kDefaultLoadLatency + 0.05f);
  const auto shown = ads().visibleBanners();
  ASSERT_EQ(shown.size(), 2u);
  // The screen's width is 411 dp, so a dp is 1080 / 411 pixels here.
  const float dp = 1080.0f / 411.0f;
  // A dp is about 2.628 pixels, so the 320 x 50 banner measures about 840.9 x 131.4 pixels. Screen
  // y grows upwards, hence a banner at the top has its yMax at 1920.
  EXPECT_NEAR(shown[0].screenRect.width, 320 * dp, 1e-3);
  EXPECT_NEAR(shown[0].screenRect.height, 50 * dp, 1e-3);
  EXPECT_NEAR(shown[0].screenRect.center().x, 540, 1e-3);
  EXPECT_NEAR(shown[0].screenRect.yMax(), 1920, 1e-3);
  EXPECT_NEAR(shown[1].screenRect.x, 40 * dp, 1e-3);
  // The custom y is measured down from the top edge: 650 dp is about 1708 pixels, which puts the
  // banner's upper edge near y = 212.
  EXPECT_NEAR(shown[1].screenRect.yMax(), 1920 - 650 * dp, 1e-3);
  EXPECT_EQ(shown[0].text, "Ad");

  // This is a copy of the component's handle, yet destroying through it takes the component's
  // banner off the screen, because handles refer to a banner by id.
  BannerView top = driver.engine().Find("Top")->GetComponent<BannerRequester>()->banner;
  top.Destroy();
  EXPECT_NO_THROW(top.Destroy());
  ASSERT_EQ(ads().visibleBanners().size(), 1u);
  EXPECT_EQ(ads().visibleBanners()[0].id,
            driver.engine().Find("Custom")->GetComponent<BannerRequester>()->banner.id());
  // A destroyed banner does not come back by loading it again.
  top.LoadAd(AdRequest::Builder().Build());
  driver.stepSeconds(1.0f);
  EXPECT_EQ(ads().visibleBanners().size(), 1u);
  // Making the request for the late load adds to the log after the destroy, so the destroy is
  // looked up third from the end instead of last.
  EXPECT_EQ(ads().calls()[ads().calls().size() - 3].text(), "DestroyBanner#1()");
}

TEST_F(AdsFixture, BannerOutlivesItsSceneUntilDestroyed) {
  driver.registerScene("A", [](Engine& e) { e.CreateObject("Ads").AddComponent<BannerRequester>(); });
  driver.registerScene("B", [](Engine&) {});
  driver.loadScene("A");
  driver.stepSeconds(1.0f);
  ASSERT_EQ(ads().visibleBanners().size(), 1u);
  // Read the id now: the object "Ads" belongs to scene A and cannot be looked up once B is loaded.
  const int requested = driver.engine().Find("Ads")->GetComponent<BannerRequester>()->banner.id();
  // With no latency the second banner is ready without stepping, so it can be seen straight after
  // the scene change.
  ads().setLoadLatency(0.0f);
  // The scene-change handler destroys it; a banner made without one would stay.
  BannerView other("other", AdSize::Banner, AdPosition::Top);
  other.LoadAd(AdRequest::Builder().Build());
  driver.loadScene("B");
  ASSERT_EQ(ads().visibleBanners().size(), 1u);
  EXPECT_EQ(ads().visibleBanners()[0].id, other.id());
  EXPECT_NE(other.id(), requested);
}

TEST_F(AdsFixture, InterstitialShowsOnlyWhenLoadedAndClosesAfterFiveUnscaledSeconds) {
  driver.registerScene("S", [](Engine&) {});
  driver.loadScene("S");
  InterstitialAd ad("inter-unit");
  ad.LoadAd(AdRequest::Builder().Build());
  ad.Show();  // asked before the ad arrived: nothing shows
  // The early Show is not remembered either: once the ad has loaded, the card still waits for a
  // new Show. The call does enter the log, as the list at the end expects.
  EXPECT_FALSE(ads().interstitialCard());
  EXPECT_FALSE(ad.IsLoaded());
  driver.stepSeconds(AdsSystem::kDefaultLoadLatency + 0.05f);
  EXPECT_TRUE(ad.IsLoaded());

  Time::setTimeScale(0.0f);  // a paused game does not hold the card up
  ad.Show();
  ASSERT_TRUE(ads().interstitialCard());
  EXPECT_EQ(ads().interstitialCard()->screenRect, (Rect{0, 0, 1080, 1920}));
  // 49 steps of 0.1 s leave 0.1 s of the card's five seconds, and the next step closes it. The
  // countdown runs although the time scale is 0, so it uses unscaled time.
  driver.step(49);  // 4.9 s
  ASSERT_TRUE(ads().interstitialCard());
  EXPECT_NEAR(ads().interstitialCard()->remaining, 0.1f, 1e-4);
  driver.step();
  EXPECT_FALSE(ads().interstitialCard());

  // Loaded once, shown as often as asked.
  ad.Show();
  EXPECT_TRUE(ads().interstitialCard());
  // IsLoaded is logged like the other calls, which accounts for its two entries. Reading
  // interstitialCard() from the system leaves no trace.
  EXPECT_EQ(callTexts(ads()),
            (std::vector<std::string>{"CreateInterstitial#1(inter-unit)", "CreateAdRequest#2()",
                                      "LoadInterstitial#1(2)", "ShowInterstitial#1()", "IsLoaded#1()",
                                      "IsLoaded#1()", "ShowInterstitial#1()", "ShowInterstitial#1()"}));
}

TEST_F(AdsFixture, TapClosesTheInterstitialWithoutPressingWhatIsUnderIt) {
  driver.registerScene("S", [](Engine& e) {
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    // A high sorting order makes this canvas a serious rival for the tap, and the stretched button
    // covers it completely, so (500, 500) lies on the button. The card must still take the press.
    canvas.AddComponent<Canvas>().sortingOrder = 100;
    auto& button = canvas.CreateChild("Button");
    button.AddComponent<RectTransform>().stretch();
    button.AddComponent<Image>();
    button.AddComponent<TapCounter>();
  });
  driver.loadScene("S");
  ads().setLoadLatency(0.0f);
  InterstitialAd ad("inter-unit");
  ad.LoadAd(AdRequest::Builder().Build());
  ad.Show();
  ASSERT_TRUE(ads().interstitialCard());
  // Press and release are both queued before one step, so the whole tap is handled in a single
  // frame.
  driver.input().pointerDown(0, {500, 500});
  driver.input().pointerUp(0, {500, 500});
  driver.step();
  EXPECT_FALSE(ads().interstitialCard());
  auto& counter = *driver.engine().Find("Button")->GetComponent<TapCounter>();
  EXPECT_EQ(counter.presses, 0);
  // The same point now reaches the button. This proves the first tap was swallowed by the card and
  // did not simply miss.
  driver.input().pointerDown(0, {500, 500});
  driver.step();
  EXPECT_EQ(counter.presses, 1);
}

TEST_F(AdsFixture, EmptyHandlesFailWithAClearError) {
  driver.registerScene("S", [](Engine&) {});
  driver.loadScene("S");
  BannerView banner;
  InterstitialAd interstitial;
  EXPECT_FALSE(banner);
  EXPECT_FALSE(interstitial);
  // A default-constructed handle owns no id and converts to false. Its methods throw before
  // anything is recorded, which is why the log is still empty at the end.
  EXPECT_THROW(banner.Destroy(), std::logic_error);
  EXPECT_THROW(interstitial.Show(), std::logic_error);
  EXPECT_TRUE(ads().calls().empty());
}

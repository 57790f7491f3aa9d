/*
 * Checks which ad calls the controller makes, in what order, and how it spends the stored count of
 * defeats. AdScenes writes a settings file into its own folder, builds a driver over it and
 * registers three scenes whose controllers come from place(). A typical test places controllers,
 * loads a scene, steps frames and compares the recorded ad calls, the log and the count. Placement
 * must come before the load, since a scene reads its list as it is built.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "ads/AdSettings.h"
#include "ads/GoogleAdmobImplement.h"
#include "data/PrefKeys.h"
#include "platform/ads/AdsSystem.h"
#include "platform/prefs/Prefs.h"

using namespace platform;
using namespace menus_test;

namespace {

const char* kIds = R"({"appId": "app-id", "bannerUnitId": "banner-id", "interstitialUnitId": "inter-id"})";
const char* kShown = "Anuncio intersticiaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaal";

// The three scenes, each with the ad controllers the test asks for, over a resources folder of its own.
class AdScenes {
 public:
  // A null argument writes no ads.json, for the test of missing settings.
  explicit AdScenes(const char* settings = kIds) {
    if (settings) resources_.write("ads.json", settings);
    driver_ = std::make_unique<HeadlessDriver>(EngineSettings{resources_.path(), ".", 1080, 1920}, 0.1f);
    for (const char* scene : {"PantallaIni", "Scene1", "Taller"}) {
      // Captures this and looks the names up at load time, so a later place() takes effect on the
      // next load; a scene with no entry gets an empty list and no controller.
      driver_->registerScene(scene, [this, scene](Engine& e) {
        for (const std::string& addName : controllers_[scene])
          e.CreateObject("Ads").AddComponent<GoogleAdmobImplement>().addName = addName;
      });
    }
  }

  void place(const std::string& scene, std::vector<std::string> addNames) { controllers_[scene] = addNames; }
  void load(const std::string& scene) { driver_->loadScene(scene); }
  HeadlessDriver& driver() { return *driver_; }
  AdsSystem& ads() { return driver_->engine().module<AdsSystem>(); }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const AdCall& c : ads().calls()) out.push_back(c.text());
    return out;
  }
  const std::vector<std::string>& log() { return driver_->log().lines(); }
  int count(const std::string& line) { return driver_->log().count(line); }

 private:
  // Declared before the driver, so the folder is destroyed after the driver that reads from it.
  TempResources resources_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::map<std::string, std::vector<std::string>> controllers_;
};

}  // namespace

TEST(Ads, BannerSitsAtTheTopExceptInTheWorkshop) {
  struct Case {
    const char* scene;
    const char* line;
    const char* placement;
  };
  const Case cases[] = {
      {"Taller", "Entra Taller", "40, 650"}, {"PantallaIni", "Entra", "Top"}, {"Scene1", "Entra", "Top"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    AdScenes s;
    s.place(c.scene, {"banner"});
    s.load(c.scene);
    // Ids count up from 1 in call order: the banner is #1, its request #2.
    EXPECT_EQ(s.calls(),
              (std::vector<std::string>{"CreateBanner#1(banner-id, 320x50, " + std::string(c.placement) + ")",
                                        "CreateAdRequest#2()", "LoadBanner#1(2)", "Initialize#0(app-id)"}));
    EXPECT_EQ(s.log(), (std::vector<std::string>{c.line}));
    // Ten frames of 0.1 s, time for the load to finish before visibility is checked.
    s.driver().stepSeconds(1.0f);
    EXPECT_EQ(s.ads().visibleBanners().size(), 1u);
  }
}

TEST(Ads, ABannerLivesUntilTheNextSceneChangeAndEveryHandlerStaysForGood) {
  AdScenes s;
  s.place("PantallaIni", {"banner"});
  s.place("Taller", {"banner"});
  s.load("PantallaIni");
  s.driver().stepSeconds(1.0f);
  s.ads().clearCalls();
  // Cleared so that what follows holds just the scene change.
  s.driver().log().clear();

  s.load("Taller");  // the title's controller is gone by the time its handler runs
  EXPECT_EQ(s.calls(),
            (std::vector<std::string>{"DestroyBanner#1()", "CreateBanner#3(banner-id, 320x50, 40, 650)",
                                      "CreateAdRequest#4()", "LoadBanner#3(4)", "Initialize#0(app-id)"}));
  EXPECT_EQ(s.log(), (std::vector<std::string>{"Taller", "Entra Taller"}));

  s.ads().clearCalls();
  s.driver().log().clear();
  s.load("Scene1");  // no controller here: both earlier handlers still answer
  EXPECT_EQ(s.log(), (std::vector<std::string>{"Scene1", "Scene1"}));
  // Banner 1 was destroyed in the change before, yet its handler asks again: handlers are not
  // removed with their controllers.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"DestroyBanner#1()", "DestroyBanner#3()"}));
  s.driver().stepSeconds(1.0f);
  EXPECT_TRUE(s.ads().visibleBanners().empty());
}

TEST(Ads, TheSecondDefeatShowsTheInterstitialAndResetsTheCount) {
  AdScenes s;
  s.place("Scene1", {"intersticial"});
  // No latency, so the ad is ready before the count reaches two and the card can appear.
  s.ads().setLoadLatency(0.0f);
  s.load("Scene1");
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"CreateInterstitial#1(inter-id)", "CreateAdRequest#2()",
                                                 "LoadInterstitial#1(2)", "Initialize#0(app-id)"}));
  Prefs::SetInt(PrefKeys::kTimesDefeated, 1);  // as the cannon counts a defeat
  // Five frames at one defeat must change nothing; the threshold is two.
  s.driver().step(5);
  EXPECT_EQ(s.count(kShown), 0);
  EXPECT_FALSE(s.ads().interstitialCard());

  Prefs::SetInt(PrefKeys::kTimesDefeated, 2);
  s.driver().step();
  EXPECT_EQ(s.count(kShown), 1);
  EXPECT_EQ(s.calls().back(), "ShowInterstitial#1()");
  EXPECT_TRUE(s.ads().interstitialCard());
  // Showing writes the count back to 0, which keeps the following frames from showing it again.
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 0);
  s.driver().step(5);
  EXPECT_EQ(s.count(kShown), 1) << "the count starts over";

  Prefs::SetInt(PrefKeys::kTimesDefeated, 3);  // beyond the threshold counts too
  s.driver().step();
  EXPECT_EQ(s.count(kShown), 2);
  EXPECT_EQ(s.calls().back(), "ShowInterstitial#1()") << "the same interstitial, never reloaded";
}

TEST(Ads, ACountAlreadyAtTwoIsSpentInTheFirstFrameEvenBeforeTheAdHasLoaded) {
  AdScenes s;
  s.place("Scene1", {"intersticial"});
  // Set before the load so the controller's first frame already finds it.
  Prefs::SetInt(PrefKeys::kTimesDefeated, 2);
  s.load("Scene1");
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"CreateInterstitial#1(inter-id)", "CreateAdRequest#2()",
                                                 "LoadInterstitial#1(2)", "Initialize#0(app-id)",
                                                 "ShowInterstitial#1()"}));
  EXPECT_EQ(s.log(), (std::vector<std::string>{kShown}));
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 0);
  // Even after another second the early request to show is not carried out late.
  s.driver().stepSeconds(1.0f);
  EXPECT_FALSE(s.ads().interstitialCard()) << "shown before it loaded: nothing on screen";
}

TEST(Ads, OnlyTheExactNameAsksForAnInterstitialAndABannerLeavesTheCountAlone) {
  for (const char* addName :
       {"banner", "Intersticial", "INTERSTICIAL", "intersticial ", "", "interstitial"}) {
    SCOPED_TRACE(std::string("\"") + addName + "\"");
    AdScenes s;
    s.place("PantallaIni", {addName});
    Prefs::SetInt(PrefKeys::kTimesDefeated, 2);
    s.load("PantallaIni");
    s.driver().step(3);
    // Each of these names falls back to a banner, the empty one included.
    EXPECT_EQ(s.calls().at(0), "CreateBanner#1(banner-id, 320x50, Top)");
    // The four are creating the banner, its request, its load and the initialisation; showing an
    // interstitial would add a fifth.
    EXPECT_EQ(s.calls().size(), 4u) << "no interstitial and nothing shown";
    EXPECT_EQ(s.log(), (std::vector<std::string>{"Entra"}));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 2) << "kept for a controller that can show one";
  }
}

TEST(Ads, MissingOrBrokenSettingsAreOneLineAndNoAdsAndTheCountIsKept) {
  struct Case {
    const char* file;  // nullptr: no ads.json at all
    std::string line;
  };
  const Case cases[] = {
      {nullptr, "ads.json: not found among the packaged resources; no ads are shown"},
      {R"({"appId": "app-id", )", "ads.json:1:"},
      {R"(["app-id"])", "ads.json: expected an object of identifiers; no ads are shown"},
      {R"({"appId": 7, "bannerUnitId": "b", "interstitialUnitId": "i"})",
       "ads.json: \"appId\" must be a non-empty string; no ads are shown"},
      {R"({"appId": "a", "bannerUnitId": "", "interstitialUnitId": "i"})",
       "ads.json: \"bannerUnitId\" must be a non-empty string; no ads are shown"},
      {R"({"appId": "a", "bannerUnitId": "b"})",
       "ads.json: \"interstitialUnitId\" must be a non-empty string; no ads are shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    AdScenes s(c.file);
    s.place("Scene1", {"intersticial"});
    // With good settings a count of 2 is spent in the first frame, so finding it still at 2 shows
    // the controller gave up before using it.
    Prefs::SetInt(PrefKeys::kTimesDefeated, 2);
    s.load("Scene1");
    s.driver().step(3);
    // Stops here when the log is empty, since the next line reads its first entry.
    ASSERT_EQ(s.log().size(), 1u);
    EXPECT_EQ(s.log()[0].substr(0, c.line.size()), c.line);
    EXPECT_TRUE(s.calls().empty());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 2);
  }
}

TEST(Ads, TheShippedSettingsHoldThreeIdentifiers) {
  // Load takes no path, so the driver has to exist first: its settings name the resources folder
  // that is read.
  HeadlessDriver driver(EngineSettings{CANNON_SOURCE_RESOURCES, "."});
  const auto ids = AdSettings::Load();
  ASSERT_TRUE(ids);
  EXPECT_FALSE(ids->appId.empty());
  EXPECT_FALSE(ids->bannerUnitId.empty());
  EXPECT_FALSE(ids->interstitialUnitId.empty());
  // A good file loads without a word in the log.
  EXPECT_TRUE(driver.log().lines().empty());
}

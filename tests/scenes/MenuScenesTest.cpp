/*
 * Loads the title and workshop scenes headless and checks what a player depends on there: buttons
 * that can be pressed, the background that suits the screen, starting prices and bars, and a
 * banner that covers no control. The last test needs no scene and examines the synthesised menu
 * tune directly. Engine state is reached through modules such as UiSystem and AdsSystem, and is
 * read after the frames that let start-up code settle it.
 */
#include <string>

#include "SceneFixture.h"
#include "ads/GoogleAdmobImplement.h"
#include "data/BaseDatosHandler.h"
#include "menus/MenuButton.h"
#include "menus/MusicScript.h"
#include "menus/ShoppingControl.h"
#include "menus/UpgradeButon.h"
#include "platform/ads/AdsSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/MusicSynth.h"
#include "screen/CameraDestroy.h"

namespace scenes_test {

TEST_F(SceneFixture, TheGameOpensOnTheTitle) {
  EXPECT_STREQ(kFirstGameScene, "PantallaIni");
  load("PantallaIni");
  for (const char* scene : {"PantallaIni", "Scene1", "Taller"})
    EXPECT_TRUE(engine().hasScene(scene)) << scene;
}

TEST_F(SceneFixture, TitleHasItsThreeButtonsMusicAndACameraThatPicksTheBackground) {
  load("PantallaIni");
  for (const char* name : {"Jugar", "Taller", "Salir"}) {
    GameObject& b = object(name);
    EXPECT_TRUE(b.GetComponent<MenuButton>()) << name;
    // Asks the UI what a press at the button's centre would hit. Another graphic lying on top
    // would be returned instead, so this proves more than the button's presence.
    EXPECT_EQ(engine().module<UiSystem>().targetAt(*engine().module<UiSystem>().screenCenterOf(b)), &b)
        << name << " can be pressed";
  }
  GameObject& cam = object("Main Camera");
  EXPECT_TRUE(cam.GetComponent<Camera>());
  EXPECT_TRUE(cam.GetComponent<CameraDestroy>());
  GameObject& music = object("Music");
  EXPECT_TRUE(music.GetComponent<MusicScript>());
  EXPECT_TRUE(component<AudioSource>(music).isPlaying());
  EXPECT_TRUE(component<AudioSource>(music).loop);
  // A 16:9 screen keeps the wide background and matches the canvas by width.
  EXPECT_TRUE(engine().Find("Image16:9"));
  // Find() skips inactive objects, so this holds whether the unused background was hidden or
  // removed.
  EXPECT_FALSE(engine().Find("Image18:9"));
  EXPECT_EQ(component<CanvasScaler>(object("FirstMenu")).matchWidthOrHeight, 0.0f);
  EXPECT_EQ(errors(), std::vector<std::string>{});

  // A 2340/1080 screen, about 2.17, must choose the other background. This load replaces the
  // engine, so `cam` and `music` from above may no longer be used.
  load("PantallaIni", 1080, 2340);
  EXPECT_FALSE(engine().Find("Image16:9"));
  EXPECT_TRUE(engine().Find("Image18:9"));
  EXPECT_GT(component<CanvasScaler>(object("FirstMenu")).matchWidthOrHeight, 0.1f);
}

TEST_F(SceneFixture, WorkshopWiresFiveButtonsToTheBarsPricesAndBalance) {
  load("Taller");
  ASSERT_TRUE(object("DataBaseHandler").GetComponent<BaseDatosHandler>()->bd) << "the stats table loaded";
  // "Borrar" waits behind its question, which closed itself after the first frame.
  EXPECT_FALSE(engine().Find("ConfirmarBorrar"));
  GameObject& question = child(object("Canvas"), "ConfirmarBorrar");
  for (const char* name : {"UpgradeVel", "UpgradeDam", "UpgradeHealth", "UpgradeTime", "Borrar"}) {
    // "Borrar" is inside the inactive question, where object() would throw, so it is looked up
    // through its parent.
    GameObject& button = std::string(name) == "Borrar" ? child(question, name) : object(name);
    UpgradeButon& u = component<UpgradeButon>(button);
    EXPECT_TRUE(u.UpgradeAmmoBar && u.UpgradeDamBar && u.UpgradeHealthBar && u.UpgradeTimeBar) << name;
    EXPECT_TRUE(u.upgrade && u.SplashParticle && u.ScrewImage) << name;
  }
  // Fresh store: every bar at 0.1 and every price the first of the list.
  for (const char* bar : {"AmmoBarFill", "DamBarFill", "HealthBarFill", "TimeBarFill"}) {
    EXPECT_FLOAT_EQ(component<Image>(object(bar)).fillAmount(), 0.1f) << bar;
  }
  for (const char* name : {"UpgradeVel", "UpgradeDam", "UpgradeHealth", "UpgradeTime"}) {
    EXPECT_EQ(component<UpgradeButon>(object(name)).CostText->text, "15") << name;
  }
  EXPECT_EQ(component<Text>(object("Monedas")).text, "0");
  EXPECT_TRUE(object("Monedas").GetComponent<ShoppingControl>());
  EXPECT_TRUE(object("Volver").GetComponent<MenuButton>());
  EXPECT_TRUE(object("Music").GetComponent<MusicScript>());
  EXPECT_EQ(component<GoogleAdmobImplement>(object("AdController")).addName, "banner");

  // The banner sits at the custom spot and hides none of the controls.
  driver->stepSeconds(1.0f);
  AdsSystem& ads = engine().module<AdsSystem>();
  // Must hold before the front() calls below, which are undefined on an empty list.
  ASSERT_EQ(ads.visibleBanners().size(), 1u);
  EXPECT_TRUE(ads.banners().front().customPosition);
  EXPECT_EQ(ads.banners().front().x, 40);
  EXPECT_EQ(ads.banners().front().y, 650);
  const Rect banner = ads.visibleBanners().front().screenRect;
  for (const char* name :
       {"UpgradeVel", "UpgradeDam", "UpgradeHealth", "UpgradeTime", "BorrarTodo", "Volver"}) {
    const Rect r = component<RectTransform>(object(name)).screenRect();
    // Two rectangles overlap when each starts before the other ends on both axes. The comparisons
    // are strict, so a control that merely touches the banner's edge passes.
    const bool overlap =
        r.x < banner.xMax() && banner.x < r.xMax() && r.y < banner.yMax() && banner.y < r.yMax();
    EXPECT_FALSE(overlap) << name << " is under the banner";
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SceneFixture, TheMenuTuneIsAShortAudibleLoopMadeTheSameWayEveryTime) {
  const auto clip = MusicSynth::MenuTheme();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleRate, MusicSynth::kSampleRate);
  // Eight bars of four beats.
  EXPECT_NEAR(clip->length(), 32.0f * 60.0f / MusicSynth::kBeatsPerMinute, 0.05f);
  // Has to come before the data() call below, which fills the samples.
  EXPECT_TRUE(clip->samples.empty()) << "nothing is synthesised before a device asks";
  const std::vector<float>& samples = clip->data();
  EXPECT_EQ(samples.size(), clip->frameCount()) << "the length told up front is the length made";
  float peak = 0.0f;
  double energy = 0.0;
  for (float s : samples) {
    peak = std::max(peak, std::abs(s));
    // Summed in double, since adding many small squares in float would lose precision. The mean is
    // tested as well as the peak because one loud click could pass the peak test in an otherwise
    // silent clip.
    energy += static_cast<double>(s) * s;
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.2f) << "it is heard";
  EXPECT_GT(energy / static_cast<double>(samples.size()), 1e-3);
  // The same address means that a second data() call hands back the same buffer; the next line
  // checks likewise that MenuTheme() returns the same clip object.
  EXPECT_EQ(&clip->data(), &samples) << "made once";
  EXPECT_EQ(MusicSynth::MenuTheme(), clip) << "rendered once and shared";
}

}  // namespace scenes_test

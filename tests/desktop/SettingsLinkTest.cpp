/*
 * Runs the title scene in a headless engine, presses the settings panel's buttons by name and
 * reads the captions back, to see that the panel and the settings behind it agree. The fixture
 * stands in for a front end: it holds the sound, volume, fps and language choices as plain fields,
 * and SettingsLink is given them only as hooks that capture the fixture. Taps go through a helper
 * that then runs a few frames, since a press shows its effect only once the engine and the link
 * have had their turn. The start language rule is tested apart, with no engine.
 */
#include "app/windowed/SettingsLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "render/SceneFrameBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreenExtras.h"
#include "texts/Texts.h"

using namespace platform;

namespace {

/// The title with its settings panel tied to settings held here, as a front end holds its own.
struct Settings : ::testing::Test {
  EngineSettings settings{CANNON_SOURCE_RESOURCES, ".", 540, 960};
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<GameControls> controls;
  render::SceneFrameBuilder builder;
  // Declared after the driver, the controls and the builder, so it is destroyed before them; it is
  // built on the driver's engine and on the builder.
  std::unique_ptr<SettingsLink> link;
  bool soundOn = true;
  float volume = 0.5f;
  bool fps = false;
  std::vector<Language> kept;

  void SetUp() override {
    Texts::SetCurrent(Language::Spanish);
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
    ScreenExtras::Attach(driver->engine());
    driver->loadScene("PantallaIni");
    controls = std::make_unique<GameControls>(driver->engine());
    SettingsLink::Hooks hooks;
    hooks.soundOn = [this] { return soundOn; };
    hooks.volume = [this] { return volume; };
    hooks.toggleSound = [this] { soundOn = !soundOn; };
    // The steps add up as floats with no limit here, which is why the test compares the volume
    // with a tolerance.
    hooks.stepVolume = [this](int steps) { volume += 0.1f * static_cast<float>(steps); };
    hooks.fpsShown = [this] { return fps; };
    hooks.toggleFps = [this] { fps = !fps; };
    hooks.keepLanguage = [this](Language l) { kept.push_back(l); };
    link = std::make_unique<SettingsLink>(driver->engine(), builder, std::move(hooks));
    frames(3);
  }
  // The current language is global to the process, so a test that stops half way in English must
  // not leave it so for the next.
  void TearDown() override { Texts::SetCurrent(Language::Spanish); }
  // The order matters: the controls open the frame, the engine steps, and the link then sees what
  // that step did.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      controls->beginFrame();
      driver->step();
      link->afterFrame();
    }
  }
  void tap(const std::string& name) {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(controls->tap(name)) << "no active control named " << name;
    frames(3);
  }
  // The object must be findable now: the result of Find is used unchecked, and it is empty for the
  // panel while that is closed.
  std::string text(const std::string& name) {
    return driver->engine().Find(name)->GetComponent<Text>()->text;
  }
  std::string caption(const std::string& button) {
    return driver->engine().Find(button)->transform().Find("Text")->gameObject().GetComponent<Text>()->text;
  }
};

}  // namespace

TEST_F(Settings, ThePanelsButtonsWorkTheFrontEndsSettingsAndShowTheirValues) {
  EXPECT_FALSE(driver->engine().Find("PanelAjustes")) << "closed until asked";
  tap("Ajustes");
  ASSERT_TRUE(driver->engine().Find("PanelAjustes"));
  EXPECT_EQ(caption("AjustesSonido"), "SÍ");
  EXPECT_EQ(text("ValorVolumen"), "50%");
  EXPECT_EQ(caption("AjustesFps"), "NO");
  EXPECT_FALSE(driver->engine().Find("AjustesPantallaCompleta")) << "a front end without full screen";
  tap("AjustesSonido");
  tap("AjustesVolumenMas");
  tap("AjustesVolumenMas");
  tap("AjustesVolumenMenos");
  tap("AjustesFps");
  EXPECT_FALSE(soundOn);
  // Two steps up and one down from 0.5 leave 0.6, shown below as 60%.
  EXPECT_NEAR(volume, 0.6f, 1e-4f);
  EXPECT_TRUE(fps);
  EXPECT_EQ(caption("AjustesSonido"), "NO");
  EXPECT_EQ(text("ValorVolumen"), "60%");
  EXPECT_EQ(caption("AjustesFps"), "SÍ");
  tap("CerrarAjustes");
  EXPECT_FALSE(driver->engine().Find("PanelAjustes"));
  EXPECT_TRUE(kept.empty());
}

TEST_F(Settings, SwitchingTheLanguageKeepsTheChoiceAndBringsTheTitleBackInItWithThePanelOpen) {
  EXPECT_EQ(caption("Jugar"), "JUGAR");
  tap("Ajustes");
  EXPECT_EQ(caption("AjustesIdioma"), "ESPAÑOL");
  tap("AjustesIdioma");
  // These come on top of the three frames in tap, before the title is looked at in its new
  // language.
  frames(2);
  EXPECT_EQ(Texts::current(), Language::English);
  // Equality with a one-item list also shows that the hook was called exactly once.
  EXPECT_EQ(kept, std::vector<Language>{Language::English});
  EXPECT_EQ(driver->engine().activeScene().name, "PantallaIni");
  ASSERT_TRUE(driver->engine().Find("PanelAjustes")) << "the player is still in the panel";
  EXPECT_EQ(caption("AjustesIdioma"), "ENGLISH");
  EXPECT_EQ(text("TituloAjustes"), "SETTINGS");
  EXPECT_EQ(caption("Jugar"), "PLAY");
  tap("AjustesIdioma");
  frames(2);
  EXPECT_EQ(Texts::current(), Language::Spanish);
  EXPECT_EQ(caption("Jugar"), "JUGAR");
}

TEST(SettingsLinkStart, TheAddressOrCommandLineThenTheStoredChoiceThenTheLocaleChoose) {
  EXPECT_EQ(SettingsLink::StartLanguage("en", "es", "es_ES.UTF-8"), Language::English);
  EXPECT_EQ(SettingsLink::StartLanguage(std::nullopt, "en", "es_ES.UTF-8"), Language::English);
  EXPECT_EQ(SettingsLink::StartLanguage(std::nullopt, std::nullopt, "es_ES.UTF-8"), Language::Spanish);
  // The unknown stored value falls through to the locale, and es-AR counts as Spanish just as
  // es_ES.UTF-8 does.
  EXPECT_EQ(SettingsLink::StartLanguage(std::nullopt, "klingon", "es-AR"), Language::Spanish)
      << "a stored value it does not know is passed over";
  EXPECT_EQ(SettingsLink::StartLanguage(std::nullopt, std::nullopt, "C.UTF-8"), Language::English);
}

#include <string>

#include "GameSession.h"
#include "cannon/JoyButton.h"
#include "platform/time/Time.h"
#include "platform/ui/UiSystem.h"

namespace e2e {
namespace {

// The run's own controls, which a menu over the run must cover.
const char* const kRunControls[] = {"Pausa", "Camara", "FireButton"};

struct MenuLayers : GameSession {
  /// The object a press at the centre of `name` reaches now.
  const GameObject* reached(const std::string& name) {
    const Ref<GameObject> control = engine().Find(name);
    if (!control) return nullptr;
    const auto centre = engine().module<UiSystem>().screenCenterOf(*control);
    return centre ? engine().module<UiSystem>().targetAt(*centre) : nullptr;
  }
  bool mainCameraActive() {
    const Ref<GameObject> cam = engine().Find("MainCamera");
    return cam && cam->activeInHierarchy();
  }
  /// Taps every run control where it is and checks that none of them did anything.
  void tapEveryControlBeneath() {
    const bool camera = mainCameraActive();
    const float scale = Time::timeScale();
    const bool pauseUp = active("Menu");
    for (const char* name : kRunControls) {
      EXPECT_NE(reached(name), engine().Find(name).get()) << name << " is under the menu";
      controls->press(name);
      frame();
      if (const Ref<GameObject> fire = engine().Find("FireButton")) {
        EXPECT_FALSE(engine().module<UiSystem>().isPressed(*fire)) << "pressing " << name;
      }
      controls->release(name);
      frame();
    }
    EXPECT_EQ(mainCameraActive(), camera) << "CAM did nothing";
    EXPECT_EQ(Time::timeScale(), scale) << "II did nothing";
    EXPECT_EQ(active("Menu"), pauseUp) << "II did nothing";
  }
};

}  // namespace

TEST_F(MenuLayers, InARunTheControlsTakeTouchesUntilThePauseMenuCoversThem) {
  start(5);
  tap("Jugar");
  seconds(1.0f);
  for (const char* name : kRunControls) EXPECT_EQ(reached(name), engine().Find(name).get()) << name;

  tap("Pausa");
  ASSERT_TRUE(active("Menu"));
  ASSERT_EQ(Time::timeScale(), 0.0f);
  tapEveryControlBeneath();
  EXPECT_EQ(reached("Continuar"), engine().Find("Continuar").get());
  tap("Continuar");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(active("Menu"));
}

TEST_F(MenuLayers, OnGameOverThePauseButtonDoesNothingAndOnlyItsOwnButtonsLeadOn) {
  start(5);
  tap("Jugar");
  seconds(1.0f);
  ASSERT_TRUE(crash(120.0f)) << "the cannon survived two minutes of ramming";
  controls->joystickRelease();
  seconds(0.5f);
  ASSERT_TRUE(active("MenuGameOver"));
  ASSERT_EQ(Time::timeScale(), 1.0f);
  tapEveryControlBeneath();
  // The pause menu did not open beneath the game-over menu, so nothing stopped the clock.
  EXPECT_FALSE(active("Menu"));
  EXPECT_FALSE(controls->tap("Continuar")) << "no pause menu to go on from";
  const float before = Time::time();
  seconds(0.5f);
  EXPECT_GT(Time::time(), before) << "the game goes on behind the game-over menu";
  tap("Jugar");
  seconds(0.2f);
  EXPECT_EQ(scene(), "Scene1");
  EXPECT_FALSE(active("MenuGameOver")) << "a new run";
}

}  // namespace e2e

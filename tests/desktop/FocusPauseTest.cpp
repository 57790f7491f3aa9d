#include "app/desktop/FocusPause.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/time/Time.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

/// The whole game, headless, from its title.
struct Game {
  Game() {
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
    driver->loadScene(kFirstGameScene);
    driver->step(5);
  }

  /// Presses and releases the control as a finger would, then runs the frame that delivers both.
  void tap(const std::string& name) {
    const Ref<GameObject> control = engine().Find(name);
    ASSERT_TRUE(control) << name;
    const auto centre = engine().module<UiSystem>().screenCenterOf(*control);
    ASSERT_TRUE(centre) << name;
    driver->input().pointerDown(7, *centre);
    driver->input().pointerUp(7, *centre);
    driver->step();
  }

  /// From the title into a run that has been going for a second.
  void startRun() {
    tap("Jugar");
    driver->step(60);
    ASSERT_EQ(engine().activeScene().name, "Scene1");
  }

  Engine& engine() { return driver->engine(); }
  bool active(const std::string& name) { return static_cast<bool>(engine().Find(name)); }

  EngineSettings settings;
  std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace

TEST(FocusPause, FocusLostDuringARunShowsThePauseMenuAndStopsGameTimeUntilThePlayerGoesOn) {
  Game game;
  game.startRun();
  ASSERT_FALSE(game.active("Menu"));
  FocusPause focus(game.engine());

  EXPECT_TRUE(focus.onFocusLost());
  EXPECT_TRUE(game.active("Menu")) << "the pause menu shows at once, even if no frame follows";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float stopped = Time::time();
  game.driver->step(120);
  EXPECT_EQ(Time::time(), stopped) << "game time stands still";
  EXPECT_TRUE(game.active("Menu")) << "it never goes on by itself";
  EXPECT_FALSE(focus.onFocusLost()) << "already paused: nothing more to do";
  EXPECT_TRUE(game.active("Menu"));

  game.tap("Continuar");
  EXPECT_FALSE(game.active("Menu"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  game.driver->step(10);
  EXPECT_GT(Time::time(), stopped) << "the player's own choice starts time again";
}

TEST(FocusPause, FocusLostAwayFromARunChangesNothing) {
  Game game;
  FocusPause focus(game.engine());
  const auto unchanged = [&](const char* where) {
    const size_t objects = game.engine().objectCount();
    const size_t logLines = game.driver->log().lines().size();
    const float before = Time::time();
    EXPECT_FALSE(focus.onFocusLost()) << where;
    game.driver->step(10);
    EXPECT_EQ(Time::timeScale(), 1.0f) << where;
    EXPECT_GT(Time::time(), before) << where;
    EXPECT_EQ(game.engine().objectCount(), objects) << where;
    EXPECT_EQ(game.driver->log().lines().size(), logLines) << where;
    EXPECT_FALSE(game.active("Menu")) << where;
  };
  unchanged("on the title");
  game.tap("Taller");
  game.driver->step(5);
  ASSERT_EQ(game.engine().activeScene().name, "Taller");
  unchanged("in the workshop");
}

TEST(FocusPause, FocusLostOnTheGameOverMenuLeavesItAsItIs) {
  Game game;
  game.startRun();
  MessageCenter::Default().PostNotification(nullptr, "DestruidoCanon");
  game.driver->step();
  ASSERT_TRUE(game.active("MenuGameOver"));
  FocusPause focus(game.engine());
  EXPECT_FALSE(focus.onFocusLost());
  EXPECT_FALSE(game.active("Menu"));
  EXPECT_EQ(Time::timeScale(), 1.0f) << "game over keeps time running, and so does leaving the window";
}

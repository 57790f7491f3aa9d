#include "app/controls/FocusPause.h"

#include "app/controls/GameControls.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/SdlWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/time/Time.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

using desktop::WindowEvent;
using desktop::WindowEventType;
using namespace platform;

namespace {

/// The whole game, headless, from its title.
struct Game {
  // The order matters: scenes are registered before the first one is loaded, and the input and
  // focus helpers are built on an engine that already has a running title.
  Game() {
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    driver = std::make_unique<HeadlessDriver>(settings);
    RegisterGameScenes(driver->engine());
    driver->loadScene(kFirstGameScene);
    driver->step(5);
    input = std::make_unique<DesktopInput>(engine().input());
    focus = std::make_unique<FocusPause>(engine());
  }

  /// Presses and releases the control as a finger would, then runs the frame that delivers both.
  void tap(const std::string& name) {
    // A failed ASSERT returns from tap only, not from the test that called it, so the test goes on
    // to its next check.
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

  /// One window event through the front end's input, acted on as the windowed game acts on it.
  FrontEndAction window(const WindowEvent& e) {
    // The frame has the same size as the game's screen, so a position in an event is a game pixel
    // apart from the direction of y.
    const FrontEndAction action =
        input->handle(e, PortraitFrame(engine().settings().screenWidth, engine().settings().screenHeight));
    // Other actions leave paused untouched, so it can still hold the answer from an earlier focus
    // loss.
    if (action == FrontEndAction::FocusLost) paused = focus->onFocusLost();
    return action;
  }
  FrontEndAction window(WindowEventType type) {
    WindowEvent e;
    e.type = type;
    return window(e);
  }

  Engine& engine() { return driver->engine(); }
  bool active(const std::string& name) { return static_cast<bool>(engine().Find(name)); }

  EngineSettings settings;
  // Declared before input and focus, which are built on this driver's engine. Members are
  // destroyed in reverse order, so those two go first and the engine last.
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<DesktopInput> input;
  std::unique_ptr<FocusPause> focus;
  bool paused = false;  // what the last focus loss did
};

}  // namespace

TEST(FocusPause, FocusLostOrMinimisedDuringARunShowsThePauseMenuAndStopsGameTimeUntilThePlayerGoesOn) {
  // Losing focus and being minimised must both arrive as the same action, so the whole scenario
  // runs once for each, in a new game.
  for (const WindowEventType away : {WindowEventType::FocusLost, WindowEventType::Minimized}) {
    Game game;
    game.startRun();
    ASSERT_FALSE(game.active("Menu"));
    // The player is steering with the mouse on the joystick and holding fire when the window goes.
    const Ref<Joystick> stick = game.engine().FindObjectOfType<Joystick>();
    ASSERT_TRUE(stick);
    const Rect area = stick->GetComponent<RectTransform>()->screenRect();
    WindowEvent press;
    press.type = WindowEventType::MouseDown;
    press.button = 1;
    press.x = area.center().x;
    // Window events measure y from the top and the engine from the bottom. On a screen 960 high, a
    // stick centred at 200 is pressed at 760.
    press.y = static_cast<float>(game.engine().settings().screenHeight) - area.center().y;
    game.window(press);
    WindowEvent fire;
    fire.type = WindowEventType::KeyDown;
    fire.key = "space";
    game.window(fire);
    game.driver->step(10);
    // Only the mouse counts as a touch; the held space key does not.
    ASSERT_EQ(game.engine().input().touchCount(), 1);

    EXPECT_EQ(game.window(away), FrontEndAction::FocusLost);
    EXPECT_TRUE(game.paused);
    EXPECT_TRUE(game.active("Menu")) << "the pause menu shows at once, even if no frame follows";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Exact comparison with this value works below because a time scale of 0 adds nothing to the
    // clock, however many frames run.
    const float stopped = Time::time();
    game.driver->step(120);
    EXPECT_EQ(Time::time(), stopped) << "game time stands still";
    EXPECT_EQ(game.engine().input().touchCount(), 0) << "the mouse was let go with the window";
    EXPECT_FALSE(game.engine().input().key("space"));

    game.window(WindowEventType::FocusGained);
    game.window(WindowEventType::Restored);
    game.driver->step(60);
    EXPECT_TRUE(game.active("Menu")) << "coming back does not go on by itself";
    EXPECT_EQ(Time::time(), stopped);
    game.window(away);
    // onFocusLost reports whether it paused now, so a second loss with the menu already up gives
    // false.
    EXPECT_FALSE(game.paused) << "already paused: nothing more to do";
    EXPECT_TRUE(game.active("Menu"));

    // The tap gets through although game time stands still, so the menu's input cannot depend on
    // the time scale.
    game.tap("Continuar");
    EXPECT_FALSE(game.active("Menu"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    game.driver->step(10);
    EXPECT_GT(Time::time(), stopped) << "the player's own choice starts time again";
  }
}

TEST(FocusPause, FocusLostAwayFromARunChangesNothing) {
  Game game;
  // Object and log counts are taken before the event, so a menu that was created, or a complaint
  // that was logged, shows up as a difference afterwards.
  const auto unchanged = [&](const char* where) {
    const size_t objects = game.engine().objectCount();
    const size_t logLines = game.driver->log().lines().size();
    const float before = Time::time();
    EXPECT_EQ(game.window(WindowEventType::FocusLost), FrontEndAction::FocusLost);
    EXPECT_FALSE(game.paused) << where;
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
  // Posting the notification directly brings up the game over menu without playing until it
  // happens. The step after it gives the menu a frame to appear.
  MessageCenter::Default().PostNotification(nullptr, "DestruidoCanon");
  game.driver->step();
  ASSERT_TRUE(game.active("MenuGameOver"));
  game.window(WindowEventType::FocusLost);
  EXPECT_FALSE(game.paused);
  EXPECT_FALSE(game.active("Menu"));
  EXPECT_EQ(Time::timeScale(), 1.0f) << "game over keeps time running, and so does leaving the window";
}

// Escape steps back one menu at a time: it pauses a run, goes on from the pause menu, and on the restart
// question answers NO, so the run the player wanted to keep is never thrown away by the key.
TEST(FocusPause, EscapeStepsBackAndOnTheRestartQuestionAnswersNo) {
  Game game;
  game.startRun();
  GameControls controls(game.engine());
  const int run = game.engine().activeScene().handle;
  const auto escape = [&] {
    game.focus->onEscape(controls);
    game.driver->step();
    controls.beginFrame();  // lets go of the press, as the next frame does
    game.driver->step();
  };
  escape();
  ASSERT_TRUE(game.active("Menu"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  game.tap("Reiniciar");
  ASSERT_TRUE(game.active("ConfirmarReiniciar"));
  escape();
  EXPECT_FALSE(game.active("ConfirmarReiniciar"));
  EXPECT_TRUE(game.active("Menu")) << "back on the pause menu";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  game.driver->step(3);
  EXPECT_EQ(game.engine().activeScene().handle, run) << "the run was not restarted";
  escape();
  EXPECT_FALSE(game.active("Menu"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(game.engine().activeScene().handle, run);
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common/FixedStepClock.h"
#include "app/common/PortraitFrame.h"
#include "app/common/SaveNotice.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/StartupClock.h"

namespace desktop {
class SdlWindow;
struct WindowEvent;
}  // namespace desktop
namespace platform {
class Engine;
}  // namespace platform
namespace render {
class Renderer;
class SceneFrameBuilder;
struct Frame;
}  // namespace render
class Autoplay;
class BackgroundLoads;
class DesktopInput;
class DesktopLog;
class DesktopSettings;
class FocusPause;
class FpsOverlay;
class MenuFocus;
class ScenePicture;
class GameControls;
class GameSounds;
class RecordsFile;
class RecordsKeeper;
class ReplayFolder;
class RunReplays;
class SceneLooks;
class SettingsLink;
class ScriptedInput;
class SoundSwitches;
class SpriteLibrary;
enum class FrontEndAction : std::uint8_t;

/// The game in a window: the engine with the game's scenes, the SDL window and the renderer, the
/// window's input, OpenAL sound, and the three ways to run: played (in real time, by a person or the
/// built-in player), a screenshot (run to a time at a fixed step, save that frame, exit) and a benchmark
/// (draw N frames as fast as possible, print the rate). The game is drawn in a portrait frame centred in
/// the window (PortraitFrame), whose size is the engine's screen size, and its frames always advance
/// at a fixed 60 a second (FixedStepClock); a picture that did not change is not drawn again.
class DesktopGame {
 public:
  /// The game's frame: every way to run steps the game by this much.
  static constexpr double kFixedStep = FixedStepClock::kStep;

  /// `executableDir` is where the packaged resources are looked for.
  DesktopGame(DesktopOptions options, std::string executableDir);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  /// Runs as the options say and returns the exit code: 0 done, 1 the window, GL or a file failed,
  /// 2 bad input (an unknown scene, a bad input script). Messages go to standard error, one line each.
  int run();

 private:
  int setUp();
  int play();
  int screenshot();
  int bench();
  /// Input for the next frame (script, built-in player), then the engine's frame of `dt` seconds.
  void step(double dt);
  /// Builds the frame from the engine and plays its sound cues.
  void build();
  /// Draws the built frame in the portrait frame of the bound surface, bars around it.
  void draw();
  /// Handles the window's events; false once the player closed the window.
  bool pollEvents();
  /// Once the first frame is shown: its time to the log, then the set-up it did not wait for.
  void afterFirstFrame();
  /// What the first frame did without: the rest of the GL programs, the controllers, the sound device.
  void finishSetUp();
  void act(FrontEndAction action, const desktop::WindowEvent& event);
  /// The surface the game is drawn on (the window's drawable, or a screenshot's picture) has a new size.
  void resize(int width, int height);
  void reportProblems();
  void setWindowIcon();

  DesktopOptions options_;
  std::string executableDir_;
  std::string resourcesDir_;
  std::unique_ptr<DesktopLog> log_;
  std::unique_ptr<BackgroundLoads> loads_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<desktop::SdlWindow> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::SceneFrameBuilder> builder_;
  std::unique_ptr<SceneLooks> looks_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<DesktopInput> input_;
  std::unique_ptr<DesktopSettings> settings_;
  std::unique_ptr<SoundSwitches> soundSwitches_;
  std::unique_ptr<SettingsLink> settingsLink_;
  std::unique_ptr<GameSounds> sounds_;
  std::unique_ptr<RecordsFile> recordsFile_;
  std::unique_ptr<RecordsKeeper> records_;
  std::unique_ptr<ReplayFolder> replayFolder_;
  std::unique_ptr<RunReplays> replays_;
  std::unique_ptr<FocusPause> focusPause_;
  std::unique_ptr<SaveNotice> saveNotice_;
  std::unique_ptr<FpsOverlay> fpsOverlay_;
  std::unique_ptr<MenuFocus> menuFocus_;
  std::unique_ptr<ScenePicture> picture_;
  std::unique_ptr<GameControls> controls_;
  std::unique_ptr<ScriptedInput> script_;
  std::unique_ptr<Autoplay> autoplay_;
  std::vector<std::string> problems_;
  PortraitFrame portrait_;
  FixedStepClock clock_;
  double runClock_ = 0.0;
  /// Something outside the game changed what the window shows (a resize, an uncovered window).
  StartupClock startup_;
  long long framesStepped_ = 0;
  bool firstFrameShown_ = false;
  bool setUpFinished_ = false;
  bool redraw_ = true;
  bool minimized_ = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/StartupClock.h"
#include "app/frame/FixedStepClock.h"
#include "app/frame/PortraitFrame.h"
#include "app/leaderboard/ScoreClient.h"

namespace desktop {
class SdlVideo;
class SdlWindow;
struct WindowEvent;
}  // namespace desktop
class BackgroundLoads;
class DesktopInput;
class DesktopLog;
class DesktopSettings;
class RecordsFile;
class ReplayFolder;
class SoundSwitches;
class WindowedSession;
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
  /// The session's frame of `dt` seconds; false (no frame) once quit was asked.
  bool step(double dt);
  /// Builds the frame from the engine and plays its sound cues.
  void build();
  /// Draws the built frame in the portrait frame of the bound surface, bars around it.
  void draw();
  /// Handles the window's events; false once the player closed the window.
  bool pollEvents();
  /// A key or typed text while a name is being typed; true when it was the name's.
  bool typeName(const desktop::WindowEvent& event);
  /// The score service's client, when an address is configured.
  std::unique_ptr<ScoreClient> scoreClient();
  /// Once the first frame is shown: its time to the log, then the set-up it did not wait for.
  void afterFirstFrame();
  /// What the first frame did without: the rest of the GL programs, the controllers, the sound device.
  void finishSetUp();
  void act(FrontEndAction action, const desktop::WindowEvent& event);
  /// The surface the game is drawn on (the window's drawable, or a screenshot's picture) has a new size.
  void resize(int width, int height);
  void setWindowIcon();

  DesktopOptions options_;
  std::string executableDir_;
  std::string resourcesDir_;
  std::unique_ptr<DesktopLog> log_;
  std::unique_ptr<desktop::SdlVideo> video_;
  std::unique_ptr<BackgroundLoads> loads_;
  std::unique_ptr<WindowedSession> session_;
  std::unique_ptr<desktop::SdlWindow> window_;
  std::unique_ptr<DesktopInput> input_;
  std::unique_ptr<DesktopSettings> settings_;
  std::unique_ptr<SoundSwitches> soundSwitches_;
  std::unique_ptr<RecordsFile> recordsFile_;
  std::unique_ptr<ReplayFolder> replayFolder_;
  PortraitFrame portrait_;
  FixedStepClock clock_;
  StartupClock startup_;
  bool firstFrameShown_ = false;
  bool setUpFinished_ = false;
  /// Something outside the game changed what the window shows (a resize, an uncovered window).
  bool redraw_ = true;
  bool minimized_ = false;
};

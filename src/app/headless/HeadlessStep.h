#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "app/controls/InputScript.h"
#include "app/controls/ScriptedInput.h"

namespace platform {
class Engine;
}
class Autoplay;

/// One frame of the game as input reaches it, the same wherever it runs: the controls let go of last
/// frame's taps, the script's due lines act, the built-in player (when on) looks and acts, and unless
/// that input asked to quit, the engine runs its frame. The headless
/// sim, the end-to-end tests and the windowed session all step the game through this.
class HeadlessStep {
 public:
  /// Told each script line that found nothing to act on, one line each.
  using ProblemSink = std::function<void(const std::string&)>;

  /// `script` plays on the step's own clock; its "screen W H" lines go to `onScreen`.
  explicit HeadlessStep(platform::Engine& engine, std::vector<InputEvent> script = {},
                        ScriptedInput::ScreenHandler onScreen = {}, ProblemSink problems = {});
  ~HeadlessStep();
  HeadlessStep(const HeadlessStep&) = delete;
  HeadlessStep& operator=(const HeadlessStep&) = delete;

  /// The built-in player plays from the next frame on, or stops; it keeps what it saw between turns.
  void setAutoplay(bool on);
  [[nodiscard]] bool autoplay() const noexcept { return autoplay_; }
  /// Runs after the controls let go of last frame's taps, before any new input (a front end's own
  /// pointer, such as the menus' keyboard highlight, lets go at the same moment).
  void setOnBeginFrame(std::function<void()> hook) { onBeginFrame_ = std::move(hook); }

  /// Called just before and just after each engine frame (a replay recorder sees the frame's input).
  void setFrameWatch(std::function<void(float)> before, std::function<void()> after) {
    beforeEngineFrame_ = std::move(before);
    afterEngineFrame_ = std::move(after);
  }
  /// A frame played by something else (a watched replay): the step's clock and count go on.
  void skip(double dt) noexcept {
    ++frames_;
    seconds_ += dt;
  }

  /// Input for the frame, then the engine's frame of `dt` seconds; false (and no frame) when the
  /// engine was asked to quit before it.
  bool step(double dt);

  [[nodiscard]] GameControls& controls() noexcept { return controls_; }
  /// The script's problems that came up more than once, with how often: for the end of a session.
  [[nodiscard]] std::vector<std::string> scriptTally() const { return script_.tally(); }
  /// Game frames stepped and the seconds they made, on the script's clock.
  [[nodiscard]] long long frames() const noexcept { return frames_; }
  [[nodiscard]] double seconds() const noexcept { return seconds_; }

 private:
  platform::Engine& engine_;
  GameControls controls_;
  ScriptedInput script_;
  ProblemSink problems_;
  std::unique_ptr<Autoplay> player_;
  std::function<void()> onBeginFrame_;
  std::function<void(float)> beforeEngineFrame_;
  std::function<void()> afterEngineFrame_;
  std::vector<std::string> found_;
  long long frames_ = 0;
  double seconds_ = 0.0;
  bool autoplay_ = false;
};

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/Replay.h"
#include "app/replay/ReplayEventWriter.h"
#include "platform/input/InputState.h"

namespace platform {
class Engine;
}

/// Records every run of a session as a replay, at the input layer: what the engine's input state is
/// handed between frames (pointer presses, moves and releases, axes, keys), the screen's size, and the
/// pauses the front end makes for a lost focus. A run's replay starts with the frame that loads the game
/// scene and ends with the frame the run ends in; it is handed to `onReplay` then. Nothing here writes a
/// file or touches the game, so recording never changes a run.
class ReplayRecorder {
 public:
  using ReplayHandler = std::function<void(Replay&&)>;
  /// A run whose events outgrow this is not kept (hours of busy input).
  static constexpr std::size_t kMaxEventBytes = 3u << 20u;

  ReplayRecorder(platform::Engine& engine, ReplayHandler onReplay);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// Call right before each engine frame, after the front end has handed over that frame's input.
  void beforeFrame(float frameTime);
  /// Call right after each engine frame.
  void afterFrame();
  /// The front end released the pause button for a lost focus (FocusPause) just now.
  void noteFocusPause();
  /// The next run is a daily run of that UTC day (yyyymmdd).
  void markNextRunDaily(std::uint32_t day) noexcept { nextDay_ = day; }
  /// The session ends: a run still going is handed over as it stands.
  void finish();
  /// Takes the engine's input state as it is now as the last one seen (after a replay played on the
  /// engine put its own input in and took it out again).
  void resync();

  /// The UTC day of the run that began last, when it is a daily run being recorded; else 0.
  [[nodiscard]] std::uint32_t dailyDay() const noexcept;

  /// Runs being recorded now (two only in the frame that restarts a run).
  [[nodiscard]] std::size_t recording() const noexcept { return takes_.size(); }

 private:
  struct Take;

  void emit(const ReplayEvent& event);
  void startTake();
  void endTake(Take& take);

  platform::Engine& engine_;
  ReplayHandler onReplay_;
  std::vector<std::unique_ptr<Take>> takes_;
  /// The input state as the engine had it at the end of the last frame.
  std::map<int, platform::InputState::Finger> fingers_;
  std::map<std::string, float> axes_;
  std::map<std::string, bool> keys_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::uint32_t nextDay_ = 0;
};

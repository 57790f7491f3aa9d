#pragma once

#include <memory>

#include "app/replay/Replay.h"
#include "app/replay/ReplayEventReader.h"
#include "platform/core/Engine.h"

/// Plays a replay back on an engine of its own: puts the game in the state the run started from, then
/// each frame hands the engine the recorded input before stepping it with the recorded frame time.
/// Headless by itself; a windowed front end draws its engine to watch the run. Only one engine exists at
/// a time, so none may be running when a player is made.
class ReplayPlayer {
 public:
  /// `settings` gives the resources and data path; the screen comes from the replay. Throws ReplayError
  /// when the game cannot start (its packaged data is broken). The replay must outlive the player.
  ReplayPlayer(const Replay& replay, platform::EngineSettings settings);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  /// Plays the next recorded frame; false once every recorded frame has been played.
  bool step();
  [[nodiscard]] bool done() const noexcept { return frame_ >= static_cast<long long>(replay_.frames); }
  [[nodiscard]] long long framesPlayed() const noexcept { return frame_; }

  /// The replayed run so far (its end is Playing until it ends).
  [[nodiscard]] RunRecorder::Run run() const;
  /// The run as it stands with the playback stopped here.
  [[nodiscard]] RunRecorder::Run finish();

  [[nodiscard]] platform::Engine& engine() noexcept { return *engine_; }

 private:
  void apply(const ReplayEvent& event);

  const Replay& replay_;
  std::unique_ptr<platform::Engine> engine_;
  ReplayEventReader reader_;
  ReplayEvent next_;
  bool haveNext_ = false;
  long long frame_ = 0;
  std::size_t runsBefore_ = 0;
};

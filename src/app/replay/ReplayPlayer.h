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
  /// Plays on a running game's engine instead, to watch the run: the game's progress, random numbers,
  /// clocks, screen and input are put aside (the replay plays on a store of its own, so nothing it does
  /// is saved) and come back when the player goes; the caller then loads the scene to go back to.
  ReplayPlayer(const Replay& replay, platform::Engine& borrowed);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  /// Plays the next recorded frame; false once every recorded frame has been played. On a borrowed
  /// engine the game's own input of the frame is set aside first: see `interrupted()`.
  bool step();
  /// On a borrowed engine: a finger or the mouse went down, or a key, since the last frame (the way out).
  [[nodiscard]] bool interrupted() const noexcept { return interrupted_; }
  [[nodiscard]] bool done() const noexcept { return frame_ >= static_cast<long long>(replay_.frames); }
  [[nodiscard]] long long framesPlayed() const noexcept { return frame_; }

  /// The replayed run so far (its end is Playing until it ends).
  [[nodiscard]] RunRecorder::Run run() const;
  /// The run as it stands with the playback stopped here.
  [[nodiscard]] RunRecorder::Run finish();

  [[nodiscard]] platform::Engine& engine() noexcept { return *engine_; }
  [[nodiscard]] const Replay& replay() const noexcept { return replay_; }

 private:
  void apply(const ReplayEvent& event);
  /// The recorded start state, on the engine in `engine_` or the borrowed one.
  void setUp(platform::Engine& engine);

  struct Borrowed {
    platform::Engine* engine = nullptr;
    std::unique_ptr<platform::PrefsStore> prefs;
    platform::Random::State random;
    platform::TimeState time;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint64_t seed = 0;
    /// The replay's own input between its frames.
    platform::InputState input;
  };

  const Replay& replay_;
  std::unique_ptr<platform::Engine> owned_;
  platform::Engine* engine_ = nullptr;
  Borrowed borrowed_;
  bool interrupted_ = false;
  ReplayEventReader reader_;
  ReplayEvent next_;
  bool haveNext_ = false;
  long long frame_ = 0;
  std::size_t runsBefore_ = 0;
};

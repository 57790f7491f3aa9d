#pragma once

#include <functional>
#include <string>

#include "app/records/RunRecords.h"
#include "scenes/ControlsHint.h"

namespace platform {
class Engine;
}

/// Keeps the player's records up to date from what the game shows, and puts them on screen: on the first
/// run ever it shows the controls hint; at the game over it takes the run's points and level as they
/// were when the cannon fell (the run director goes on levelling behind the game-over screen, and that
/// is no one's record), and the game-over screen's record line says a new record when an earlier one was
/// beaten, or the record to beat; with no earlier record (a first run) the screen shows only the run's
/// result. It reads labels and the run director, and only shows or fills the scene's own hint and record
/// line.
class RecordsKeeper {
 public:
  /// Called with the records whenever they changed, to keep them.
  using Save = std::function<void(const RunRecords&)>;

  RecordsKeeper(platform::Engine& engine, RunRecords records, Save save);

  /// Call after each engine frame.
  void afterFrame();
  /// How the first-run hint is worded: touches (the default) or keys, for a desktop without touch.
  void setHintDevice(ControlsHint::Device device) noexcept { hintDevice_ = device; }

  [[nodiscard]] const RunRecords& records() const noexcept { return records_; }

  /// The game-over line for a run of `points` at `level` against the records before that run; empty when
  /// there was no record before it.
  [[nodiscard]] static std::string RecordLine(const RunRecords& before, int points, int level);

 private:
  void startRun();
  void runOver(int points, int level);

  platform::Engine& engine_;
  RunRecords records_;
  Save save_;
  int sceneHandle_ = -1;
  bool inRun_ = false;
  bool over_ = false;
  ControlsHint::Device hintDevice_ = ControlsHint::Device::Touch;
  RunRecords atRunStart_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/DailyBests.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/ReplayShelf.h"

namespace platform {
class Engine;
}
class FocusPause;

/// What a windowed game does with replays, around its engine's frames: records every run, keeps the
/// last and the best (and each day's best daily run), starts the daily run from the day's seed, shows
/// the title's and the game-over menu's buttons for them, and plays a kept run back in the game itself
/// until it ends or the player touches the screen or presses a key. While a run is watched the session
/// steps `stepWatching()` instead of its own frame, and draws with the on-screen controls hidden.
class RunReplays {
 public:
  /// What a front end that can hand files to the player and take them from the player does with
  /// replays (the web page: a download and a file picker); either may be empty.
  struct Sharing {
    /// Hands the best run's replay file to the player.
    std::function<void(const std::vector<std::uint8_t>&)> exportBest;
    /// Asks the player for a replay file; what they pick comes back through watch().
    std::function<void()> pickFile;
  };

  /// The names of the on-screen controls, which a watched run does not draw.
  static const std::vector<std::string>& ControlNames();

  /// `store` keeps the replays ("last", "best", "daily-<day>") and the daily bests ("daily") as bytes.
  RunReplays(platform::Engine& engine, ReplayShelf::Store store);
  ~RunReplays();
  RunReplays(const RunReplays&) = delete;
  RunReplays& operator=(const RunReplays&) = delete;

  /// Around each of the session's own frames.
  void beforeFrame(float frameTime);
  void afterFrame();
  /// The window lost focus: pauses a run as FocusPause does (and records that it did); while a run is
  /// watched, leaves the watching instead.
  void focusLost(FocusPause& pause);

  /// Plays a replay in the game (from the records, the game-over menu or a file); false with `why` set
  /// when it does not read.
  bool watch(const std::vector<std::uint8_t>& bytes, std::string& why);
  [[nodiscard]] bool watching() const noexcept { return static_cast<bool>(watched_); }
  /// One frame of the watched run; when it is over (or left) the game goes back to the title and this
  /// returns false.
  bool stepWatching();
  /// Leaves the watched run now (Escape).
  void stopWatching();
  /// The UTC day of the run being played when it is a daily run, else 0.
  [[nodiscard]] std::uint32_t dailyDay() const noexcept { return recorder_.dailyDay(); }
  /// Runs watched to their end or left, in all.
  [[nodiscard]] int watchedRuns() const noexcept { return watchedRuns_; }

  /// The session ends: a run still going is kept as it stands.
  void finish();

  [[nodiscard]] const ReplayShelf& shelf() const noexcept { return shelf_; }
  [[nodiscard]] const DailyBests& dailyBests() const noexcept { return daily_; }
  /// Shows the title's EXPORTAR MEJOR and IMPORTAR for these.
  void setSharing(Sharing sharing) { sharing_ = std::move(sharing); }
  /// The UTC day the daily run counts under; the clock by default (tests set it).
  void setToday(std::function<std::uint32_t()> today) { today_ = std::move(today); }
  [[nodiscard]] std::uint32_t today() const { return today_(); }
  /// Told of every run recorded, with its file, as it ends.
  void setOnRun(std::function<void(const Replay&, const std::vector<std::uint8_t>&)> onRun) {
    onRun_ = std::move(onRun);
  }

 private:
  void kept(Replay&& replay);
  void takeAsks();
  void showButtons();

  platform::Engine& engine_;
  ReplayShelf::Store store_;
  ReplayShelf shelf_;
  DailyBests daily_;
  ReplayRecorder recorder_;
  std::function<std::uint32_t()> today_;
  std::function<void(const Replay&, const std::vector<std::uint8_t>&)> onRun_;
  Sharing sharing_;
  std::uint32_t dailyPending_ = 0;
  int sceneHandle_ = -1;
  bool watchShown_ = false;
  Replay watchedReplay_;
  std::unique_ptr<ReplayPlayer> watched_;
  int watchedRuns_ = 0;
};

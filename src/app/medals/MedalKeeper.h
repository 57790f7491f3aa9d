#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/medals/MedalBook.h"
#include "app/medals/MedalRules.h"
#include "app/records/RunRecorder.h"
#include "app/records/RunRecords.h"

namespace platform {
class Engine;
}

/// Keeps the player's medals and lifetime stats in a windowed game, from what the run recorder tells of
/// each run and what the workshop's progress shows, never touching a game rule: a medal is earned the
/// frame its play happens and announced with a short banner; the stats grow as each run ends and each
/// upgrade step is paid; the title gets the MEDALLAS button and its screen. Runs watched from a replay
/// are not the player's play and count for nothing.
class MedalKeeper {
 public:
  struct Hooks {
    /// The book's saved text, or none when there is none yet.
    std::function<std::optional<std::string>()> load;
    /// Keeps the book's text; must not block a frame.
    std::function<void(const std::string& text)> save;
    /// Optional: whether a save would be kept now. While it would not (another copy or tab holds the
    /// progress) the book waits; once it would, what that copy kept is merged in first.
    std::function<bool()> writable;
    /// The saved text did not read (`why`): set it aside (it is never written over unread).
    std::function<void(const std::string& why)> onDamaged;
    /// Whether the run on screen is a replay being watched.
    std::function<bool()> watching;
    /// The UTC day (yyyymmdd) of the run being played when it is a daily run, else 0.
    std::function<std::uint32_t()> dailyDay;
    /// The player's records, whose bests the stats show when they are higher (runs from before medals).
    std::function<RunRecords()> records;
  };

  MedalKeeper(platform::Engine& engine, Hooks hooks);
  ~MedalKeeper();
  MedalKeeper(const MedalKeeper&) = delete;
  MedalKeeper& operator=(const MedalKeeper&) = delete;

  /// Call after each engine frame.
  void afterFrame();
  /// The session ends: a run still going counts as it stands.
  void finish();

  [[nodiscard]] const MedalBook& book() const noexcept { return book_; }
  /// The stats' lines as the medals screen shows them, in the current language.
  [[nodiscard]] std::vector<std::string> statLines() const;
  /// Medals earned this session, in order (for the banner and the tests).
  [[nodiscard]] const std::vector<MedalList::Id>& earnedNow() const noexcept { return earnedNow_; }

 private:
  void onEvent(const RunRecorder::Event& event, const RunRecorder::Run& run);
  void earn(MedalList::Id id);
  void runEnded(const RunRecorder::Run& run);
  void watchWorkshop();
  void showBanners();
  void showTitle(bool fresh);
  /// Hands the book to the store when it changed.
  void keep();

  platform::Engine& engine_;
  Hooks hooks_;
  MedalBook book_;
  MedalRules rules_;
  bool writable_ = true;
  /// A save waited for the progress: merge with what is stored before the next one.
  bool waited_ = false;
  bool dirty_ = false;
  bool inRun_ = false;
  bool watched_ = false;
  std::uint32_t day_ = 0;
  std::vector<MedalList::Id> earnedNow_;
  std::vector<MedalList::Id> toAnnounce_;
  int sceneHandle_ = -1;
  int lastCoins_ = -1;
  int lastSteps_ = -1;
};

#pragma once

#include <optional>
#include <vector>

#include "app/medals/LifetimeStats.h"
#include "app/medals/MedalList.h"
#include "app/records/RunRecorder.h"

/// When a medal is earned. A run's medals follow the run recorder's events as they come, so a medal is
/// earned at the moment its play happens; the lifetime ones follow the stats and the workshop.
class MedalRules {
 public:
  static constexpr int kTopLevel = 9;
  static constexpr double kLongRunSeconds = 600.0;
  static constexpr int kRunScrews = 50;
  static constexpr int kRunPoints = 1000;
  static constexpr int kBossesInRun = 3;
  /// Untouchable: this long in one run without a hit (from the run's start or the last hit).
  static constexpr double kUnhitSeconds = 120.0;
  static constexpr long long kAcePlanes = 100;
  static constexpr long long kVeteranRuns = 25;
  static constexpr int kDailyDays = 7;

  /// Follows one more event of the run it belongs to (a Start begins a new one); the medals the run's
  /// play has met with it, each once a run.
  [[nodiscard]] std::vector<MedalList::Id> onEvent(const RunRecorder::Event& event,
                                                   const RunRecorder::Run& run);

  /// The lifetime medals that `stats` have met.
  [[nodiscard]] static std::vector<MedalList::Id> FromStats(const LifetimeStats& stats);
  /// Whether every upgrade stands at its top step (the workshop's levels, 0 to 9).
  [[nodiscard]] static bool WorkshopFull(int ammo, int damage, int health, int time) noexcept;

 private:
  void meet(MedalList::Id id, std::vector<MedalList::Id>& out);

  std::vector<MedalList::Id> met_;
  double lastHit_ = 0.0;
  /// The run's hits when the boss now on the track arrived.
  std::optional<int> hitsAtBoss_;
};

#pragma once

#include <cstdint>

#include "app/records/RunRecorder.h"

/// What a player has done over every run played in this game's windowed front ends: counts that only
/// grow (a best only rises), kept beside the medals.
struct LifetimeStats {
  long long runs = 0;
  /// Game time in runs, pauses left out.
  double secondsPlayed = 0.0;
  long long turretKills = 0;
  long long drillKills = 0;
  long long planeKills = 0;
  long long screwsEarned = 0;
  /// Screws paid for upgrade steps in the workshop (erasing everything spends none).
  long long screwsSpent = 0;
  long long bossesBeaten = 0;
  int bestLevel = 0;
  int bestPoints = 0;
  /// The best points of any daily run, however long ago.
  int bestDaily = 0;
  /// Different UTC days with a daily run played, and the latest of them (yyyymmdd).
  int dailyDays = 0;
  std::uint32_t lastDailyDay = 0;

  /// Adds a run that ended; `dailyDay` is its UTC day when it was a daily run, else 0.
  void addRun(const RunRecorder::Run& run, std::uint32_t dailyDay);

  friend bool operator==(const LifetimeStats&, const LifetimeStats&) = default;
};

/*
 * Folds one ended run into the lifetime totals, taking negative figures as zero so that no count
 * goes down.
 */
#include "app/medals/LifetimeStats.h"

#include <algorithm>
#include <limits>

namespace {

long long killsOf(const RunRecorder::Run& run, const char* kind) {
  const auto it = run.kills.find(kind);
  return it == run.kills.end() ? 0 : std::max(0, it->second);
}

// Counts stop at the top rather than wrap.
void add(long long& total, long long more) {
  // Compares with the room left, because the sum itself could overflow. This needs total to be 0
  // or more: 5 below the top, adding 9 lands on the top.
  const long long most = std::numeric_limits<long long>::max();
  total = more > most - total ? most : total + more;
}

}  // namespace

void LifetimeStats::addRun(const RunRecorder::Run& run, std::uint32_t dailyDay) {
  add(runs, 1);
  secondsPlayed += std::max(0.0, run.seconds);
  add(turretKills, killsOf(run, "turret"));
  add(drillKills, killsOf(run, "drill"));
  add(planeKills, killsOf(run, "plane"));
  add(screwsEarned, std::max(0, run.coins));
  add(bossesBeaten, std::max(0, run.bossesBeaten));
  bestLevel = std::max(bestLevel, run.level);
  bestPoints = std::max(bestPoints, run.points);
  if (dailyDay == 0) return;
  bestDaily = std::max(bestDaily, run.points);
  // Three daily runs in a row on the same day raise the count once.
  if (dailyDay != lastDailyDay) {
    dailyDays = dailyDays == std::numeric_limits<int>::max() ? dailyDays : dailyDays + 1;
    lastDailyDay = dailyDay;
  }
}

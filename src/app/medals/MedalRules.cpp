/*
 * Turns one run's events into medals as they are met, and lifetime totals into the medals they
 * reach. A Start must open each run, since it clears what the last one left in the shared state;
 * after it, each event answers only with medals not yet met in that run.
 */
#include "app/medals/MedalRules.h"

#include <algorithm>

using Id = MedalList::Id;
using Kind = RunRecorder::Event::Kind;

void MedalRules::meet(Id id, std::vector<Id>& out) {
  if (std::find(met_.begin(), met_.end(), id) != met_.end()) return;
  met_.push_back(id);
  out.push_back(id);
}

std::vector<Id> MedalRules::onEvent(const RunRecorder::Event& e, const RunRecorder::Run& run) {
  std::vector<Id> out;
  switch (e.kind) {
    case Kind::Start:
      met_.clear();
      lastHit_ = e.seconds;
      hitsAtBoss_.reset();
      break;
    case Kind::Hit:
      lastHit_ = e.seconds;
      break;
    case Kind::Frame:
      if (run.level >= kTopLevel) meet(Id::Level9, out);
      if (e.seconds >= kLongRunSeconds) meet(Id::TenMinutes, out);
      if (run.coins >= kRunScrews) meet(Id::Screws50, out);
      if (run.points >= kRunPoints) meet(Id::Points1000, out);
      // After a hit at 30 seconds, the first frame at 150 or later meets this.
      if (e.seconds - lastHit_ >= kUnhitSeconds) meet(Id::Untouchable, out);
      break;
    case Kind::BossSeen:
      hitsAtBoss_ = run.hits;
      break;
    case Kind::BossBeaten:
      meet(Id::FirstBoss, out);
      if (run.bossesBeaten >= kBossesInRun) meet(Id::ThreeBosses, out);
      // A boss that arrives at 2 hits and falls at 2 is flawless; without a BossSeen there is no
      // count to compare.
      if (hitsAtBoss_ && *hitsAtBoss_ == run.hits) meet(Id::FlawlessBoss, out);
      hitsAtBoss_.reset();
      break;
    case Kind::Shot:
    case Kind::Kill:
    case Kind::End:
      break;
  }
  return out;
}

// Keeps no memory, so medals reached earlier are listed again on each call.
std::vector<Id> MedalRules::FromStats(const LifetimeStats& s) {
  std::vector<Id> out;
  if (s.bossesBeaten >= 1) out.push_back(Id::FirstBoss);
  if (s.planeKills >= kAcePlanes) out.push_back(Id::Ace);
  if (s.runs >= kVeteranRuns) out.push_back(Id::Veteran);
  if (s.dailyDays >= kDailyDays) out.push_back(Id::DailyWeek);
  return out;
}

bool MedalRules::WorkshopFull(int ammo, int damage, int health, int time) noexcept {
  return std::min({ammo, damage, health, time}) >= kTopLevel;
}

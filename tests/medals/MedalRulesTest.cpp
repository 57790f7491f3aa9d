// When a run's play earns a medal, fed with the run recorder's events as a run would send them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/medals/MedalRules.h"

namespace {

using Id = MedalList::Id;
using Kind = RunRecorder::Event::Kind;

// One event and what the run's counts are after it.
struct Step {
  Kind kind;
  double seconds;
  int level = 0;
  int coins = 0;
  int points = 0;
  int hits = 0;
  int bossesBeaten = 0;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<Id> earned;
};

std::vector<Id> play(const std::vector<Step>& steps) {
  MedalRules rules;
  RunRecorder::Run run;
  std::vector<Id> out;
  for (const Step& s : steps) {
    run.level = s.level;
    run.coins = s.coins;
    run.points = s.points;
    run.hits = s.hits;
    run.bossesBeaten = s.bossesBeaten;
    RunRecorder::Event e;
    e.kind = s.kind;
    e.seconds = s.seconds;
    for (const Id id : rules.onEvent(e, run)) out.push_back(id);
  }
  return out;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"a short run earns nothing", {{Kind::Start, 0}, {Kind::Frame, 30, 1, 10, 50, 2}, {Kind::End, 31}}, {}},
      {"level 8 is not the top",
       {{Kind::Start, 0}, {Kind::Hit, 250, 0, 0, 0, 1}, {Kind::Frame, 300, 8, 0, 0, 1}},
       {}},
      {"level 9",
       {{Kind::Start, 0}, {Kind::Hit, 200, 0, 0, 0, 1}, {Kind::Frame, 280, 9, 0, 0, 1}},
       {Id::Level9}},
      {"ten minutes, once however many frames",
       {{Kind::Start, 0},
        {Kind::Hit, 590, 0, 0, 0, 1},
        {Kind::Frame, 599.9, 0, 0, 0, 1},
        {Kind::Frame, 600, 0, 0, 0, 1},
        {Kind::Frame, 600.1, 0, 0, 0, 1}},
       {Id::TenMinutes}},
      {"50 screws and 1000 points",
       {{Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::Frame, 60, 2, 49, 999, 1},
        {Kind::Frame, 61, 2, 50, 1000, 1}},
       {Id::Screws50, Id::Points1000}},
      {"two minutes unhit from the start",
       {{Kind::Start, 0}, {Kind::Frame, 119.9}, {Kind::Frame, 120}},
       {Id::Untouchable}},
      {"a hit starts the two minutes again",
       {{Kind::Start, 0},
        {Kind::Hit, 100, 0, 0, 0, 1},
        {Kind::Frame, 219, 0, 0, 0, 1},
        {Kind::Hit, 219.5, 0, 0, 0, 2},
        {Kind::Frame, 339, 0, 0, 0, 2},
        {Kind::Frame, 339.5, 0, 0, 0, 2}},
       {Id::Untouchable}},
      {"a boss beaten after a hit",
       {{Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::BossSeen, 70, 2, 0, 0, 3},
        {Kind::Hit, 80, 2, 0, 0, 4},
        {Kind::BossBeaten, 90, 2, 0, 0, 4, 1}},
       {Id::FirstBoss}},
      {"a boss beaten without a hit, hits before it do not count",
       {{Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::BossSeen, 70, 2, 0, 0, 3},
        {Kind::BossBeaten, 90, 2, 0, 0, 3, 1}},
       {Id::FirstBoss, Id::FlawlessBoss}},
      {"all three bosses in one run",
       {{Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::BossSeen, 70, 2, 0, 0, 1},
        {Kind::Hit, 71, 2, 0, 0, 2},
        {Kind::BossBeaten, 90, 2, 0, 0, 2, 1},
        {Kind::BossSeen, 160, 5, 0, 0, 5},
        {Kind::Hit, 161, 5, 0, 0, 6},
        {Kind::BossBeaten, 180, 5, 0, 0, 6, 2},
        {Kind::BossSeen, 250, 8, 0, 0, 8},
        {Kind::Hit, 251, 8, 0, 0, 9},
        {Kind::BossBeaten, 270, 8, 0, 0, 9, 3}},
       {Id::FirstBoss, Id::ThreeBosses}},
      {"three bosses over two runs are not three in one",
       {{Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::BossSeen, 70, 2, 0, 0, 1},
        {Kind::Hit, 71, 2, 0, 0, 2},
        {Kind::BossBeaten, 90, 2, 0, 0, 2, 1},
        {Kind::BossSeen, 160, 5, 0, 0, 5},
        {Kind::Hit, 161, 5, 0, 0, 6},
        {Kind::BossBeaten, 180, 5, 0, 0, 6, 2},
        {Kind::End, 200, 5, 0, 0, 6, 2},
        {Kind::Start, 0},
        {Kind::Hit, 1, 0, 0, 0, 1},
        {Kind::BossSeen, 70, 2, 0, 0, 1},
        {Kind::Hit, 71, 2, 0, 0, 2},
        {Kind::BossBeaten, 90, 2, 0, 0, 2, 1}},
       {Id::FirstBoss, Id::FirstBoss}},
      {"a boss beaten with no arrival seen counts as beaten, not flawless",
       {{Kind::Start, 0}, {Kind::Hit, 1, 0, 0, 0, 1}, {Kind::BossBeaten, 90, 2, 0, 0, 1, 1}},
       {Id::FirstBoss}},
      {"a new run starts its clocks again",
       {{Kind::Start, 0}, {Kind::Frame, 100}, {Kind::End, 100}, {Kind::Start, 0}, {Kind::Frame, 60}},
       {}},
  };
  return all;
}

TEST(MedalRules, ARunsEventsEarnItsMedalsOnceEachWhenThePlayHappens) {
  for (const Case& c : cases()) {
    EXPECT_EQ(play(c.steps), c.earned) << c.name;
  }
}

TEST(MedalRules, LifetimeMedalsFollowTheStatsAndTheWorkshop) {
  struct StatsCase {
    const char* name;
    LifetimeStats stats;
    std::vector<Id> earned;
  };
  LifetimeStats ace;
  ace.planeKills = 100;
  LifetimeStats almost;
  almost.planeKills = 99;
  almost.runs = 24;
  almost.dailyDays = 6;
  LifetimeStats veteran;
  veteran.runs = 25;
  veteran.bossesBeaten = 3;
  LifetimeStats week;
  week.dailyDays = 7;
  for (const StatsCase& c :
       std::vector<StatsCase>{{"nothing yet", {}, {}},
                              {"one short of each", almost, {}},
                              {"100 planes", ace, {Id::Ace}},
                              {"25 runs with bosses", veteran, {Id::FirstBoss, Id::Veteran}},
                              {"seven days", week, {Id::DailyWeek}}}) {
    EXPECT_EQ(MedalRules::FromStats(c.stats), c.earned) << c.name;
  }
  EXPECT_TRUE(MedalRules::WorkshopFull(9, 9, 9, 9));
  EXPECT_FALSE(MedalRules::WorkshopFull(9, 9, 8, 9));
  EXPECT_FALSE(MedalRules::WorkshopFull(0, 0, 0, 0));
}

TEST(LifetimeStats, RunsAddUpAndDailyRunsCountTheirDaysOnce) {
  LifetimeStats s;
  RunRecorder::Run run;
  run.seconds = 100.5;
  run.kills = {{"turret", 4}, {"drill", 2}, {"plane", 3}};
  run.coins = 20;
  run.bossesBeaten = 1;
  run.level = 4;
  run.points = 90;
  s.addRun(run, 0);
  run.points = 300;
  run.level = 3;
  s.addRun(run, 20270101);
  run.points = 200;
  s.addRun(run, 20270101);
  s.addRun(run, 20270102);
  EXPECT_EQ(s.runs, 4);
  EXPECT_DOUBLE_EQ(s.secondsPlayed, 402.0);
  EXPECT_EQ(s.turretKills, 16);
  EXPECT_EQ(s.drillKills, 8);
  EXPECT_EQ(s.planeKills, 12);
  EXPECT_EQ(s.screwsEarned, 80);
  EXPECT_EQ(s.bossesBeaten, 4);
  EXPECT_EQ(s.bestLevel, 4);
  EXPECT_EQ(s.bestPoints, 300);
  EXPECT_EQ(s.bestDaily, 300) << "only daily runs count for the best daily run";
  EXPECT_EQ(s.dailyDays, 2);
  EXPECT_EQ(s.lastDailyDay, 20270102u);
}

}  // namespace

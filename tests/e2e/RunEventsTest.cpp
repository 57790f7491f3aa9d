// The run recorder's events, which the medals follow, tell the same run its summary does.

#include <map>
#include <string>

#include "GameSession.h"

using namespace e2e;

namespace {

struct RunEvents : GameSession {};

TEST_F(RunEvents, EveryEventOfARunAddsUpToItsSummary) {
  std::map<RunRecorder::Event::Kind, int> told;
  // Map equality compares keys as well as counts, so each enemy starts at zero here instead of
  // being absent when none was destroyed.
  std::map<std::string, int> kills{{"turret", 0}, {"drill", 0}, {"plane", 0}};
  double lastSeconds = -1.0;
  bool inOrder = true;
  start(11, [&](Engine& e) {
    // Set while the session is starting, before the run begins, so the Start event is counted too.
    e.module<RunRecorder>().setListener([&](const RunRecorder::Event& ev, const RunRecorder::Run& run) {
      ++told[ev.kind];
      if (ev.kind == RunRecorder::Event::Kind::Kill) ++kills[ev.enemy];
      if (ev.kind == RunRecorder::Event::Kind::Frame) {
        // Once false it stays false: one Frame event that goes back in time, or comes when the run
        // is no longer playing, fails the test.
        inOrder = inOrder && ev.seconds >= lastSeconds && run.end == RunRecorder::End::Playing;
        lastSeconds = ev.seconds;
      }
    });
  });
  autoplay = true;
  ASSERT_TRUE(until([&] { return scene() == "Scene1"; }, 5.0f));
  ASSERT_TRUE(until(
      [&] { return !recorder->runs().empty() && recorder->runs().back().end != RunRecorder::End::Playing; },
      600.0f));
  const RunRecorder::Run& run = recorder->runs().front();
  using Kind = RunRecorder::Event::Kind;
  EXPECT_EQ(told[Kind::Start], 1);
  EXPECT_EQ(told[Kind::End], 1);
  EXPECT_EQ(told[Kind::Shot], run.shots);
  EXPECT_EQ(told[Kind::Hit], run.hits);
  EXPECT_EQ(told[Kind::BossSeen], run.bossesSeen);
  EXPECT_EQ(told[Kind::BossBeaten], run.bossesBeaten);
  EXPECT_EQ(kills, run.kills);
  EXPECT_GT(run.bossesBeaten, 0) << "a run long enough to beat a boss";
  // A floor rather than an exact count: a run of 100 seconds must have told more than 5000 frames.
  EXPECT_GT(told[Kind::Frame], static_cast<int>(run.seconds * 50.0));
  EXPECT_TRUE(inOrder);
}

}  // namespace

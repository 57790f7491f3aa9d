// Replays recorded around a whole session, as the windowed games record them: every run, however it was
// started and ended, plays back headless to the same result, field for field.

#include <nlohmann/json.hpp>

#include "app/replay/DailySeed.h"
#include "app/replay/ReplayPlayer.h"
#include "replay/ReplaySession.h"

namespace replay_test {
namespace {

void expectSameRun(const RunRecorder::Run& replayed, const RunRecorder::Run& recorded) {
  EXPECT_EQ(RunRecorder::ToJson(replayed).dump(), RunRecorder::ToJson(recorded).dump());
}

TEST_F(ReplaySession, EveryRunOfALongSessionPlaysBackTheSame) {
  // The built-in player plays run after run: the first from the title, the later ones restarted from
  // the game-over menu, each on the progress and the clock the earlier ones left.
  start(11);
  seconds(360.0f);
  stop();
  ASSERT_GE(replays.size(), 2u);
  for (const Replay& r : replays) {
    const ReplayCheck::Result result = check(r);
    EXPECT_TRUE(result.verified) << result.reason;
    expectSameRun(result.replayed, r.result);
  }
  EXPECT_EQ(replays[0].fromScene, "PantallaIni");
  EXPECT_EQ(replays[1].fromScene, "Scene1");
  EXPECT_GT(replays[1].time.time, replays[0].time.time);
}

TEST_F(ReplaySession, PausesRestartsAndALeftRunPlayBack) {
  // By hand: a focus pause and the pause menu's way on, a restart through its question, a run left
  // through SALIR, and a run still going when the session ends.
  autoplay = false;
  start(5, 720, 1280);
  tap("Jugar");
  seconds(1.0f);
  controls->joystick(0.4f, 0.2f);
  seconds(3.0f);
  focusLost();
  seconds(1.0f);
  tap("Continuar");
  controls->key("space", true);
  controls->axis("Horizontal", -1.0f);
  seconds(2.0f);
  controls->key("space", false);
  controls->axis("Horizontal", 0.0f);
  controls->joystickRelease();
  tap("Pausa");
  tap("Reiniciar");
  tap("Comenzar");
  seconds(2.0f);
  controls->joystick(-0.3f, 0.0f);
  seconds(2.0f);
  controls->joystickRelease();
  tap("Pausa");
  tap("Salir");
  seconds(1.0f);
  tap("Jugar");
  seconds(3.0f);
  stop();
  ASSERT_EQ(replays.size(), 3u);
  EXPECT_EQ(replays[0].result.end, RunRecorder::End::Quit);
  EXPECT_EQ(replays[1].fromScene, "Scene1");
  EXPECT_EQ(replays[2].result.end, RunRecorder::End::TimeUp);
  for (const Replay& r : replays) {
    EXPECT_EQ(r.screenWidth, 720);
    const ReplayCheck::Result result = check(r);
    EXPECT_TRUE(result.verified) << result.reason;
    expectSameRun(result.replayed, r.result);
  }
}

TEST_F(ReplaySession, ARunWatchedInTheGameItselfPlaysTheSameAndLeavesTheGameAsItWas) {
  autoplay = false;
  start(8);
  tap("Jugar");
  controls->key("space", true);
  for (int i = 0; i < 400; ++i) {
    controls->joystick(i % 100 < 50 ? 0.6f : -0.6f, 0.2f);
    frame();
  }
  controls->key("space", false);
  controls->joystickRelease();
  tap("Pausa");
  tap("Salir");
  ASSERT_EQ(replays.size(), 1u);
  seconds(1.0f);
  const auto prefs = engine().prefs().values();
  const platform::Random::State random = platform::Random::GetState();
  const double time = engine().time().time;
  {
    // Watched from the title, as the records offer it, with the watcher tapping away meanwhile.
    ReplayPlayer watch(replays[0], engine());
    int frames = 0;
    while (watch.step()) {
      if (++frames == 30) engine().input().pointerDown(77, {500.0f, 500.0f});
    }
    EXPECT_TRUE(watch.interrupted());
    expectSameRun(watch.finish(), replays[0].result);
  }
  EXPECT_EQ(engine().prefs().values(), prefs) << "watching saves nothing and spends nothing";
  EXPECT_EQ(platform::Random::GetState(), random);
  EXPECT_EQ(engine().time().time, time);
  engine().LoadScene(kFirstGameScene);
  seconds(1.0f);
  tap("Jugar");
  seconds(2.0f);
  EXPECT_EQ(engine().activeScene().name, "Scene1") << "the game goes on after watching";
}

TEST_F(ReplaySession, ADailyRunStartsFromItsDaysSeedAndItsReplaySaysSo) {
  autoplay = false;
  start(21);
  const std::uint32_t day = 20270102;
  ASSERT_TRUE(controls->tap("Jugar"));
  frame();
  // What the session does for CARRERA DEL DÍA: the frame that loads the run starts from the day's seed.
  ASSERT_EQ(engine().pendingScene(), "Scene1");
  platform::Random::InitState(DailySeed::Seed(day));
  recorder->markNextRunDaily(day);
  seconds(6.0f);
  tap("Pausa");
  tap("Salir");
  stop();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(replays[0].kind, Replay::Kind::Daily);
  EXPECT_EQ(replays[0].day, day);
  EXPECT_TRUE(check(replays[0]).verified) << check(replays[0]).reason;
  Replay otherDay = replays[0];
  otherDay.day = DailySeed::DayBefore(day);
  const ReplayCheck::Result forged = check(otherDay);
  EXPECT_FALSE(forged.verified);
  EXPECT_NE(forged.reason.find("day's seed"), std::string::npos) << forged.reason;
}

}  // namespace
}  // namespace replay_test

// What a windowed game does with replays, on a headless session: every run kept as the last (and the
// best), the daily run from the day's seed with its best on the title, VER in the records and on the
// game-over menu, and a watched run that plays in the game and hands it back at the title.

#include <gtest/gtest.h>

#include "app/replay/DailySeed.h"
#include "app/replay/RunReplays.h"
#include "platform/ui/Text.h"
#include "replay/ReplaySession.h"
#include "support/MemoryReplayStore.h"

namespace replay_test {
namespace {

struct RunReplaysTest : ReplaySession {
  test_support::MemoryReplayStore shelf;
  std::unique_ptr<RunReplays> replays2;
  static constexpr std::uint32_t kToday = 20270102;

  /// A session frame as a windowed game steps it: the watched run instead of the game's own frame.
  void sessionFrame() {
    if (replays2->watching()) {
      replays2->stepWatching();
      return;
    }
    controls->beginFrame();
    replays2->beforeFrame(kFrame);
    engine().Frame(kFrame);
    replays2->afterFrame();
  }
  void sessionSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) sessionFrame();
  }
  void sessionTap(const std::string& name) {
    ASSERT_TRUE(controls->tap(name)) << "no active control named " << name;
    sessionFrame();
    sessionFrame();
  }
  bool shown(const std::string& name) { return static_cast<bool>(engine().Find(name)); }
  std::string text(const std::string& name) {
    return engine().Find(name)->GetComponent<platform::Text>()->text;
  }

  void begin(std::uint64_t seed) {
    autoplay = false;
    start(seed);
    recorder.reset();  // the session's own recorder is RunReplays' here
    replays2 = std::make_unique<RunReplays>(engine(), shelf.store());
    replays2->setToday([] { return kToday; });
  }
  void end() {
    replays2->finish();
    replays2.reset();
    stop();
  }
};

TEST_F(RunReplaysTest, TheDailyRunItsBestAndVerOnTheTitle) {
  begin(31);
  sessionSeconds(0.5f);
  EXPECT_FALSE(shown("VerUltima")) << "no replay kept yet";
  EXPECT_EQ(text("MejorDelDia"), "HOY -   AYER -");
  sessionTap("CarreraDelDia");
  ASSERT_EQ(engine().activeScene().name, "Scene1");
  controls->key("space", true);
  sessionSeconds(5.0f);
  controls->key("space", false);
  sessionTap("Pausa");
  sessionTap("Salir");
  ASSERT_EQ(engine().activeScene().name, "PantallaIni");
  ASSERT_TRUE(replays2->shelf().last());
  const Replay daily = ReplayFile::Decode(replays2->shelf().last()->bytes);
  EXPECT_EQ(daily.kind, Replay::Kind::Daily);
  EXPECT_EQ(daily.day, kToday);
  EXPECT_TRUE(shown("VerUltima"));
  EXPECT_TRUE(shown("VerMejor"));
  const int points = daily.result.points;
  EXPECT_EQ(text("MejorDelDia"), "HOY " + std::to_string(points) + "   AYER -");
  EXPECT_EQ(shelf.items.count("daily-20270102"), 1u);

  // Watched from the title: the run plays again in the game, and the title comes back after it.
  const auto prefs = engine().prefs().values();
  sessionTap("VerUltima");
  EXPECT_TRUE(replays2->watching());
  for (int i = 0; i < 60 * 30 && replays2->watching(); ++i) sessionFrame();
  EXPECT_FALSE(replays2->watching());
  EXPECT_EQ(replays2->watchedRuns(), 1);
  sessionFrame();
  EXPECT_EQ(engine().activeScene().name, "PantallaIni");
  EXPECT_EQ(engine().prefs().values(), prefs);
  // The next run records as before, from the title again.
  sessionTap("Jugar");
  sessionSeconds(2.0f);
  sessionTap("Pausa");
  sessionTap("Salir");
  const Replay next = ReplayFile::Decode(replays2->shelf().last()->bytes);
  EXPECT_EQ(next.kind, Replay::Kind::Normal);
  end();
  // Both verify headless, the daily one against its day's seed.
  EXPECT_TRUE(check(daily).verified) << check(daily).reason;
  EXPECT_TRUE(check(next).verified) << check(next).reason;

  // The next session reads the bests back.
  begin(32);
  sessionSeconds(0.5f);
  EXPECT_EQ(text("MejorDelDia"), "HOY " + std::to_string(points) + "   AYER -");
  EXPECT_TRUE(shown("VerMejor"));
}

TEST_F(RunReplaysTest, TheGameOverMenuOffersVerAndATouchLeavesTheWatchedRun) {
  begin(33);
  sessionTap("Jugar");
  // Crashed into whatever comes, until the game-over menu is up.
  for (int i = 0; i < 60 * 120 && !shown("MenuGameOver"); ++i) {
    controls->joystick(i % 90 < 45 ? 0.7f : -0.7f, 0.5f);
    sessionFrame();
  }
  controls->joystickRelease();
  ASSERT_TRUE(shown("MenuGameOver"));
  sessionSeconds(0.5f);
  ASSERT_TRUE(shown("Ver"));
  sessionTap("Ver");
  ASSERT_TRUE(replays2->watching());
  sessionSeconds(1.0f);
  controls->finger(true);
  sessionFrame();
  controls->finger(false);
  EXPECT_FALSE(replays2->watching()) << "a touch leaves the watched run";
  sessionFrame();
  EXPECT_EQ(engine().activeScene().name, "PantallaIni");
  end();
}

TEST_F(RunReplaysTest, AFrontEndThatSharesFilesGetsExportAndImportOnTheTitle) {
  begin(34);
  sessionSeconds(0.5f);
  EXPECT_FALSE(shown("Importar")) << "a front end without files to share has none";
  std::vector<std::vector<std::uint8_t>> exported;
  int picks = 0;
  RunReplays::Sharing sharing;
  sharing.exportBest = [&](const std::vector<std::uint8_t>& b) { exported.push_back(b); };
  sharing.pickFile = [&] { ++picks; };
  replays2->setSharing(std::move(sharing));
  sessionFrame();
  EXPECT_TRUE(shown("Importar"));
  EXPECT_FALSE(shown("ExportarMejor")) << "no best run yet";
  sessionTap("Jugar");
  sessionSeconds(2.0f);
  sessionTap("Pausa");
  sessionTap("Salir");
  ASSERT_EQ(engine().activeScene().name, "PantallaIni");
  ASSERT_TRUE(shown("ExportarMejor"));
  sessionTap("ExportarMejor");
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0], replays2->shelf().best()->bytes);
  sessionTap("Importar");
  EXPECT_EQ(picks, 1);

  // What the player picks plays back, or is refused in one line and the title stays.
  std::string why;
  std::vector<std::uint8_t> edited = exported[0];
  edited[edited.size() / 2] ^= 0x01u;
  EXPECT_FALSE(replays2->watch(edited, why));
  EXPECT_NE(why.find("checksum"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
  EXPECT_FALSE(replays2->watching());
  EXPECT_EQ(engine().activeScene().name, "PantallaIni");
  ASSERT_TRUE(replays2->watch(exported[0], why)) << why;
  EXPECT_TRUE(replays2->watching());
  for (int i = 0; i < 60 * 10 && replays2->watching(); ++i) sessionFrame();
  EXPECT_FALSE(replays2->watching());
  EXPECT_EQ(replays2->watchedRuns(), 1);
  end();
}

}  // namespace
}  // namespace replay_test

/*
 * Plays runs with a RecordsKeeper stepped after each frame, and checks what it saves and what the
 * hint and record line show. Records::begin hands the keeper a callback that appends each write to
 * saved, so the size of that list tells how often it wrote. begin comes first, then play, and lose
 * needs a run in progress.
 */
#include <memory>
#include <vector>

#include "GameSession.h"
#include "app/records/RecordsKeeper.h"

using namespace e2e;

namespace {

// The whole game with the records kept as a front end keeps them.
struct Records : GameSession {
  std::unique_ptr<RecordsKeeper> keeper;
  std::vector<RunRecords> saved;

  // Default records stand for a player with no earlier run; a returning player is made by passing
  // filled ones.
  void begin(RunRecords records = {}) {
    start(5);
    keeper = std::make_unique<RecordsKeeper>(engine(), records,
                                             [this](const RunRecords& r) { saved.push_back(r); });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      keeper->afterFrame();
    }
  }
  void play() {
    ASSERT_TRUE(controls->tap("Jugar"));
    run(3);
    ASSERT_EQ(scene(), "Scene1");
  }
  void lose(const char* points) {
    // The score is put straight into the points label, so a test picks its result without earning
    // it; the keeper then reports the same number as its best.
    engine().Find("Puntuacion")->GetComponent<Text>()->text = points;
    cannon()->health = 0.0f;
    run(3);
    ASSERT_TRUE(active("MenuGameOver"));
  }
};

}  // namespace

TEST_F(Records, TheFirstRunShowsTheHintOnceAndTheGameOverTellsTheRecord) {
  begin();
  play();
  EXPECT_TRUE(active("PistaControles")) << "a first run shows where the controls are";
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved.back().hintShown) << "kept at once, so a crash does not show it again";
  lose("35");
  EXPECT_FALSE(active("Record")) << "a first run beat no record: only its result shows";
  EXPECT_EQ(text("PuntosFinal"), "35");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved.back().bestPoints, 35);
  run(30);
  EXPECT_EQ(saved.size(), 2u) << "written when it changes, not every frame";

  // The next run: no hint, and a poorer score is told the record to beat.
  ASSERT_TRUE(controls->tap("Jugar"));
  // The session and its keeper carry on from the last run, so the 35 points and the shown hint
  // still count here.
  run(3);
  EXPECT_FALSE(active("PistaControles"));
  EXPECT_FALSE(active("Record")) << "the record line waits for the end of the run";
  lose("20");
  // 20 does not beat 35, so the old best is shown, with level 0 because that run ended before a
  // level-up.
  EXPECT_EQ(text("Record"), "RÉCORD: 35 PUNTOS, NIVEL 0");
  EXPECT_EQ(keeper->records().bestPoints, 35);

  // A run that beats it says so.
  ASSERT_TRUE(controls->tap("Jugar"));
  run(3);
  lose("50");
  EXPECT_EQ(text("Record"), "¡NUEVO RÉCORD!");
  EXPECT_EQ(keeper->records().bestPoints, 50);
}

TEST_F(Records, AReturningPlayerGetsNoHint) {
  RunRecords known;
  known.hintShown = true;
  known.bestPoints = 500;
  begin(known);
  play();
  run(10);
  EXPECT_FALSE(active("PistaControles"));
  // The hint was already marked as shown and no run has ended, so there is nothing new to write.
  EXPECT_TRUE(saved.empty());
}

TEST_F(Records, IdlingOnTheGameOverPastALevelUpRaisesNoRecord) {
  begin();
  play();
  lose("40");
  const Ref<Score1> director = engine().Find("DataBaseHandler")->GetComponent<Score1>();
  // The cannon dies at level 0, and that is the level its record must keep however long the
  // game-over screen stays up.
  ASSERT_EQ(director->nivelActual(), 0);
  // The run director goes on behind the game-over screen: past its first level-up.
  run(31 * 60);
  ASSERT_GE(director->nivelActual(), 1) << "the level clock kept running, so the test saw a level-up";
  EXPECT_EQ(keeper->records().bestLevel, 0) << "the cannon never lived to see level 1";
  EXPECT_EQ(keeper->records().bestPoints, 40);
  EXPECT_FALSE(active("Record")) << "a first run claims no record, of points or of level";
}

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "NotificationRecorder.h"
#include "SameRotation.h"
#include "data/PrefKeys.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"

using namespace platform;

namespace {

using Recorder = NotificationRecorder;

int countLines(HeadlessDriver& d, const std::string& line) {
  int n = 0;
  for (const auto& l : d.log().lines()) n += l == line;
  return n;
}

// The run director alone, with its anchor and a boss template, at 4 frames a second so the clock
// reaches 0 exactly.
struct DirectorScene : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.25f};
  Ref<Score1> director;
  Ref<Transform> anchor;
  Ref<Recorder> upgrades;

  void SetUp() override {
    driver.registerScene("S", [&](Engine& e) {
      GameObject& limits = e.CreateObject("LimiteSpawn");
      limits.transform().setPosition({3.0f, 2.5f, 10.0f});
      limits.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
      anchor = limits.transform();
      Score1& s = e.CreateObject("DataBaseHandler").AddComponent<Score1>();
      s.LimiteSpawn = anchor;
      s.BossParent = MakePrefab("BossParent", [](GameObject& boss) { boss.tag = "Enemy"; });
      // The waves run from 2 s on and need their templates.
      s.turret = s.drill = s.plane = MakePrefab("Wave", [](GameObject&) {});
      director = s;
      Recorder& r = e.CreateObject("Observer").AddComponent<Recorder>();
      r.watch = {"UpgradeTime"};
      upgrades = r;
    });
    driver.loadScene("S");
  }

  std::vector<GameObject*> bosses() {
    std::vector<GameObject*> out;
    for (GameObject* o : driver.engine().objects()) {
      if (o->name == "BossParent(Clone)") out.push_back(o);
    }
    return out;
  }
};

}  // namespace

TEST_F(DirectorScene, LevelRisesEvery30SecondsPlusAFrameAndBossesPauseTheClockUntilDestroyed) {
  director->enemiesOnCamera = 1;  // no waves: 500 s of them would only slow the run down
  // Frame 1 is the load frame; the clock spends 120 frames of 0.25 s and levels up in the 121st.
  std::vector<int> expectedUps;
  std::vector<int> bossFrames;
  std::vector<int> pauseFrames;
  size_t logSeen = 0;
  for (int frame = 2; frame <= 2000; ++frame) {
    driver.step();
    ASSERT_EQ(Time::frameCount(), frame);
    for (; logSeen < driver.log().lines().size(); ++logSeen) {
      const std::string& line = driver.log().lines()[logSeen];
      if (line == "Boss Se pone en pausa") pauseFrames.push_back(frame);
    }
    for (GameObject* boss : bosses()) {
      if (boss->removalPending()) continue;
      bossFrames.push_back(frame);
      EXPECT_FALSE(director->eliminado);
      // Kill it at once: the clock runs again from the next frame.
      Destroy(*boss);
      MessageCenter::Default().PostNotification(nullptr, "BossDestruido");
      EXPECT_TRUE(director->eliminado);
    }
  }
  // Level-ups: 121 frames apart, except that a boss frame restarts the count.
  int from = 0;
  for (int lvl = 1; lvl <= 9; ++lvl) {
    expectedUps.push_back(from + 121);
    from = expectedUps.back();
    if (lvl == 2 || lvl == 5 || lvl == 8) from += 1;  // the frame that spawns the boss runs no clock
  }
  EXPECT_EQ(upgrades->frames, expectedUps);
  EXPECT_EQ(director->nivelActual(), 9);
  // Bosses: the frame after the level-ups to 2, 5 and 8; the pause line in the frames of 3, 6 and 9.
  EXPECT_EQ(bossFrames, (std::vector<int>{expectedUps[1] + 1, expectedUps[4] + 1, expectedUps[7] + 1}));
  EXPECT_EQ(pauseFrames, (std::vector<int>{expectedUps[2], expectedUps[5], expectedUps[8]}));
  EXPECT_EQ(countLines(driver, "Entra a ver si se espawnea mas veces"), 3);
  EXPECT_FALSE(director->bossSpawned);
}

TEST_F(DirectorScene, BossIsSpawnedOnceAtItsOffsetAsAChildOfTheAnchorAndTheClockStandsWhileItLives) {
  driver.step(241);  // up to frame 242: level 2
  ASSERT_EQ(director->nivelActual(), 2);
  EXPECT_TRUE(bosses().empty()) << "never in the frame of the level-up itself";
  driver.step();
  ASSERT_EQ(bosses().size(), 1u);
  GameObject& boss = *bosses()[0];
  EXPECT_EQ(boss.transform().parent(), &*anchor);
  const Vector3 p = boss.transform().position();
  EXPECT_NEAR(p.x, -1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.5f, 1e-4f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  EXPECT_TRUE(SameRotation(boss.transform().rotation(), Euler(0.0f, 270.0f, 90.0f)));
  EXPECT_TRUE(director->bossSpawned);
  EXPECT_FALSE(director->eliminado);

  anchor->setPosition({3.0f, 2.5f, 50.0f});
  EXPECT_NEAR(boss.transform().position().z, 50.0f, 1e-4f) << "the boss travels with the anchor";

  // The boss lives on: level 2 for good, no more boss, no more level-ups.
  driver.stepSeconds(200.0f);
  EXPECT_EQ(director->nivelActual(), 2);
  EXPECT_EQ(upgrades->frames.size(), 2u);
  EXPECT_EQ(bosses().size(), 1u);
  EXPECT_EQ(countLines(driver, "Entra a ver si se espawnea mas veces"), 1);

  // Killed: the next level comes 30 s (+1 frame) later, and level 2 never spawns a second boss.
  Destroy(boss);
  MessageCenter::Default().PostNotification(nullptr, "BossDestruido");
  const int killed = Time::frameCount();
  driver.step(121);
  EXPECT_EQ(director->nivelActual(), 3);
  EXPECT_EQ(upgrades->frames.back(), killed + 121);
  EXPECT_TRUE(bosses().empty());
  EXPECT_EQ(countLines(driver, "Boss Se pone en pausa"), 1);
  EXPECT_EQ(countLines(driver, "Entra a ver si se espawnea mas veces"), 1);
}

TEST_F(DirectorScene, ClockStandsWhilePausedAndANegativeCountIsCorrected) {
  director->enemiesOnCamera = -3;
  driver.step();
  EXPECT_EQ(director->enemiesOnCamera.load(), 0);

  Time::setTimeScale(0.0f);
  driver.stepSeconds(100.0f);
  Time::setTimeScale(1.0f);
  EXPECT_EQ(director->nivelActual(), 0);
  // 2 frames have run the clock; 118 more reach 0 and the next one levels up.
  driver.step(118);
  EXPECT_EQ(director->nivelActual(), 0);
  driver.step();
  EXPECT_EQ(director->nivelActual(), 1);
  EXPECT_TRUE(driver.log().lines().empty()) << driver.log().lines()[0];
}

namespace {

// The three label roles and a director, each on its own object, as the game scene has them.
struct LabelScene : ::testing::Test {
  HeadlessDriver driver;
  Ref<Score1> director, pointsRole, coinRole, finalRole;
  Ref<Text> pointsLabel, coinLabel, finalLabel;
  Ref<RectTransform> coinImage;

  void build() {
    driver.registerScene("S", [&](Engine& e) {
      GameObject& limits = e.CreateObject("LimiteSpawn");
      Score1& d = e.CreateObject("DataBaseHandler").AddComponent<Score1>();
      d.LimiteSpawn = limits.transform();
      director = d;

      GameObject& p = e.CreateObject("Puntuacion");
      pointsLabel = p.AddComponent<Text>();
      pointsLabel->text = "scene";
      Score1& ps = p.AddComponent<Score1>();
      ps.mytext = pointsLabel;
      pointsRole = ps;

      GameObject& c = e.CreateObject("CoinPunt");
      coinLabel = c.AddComponent<Text>();
      coinLabel->text = "scene";
      Score1& cs = c.AddComponent<Score1>();
      cs.coinText = coinLabel;
      cs.ScrewSplashEffect = MakePrefab("ScrewSplash", nullptr);
      c.AddComponent<RectTransform>();
      c.AddComponent<Canvas>();
      GameObject& image = c.CreateChild("CoinImage");
      coinImage = image.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {40, 40});
      image.AddComponent<Image>();
      image.transform().setEulerAngles({0.0f, 0.0f, 45.0f});
      coinRole = cs;

      GameObject& f = e.CreateObject("PuntuacionFinal");
      finalLabel = f.AddComponent<Text>();
      finalLabel->text = "scene";
      Score1& fs = f.AddComponent<Score1>();
      fs.coinText = coinLabel;
      fs.puntText = finalLabel;
      finalRole = fs;
    });
    driver.loadScene("S");
  }
  void post(const char* name, int times) {
    for (int i = 0; i < times; ++i) MessageCenter::Default().PostNotification(nullptr, name);
  }
  std::vector<GameObject*> splashes() {
    std::vector<GameObject*> out;
    for (GameObject* o : driver.engine().objects()) {
      if (o->name == "ScrewSplash(Clone)") out.push_back(o);
    }
    return out;
  }
};

}  // namespace

TEST_F(LabelScene, EachRoleAnswersOnlyItsOwnNotification) {
  build();
  post("Destruido", 3);
  EXPECT_EQ(pointsLabel->text, "15");
  EXPECT_EQ(coinLabel->text, "scene");
  post("Coin", 2);
  EXPECT_EQ(coinLabel->text, "2");
  EXPECT_EQ(pointsLabel->text, "15");
  EXPECT_EQ(finalLabel->text, "0") << "the final score follows the counter in its frame step";
  driver.step();
  EXPECT_EQ(finalLabel->text, "2") << "the final number is the run's coins, not the points";

  // BossDestruido on a label role changes nothing visible; Timer moves only the director's clock.
  post("BossDestruido", 1);
  EXPECT_TRUE(pointsRole->eliminado);
  for (int i = 0; i < 200; ++i) pointsRole->Timer();
  EXPECT_EQ(pointsRole->nivelActual(), 0);
  EXPECT_EQ(director->nivelActual(), 0);
  // The director has no labels: had it answered Destruido or Coin it would have logged a missing one.
  EXPECT_TRUE(driver.log().lines().empty()) << driver.log().lines()[0];
}

TEST_F(LabelScene, EveryCoinRaisesTheStoredBalanceAtOnceAndSplashesAtTheCoinImage) {
  constexpr int kTop = std::numeric_limits<int>::max();
  for (const int stored : {-1, 0, 7, kTop - 1}) {  // -1: the key is absent
    SCOPED_TRACE(stored);
    Prefs::DeleteAll();
    if (stored >= 0) Prefs::SetInt(PrefKeys::kCoins, stored);
    build();
    const int base = stored < 0 ? 0 : stored;
    for (int i = 1; i <= 3; ++i) {
      post("Coin", 1);
      // At the top of the range the balance stays there: it never wraps to a negative number.
      EXPECT_EQ(Prefs::GetInt(PrefKeys::kCoins), base > kTop - i ? kTop : base + i);
      EXPECT_EQ(coinLabel->text, std::to_string(i));
    }
    const auto made = splashes();
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* s : made) {
      EXPECT_EQ(s->transform().parent(), nullptr);
      EXPECT_EQ(s->transform().position(), Vector3(100.0f, 200.0f, 0.0f)) << "the image's place on screen";
      EXPECT_TRUE(SameRotation(s->transform().rotation(), coinImage->transform().rotation()));
      Destroy(*s);
    }
    driver.step();
  }
}

#include <algorithm>
#include <memory>
#include <vector>

#include "GameSession.h"
#include "app/sound/GameCues.h"
#include "boss/BossBehaviour.h"
#include "scenes/BossTemplates.h"
#include "scenes/PickupTemplates.h"

using namespace e2e;

namespace {

// The whole game with the cue watcher looking on, as a front end with sound runs it.
struct Cues : GameSession {
  std::unique_ptr<GameCues> cues;
  std::vector<Sound> heard;

  void begin() {
    start(3);
    cues = std::make_unique<GameCues>(engine());
    run(1);
  }
  void TearDown() override {
    cues.reset();
    GameSession::TearDown();
  }
  /// Frames, with what each of them earned collected in `heard`.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      for (Sound s : cues->afterFrame()) heard.push_back(s);
    }
  }
  void press(const std::string& name) {
    ASSERT_TRUE(controls->tap(name)) << name;
    run(2);
  }
  /// What the next frames earn, on their own.
  std::vector<Sound> next(int frames = 1) {
    heard.clear();
    run(frames);
    return heard;
  }
  int times(Sound s) const { return static_cast<int>(std::count(heard.begin(), heard.end(), s)); }
};

}  // namespace

TEST_F(Cues, HitsPickUpsAndRunningLowAreHeardOnceEach) {
  begin();
  press("Jugar");
  run(2);
  ASSERT_EQ(scene(), "Scene1");
  heard.clear();
  run(30);
  EXPECT_EQ(times(Sound::MenuClick), 0) << "a run's first frames are quiet";
  CanonMovement& c = *cannon();

  struct Step {
    float health;
    std::vector<Sound> expected;
  };
  // Lower health is a hit; a third or less is low, said once until it is healthy again.
  const Step steps[] = {
      {60.0f, {Sound::CannonHit}},
      {30.0f, {Sound::CannonHit, Sound::LowHealth}},
      {20.0f, {Sound::CannonHit}},
      {20.0f, {}},
      {100.0f, {}},
      {25.0f, {Sound::CannonHit, Sound::LowHealth}},
  };
  for (const Step& s : steps) {
    c.health = s.health;
    EXPECT_EQ(next(), s.expected) << s.health;
  }
  c.health = 100.0f;
  run(1);

  // A pick-up the cannon drives over is heard; one cleared away elsewhere is not.
  const struct {
    PrefabRef prefab;
    Sound sound;
  } pickups[] = {{PickupTemplates::Health(), Sound::HealthPickup},
                 {PickupTemplates::Ammo(), Sound::AmmoPickup},
                 {PickupTemplates::DoubleBullet(), Sound::DoublePickup}};
  for (const auto& p : pickups) {
    // Dropped a little ahead, as a beaten enemy drops it; the track brings the cannon onto it.
    engine().Instantiate(p.prefab, c.transform().position() + Vector3(0, 0, 3), Quaternion(1, 0, 0, 0));
    heard.clear();
    ASSERT_TRUE(until(
        [&] {
          for (Sound s : cues->afterFrame()) heard.push_back(s);
          return times(p.sound) > 0;
        },
        3.0f))
        << SoundBank::Name(p.sound);
    GameObject& far =
        engine().Instantiate(p.prefab, c.transform().position() + Vector3(0, 0, 30), Quaternion(1, 0, 0, 0));
    run(1);
    Destroy(far);
    EXPECT_EQ(next(2), std::vector<Sound>{}) << "cleared away far from the cannon";
  }

  // Ammunition down to a handful: the warning, once.
  c.cAmmo = 4.0f;
  EXPECT_EQ(next(), std::vector<Sound>{Sound::LowAmmo});
  c.cAmmo = 3.0f;
  EXPECT_EQ(next(), std::vector<Sound>{});
}

TEST_F(Cues, TheBossRocketsLevelsAndTheEndOfTheRunAreHeard) {
  begin();
  press("Jugar");
  run(2);
  ASSERT_EQ(scene(), "Scene1");
  heard.clear();

  // The first level comes after thirty seconds of play; the cannon is kept whole meanwhile.
  ASSERT_TRUE(until(
      [&] {
        if (CanonMovement* c = cannon()) c->health = 100.0f;
        for (Sound s : cues->afterFrame()) heard.push_back(s);
        return director().nivelActual() >= 1;
      },
      40.0f));
  run(1);
  EXPECT_EQ(times(Sound::LevelUp), 1);

  GameObject& boss =
      engine().Instantiate(director().BossParent, Vector3(0, 2.5f, 30), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(next(), std::vector<Sound>{Sound::BossArrives});
  engine().Instantiate(BossTemplates::Rocket(), Vector3(0, 2.5f, 25), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(times(Sound::RocketLaunch), 0);
  std::vector<Sound> launch = next();
  EXPECT_NE(std::find(launch.begin(), launch.end(), Sound::RocketLaunch), launch.end());
  boss.GetComponentInChildren<BossBehaviour>()->health = 0.0f;
  ASSERT_TRUE(until(
      [&] {
        for (Sound s : cues->afterFrame()) heard.push_back(s);
        return times(Sound::BossDefeated) > 0;
      },
      0.5f));
  EXPECT_EQ(times(Sound::BossArrives), 0) << "heard only when it came";

  cannon()->health = -5.0f;
  heard.clear();
  run(3);
  EXPECT_EQ(times(Sound::GameOver), 1);
  EXPECT_TRUE(active("MenuGameOver"));
}

TEST_F(Cues, MenuButtonsClickAndTheWorkshopSaysYesOrNo) {
  begin();
  press("Taller");
  run(2);
  ASSERT_EQ(scene(), "Taller");
  heard.clear();
  run(10);
  EXPECT_TRUE(heard.empty()) << "arriving makes no click";

  press("UpgradeDam");  // no screws yet
  EXPECT_EQ(times(Sound::Refused), 1);
  EXPECT_EQ(times(Sound::Purchase), 0);
  engine().prefs().setInt("coins", 500);
  run(1);
  heard.clear();
  press("UpgradeDam");
  EXPECT_EQ(times(Sound::Purchase), 1);
  EXPECT_EQ(times(Sound::Refused), 0);

  heard.clear();
  press("BorrarTodo");
  EXPECT_EQ(times(Sound::MenuClick), 1);
  press("NoBorrar");
  EXPECT_EQ(times(Sound::MenuClick), 2);
  press("Volver");
  EXPECT_EQ(times(Sound::MenuClick), 3);
  run(2);
  EXPECT_EQ(scene(), "PantallaIni");
}

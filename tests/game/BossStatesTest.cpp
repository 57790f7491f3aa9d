#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossFixture.h"
#include "boss/IddleAnimBehaviour.h"
#include "platform/random/Random.h"
#include "scenes/BossAnimatorController.h"

using namespace boss_test;

namespace {

// Seeds whose next float draw is exactly the lower or the upper end of its range.
constexpr std::uint64_t kSeedLowestDraw = 12242825;
constexpr std::uint64_t kSeedHighestDraw = 4201671;

constexpr float kFrame = 1.0f / 32.0f;

struct BossStates : BossFixture {
  PrefabRef appearPack = MakePrefab("BossAppearPack", nullptr);

  void loadWith(const BossFightTimes& times, float frameTime = kFrame) {
    load(frameTime, BuildBossAnimatorController(appearPack, times));
  }
  /// Steps until "StateNum" reads `value` after a frame; returns that frame, or -1 after `limit` frames.
  int stepUntil(int value, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      driver->step();
      if (animator->GetInteger("StateNum") == value) return Time::frameCount();
    }
    return -1;
  }
  bool in(const std::string& state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

BossFightTimes Fixed(float normal, float rocket, float appear = 0.5f) {
  return BossFightTimes{appear, normal, normal, rocket, rocket};
}

}  // namespace

TEST_F(BossStates, AppearHoldsFireThenIdlesAndDropsItsEffectAsItEnds) {
  // 0.5 s of appear is 16 frames: idle begins in frame 16, and the appear state's exit spawns the effect.
  loadWith(Fixed(1.0f, 1.0f));
  boss->health = 50.0f;  // hurt enough to fire rockets, were the state 3
  for (int frame = 1; frame < 16; ++frame) {
    EXPECT_EQ(animator->GetInteger("StateNum"), 0) << frame;
    EXPECT_TRUE(in("Appear")) << frame;
    EXPECT_EQ(count("BossAppearPack(Clone)"), 0) << frame;
    driver->step();
  }
  EXPECT_EQ(Time::frameCount(), 16);
  EXPECT_TRUE(in("Idle"));
  EXPECT_EQ(animator->GetInteger("StateNum"), 1);
  auto packs = fresh("BossAppearPack(Clone)");
  ASSERT_EQ(packs.size(), 1u);
  const Vector3 p = packs[0]->transform().position();
  EXPECT_NEAR(glm::length(p - Vector3(kX, kY - 2.0f, kZ + 2.0f)), 0.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(packs[0]->transform().rotation(), kIdentity)) << "not the boss's rotation";
  EXPECT_TRUE(fresh("BossBullet(Clone)").empty());
  EXPECT_TRUE(fresh("BossRocket(Clone)").empty());
  driver->step(200);
  EXPECT_EQ(count("BossAppearPack(Clone)"), 1) << "once";
}

TEST_F(BossStates, IdleLastsTwoToFourSecondsBothEndsIncluded) {
  // Idle is entered in frame 16. Its timer is first decreased in the next frame, so a duration of T
  // sets "NormalShoot" T/32 + 1 frames later and normal fire starts one frame after that.
  struct Case {
    std::uint64_t seed;
    float drawn;
  };
  for (const Case c : {Case{kSeedLowestDraw, 2.0f}, Case{kSeedHighestDraw, 4.0f}}) {
    Random::InitState(c.seed);
    ASSERT_EQ(Random::Range(2.0f, 4.0f), c.drawn) << "the seed no longer gives the bound";
    loadWith(Fixed(1.0f, 1.0f));
    Random::InitState(c.seed);  // the idle state's draw is the next one
    ASSERT_EQ(stepUntil(1), 16);
    EXPECT_EQ(stepUntil(2), 16 + static_cast<int>(c.drawn * 32.0f) + 2) << c.drawn;
    EXPECT_TRUE(in("NormalFire"));
    // Frames cannot tell 4 from a hair under it; the behaviour's own timer can.
    IddleAnimBehaviour idle;
    Random::InitState(c.seed);
    idle.OnStateEnter(*animator, AnimatorStateInfo{}, 0);
    EXPECT_EQ(idle.timeToSwitch, c.drawn);
  }
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Random::InitState(seed);
    loadWith(Fixed(1.0f, 1.0f));
    const int idle = stepUntil(1);
    const int frames = stepUntil(2) - idle;
    EXPECT_GE(frames, 2 * 32 + 2) << seed;
    EXPECT_LE(frames, 4 * 32 + 2) << seed;
  }
}

TEST_F(BossStates, NormalFireEndsInIdleAt40OrMoreAndInRocketFireBelow) {
  struct Case {
    float health;
    int next;
    const char* state;
  };
  for (const Case c : {Case{100.0f, 1, "Idle"}, Case{40.0f, 1, "Idle"}, Case{39.9f, 3, "RocketFire"}}) {
    loadWith(Fixed(0.5f, 1.0f));
    boss->health = c.health;
    const int normal = stepUntil(2);
    ASSERT_GT(normal, 0);
    EXPECT_TRUE(in("NormalFire"));
    // 0.5 s is 16 frames of countdown, then the trigger's frame, then the switch.
    EXPECT_EQ(stepUntil(c.next), normal + 18) << c.health;
    EXPECT_TRUE(in(c.state)) << c.health;
  }
}

TEST_F(BossStates, ZeroDurationsSetTheirTriggerOnTheFirstFrameInTheState) {
  // Below 40 with both fire states at 0 s: two frames in each, back and forth.
  loadWith(Fixed(0.0f, 0.0f));
  boss->health = 30.0f;
  ASSERT_GT(stepUntil(2), 0);
  std::vector<int> states{animator->GetInteger("StateNum")};
  for (int i = 0; i < 8; ++i) {
    driver->step();
    states.push_back(animator->GetInteger("StateNum"));
  }
  EXPECT_EQ(states, (std::vector<int>{2, 2, 3, 3, 2, 2, 3, 3, 2}));
}

TEST_F(BossStates, NormalFireHoldsWhileNoBossCanBeFoundAndItsTimerStands) {
  // The controller on "BossParent" outlives a missing "Boss": every frame's look-up fails and is logged.
  animatorOnParent = true;
  loadWith(Fixed(0.5f, 1.0f), 0.25f);
  ASSERT_GT(stepUntil(2), 0);
  boss->gameObject().SetActive(false);
  driver->log().clear();
  driver->step(20);
  EXPECT_TRUE(in("NormalFire"));
  EXPECT_EQ(animator->GetInteger("StateNum"), 2);
  ASSERT_EQ(driver->log().lines().size(), 20u);
  EXPECT_EQ(driver->log().count("MissingReferenceError: no GameObject is set or found here"), 20);

  // Back again: the full 0.5 s still has to run (two frames), then the trigger frame, then idle.
  boss->gameObject().SetActive(true);
  const int back = Time::frameCount() + 1;
  EXPECT_EQ(stepUntil(1), back + 3);
}

TEST_F(BossStates, ShippedTimesGiveAFairFight) {
  // A whole fight at 30 frames a second with the controller as the game builds it: no fire while it
  // appears or idles, the drawn durations stay in their ranges, and no rocket-fire period launches more
  // than two rockets.
  Random::InitState(99);
  const BossFightTimes times;
  load(1.0f / 30.0f, BuildBossAnimatorController(appearPack, times));
  struct Period {
    int state;
    int frames = 0;
    int volleys = 0;
    int rockets = 0;
  };
  std::vector<Period> periods{{0}};
  for (int frame = 2; frame <= 30 * 90; ++frame) {
    // The boss acts on the value the animator left in the previous frame.
    const int acting = animator->GetInteger("StateNum");
    if (acting != periods.back().state) periods.push_back({acting});
    if (frame == 30 * 25) boss->health = 35.0f;
    driver->step();
    ++periods.back().frames;
    auto bullets = fresh("BossBullet(Clone)");
    auto rockets = fresh("BossRocket(Clone)");
    periods.back().volleys += static_cast<int>(bullets.size()) / 2;
    periods.back().rockets += static_cast<int>(rockets.size());
    for (auto* spent : {&bullets, &rockets}) {
      for (GameObject* o : *spent) Destroy(*o);  // keeps the run light
    }
  }
  periods.pop_back();  // cut off by the end of the run

  auto seconds = [](const Period& p) { return static_cast<float>(p.frames) / 30.0f; };
  int rocketPeriods = 0;
  bool rocketPhase = false;
  for (size_t i = 1; i < periods.size(); ++i) {
    const Period& p = periods[i];
    const std::string what = "period " + std::to_string(i) + " state " + std::to_string(p.state);
    // A drawn duration T shows as T plus one or two frames.
    switch (p.state) {
      case 1:
        EXPECT_FALSE(rocketPhase) << what << ": never idles again below 40";
        EXPECT_GE(seconds(p), 2.0f) << what;
        EXPECT_LE(seconds(p), 4.0f + 2.0f / 30.0f) << what;
        EXPECT_EQ(p.volleys + p.rockets, 0) << what;
        break;
      case 2:
        EXPECT_GE(seconds(p), times.normalMin) << what;
        EXPECT_LE(seconds(p), times.normalMax + 2.0f / 30.0f) << what;
        EXPECT_GE(p.volleys, 3) << what;
        EXPECT_EQ(p.rockets, 0) << what;
        break;
      case 3:
        rocketPhase = true;
        ++rocketPeriods;
        EXPECT_GE(seconds(p), times.rocketMin) << what;
        EXPECT_LE(seconds(p), times.rocketMax + 2.0f / 30.0f) << what;
        EXPECT_GE(p.rockets, 1) << what;
        EXPECT_LE(p.rockets, 2) << what;
        EXPECT_EQ(p.volleys, 0) << what;
        break;
      default:
        ADD_FAILURE() << what;
    }
  }
  EXPECT_EQ(periods[0].state, 0);
  EXPECT_NEAR(seconds(periods[0]), times.appear, 2.0f / 30.0f);
  EXPECT_GE(rocketPeriods, 4);
}

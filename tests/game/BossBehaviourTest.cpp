#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "data/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"

using namespace boss_test;

namespace {

// What left the boss in one frame: the x offsets of the bullets (or rockets) from the boss.
struct Shot {
  int frame;
  std::vector<float> offsets;
};

std::vector<float> Offsets(const std::vector<GameObject*>& objects) {
  std::vector<float> out;
  for (GameObject* o : objects) out.push_back(o->transform().position().x - BossFixture::kX);
  return out;
}

MATCHER_P(NearOffsets, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (std::abs(arg[i] - expected[i]) > 1e-4f) return false;
  }
  return true;
}

const std::vector<float> kPattern1{-2.3f, 1.2f};
const std::vector<float> kPattern2{-1.2f, 2.4f};

struct BossFire : BossFixture {
  // Runs frames in the given state; returns the volleys by the index of the frame among those spent
  // in normal fire (1 = the first).
  int normalFrames = 0;
  std::vector<Shot> volleys;
  void run(int stateNum, int frames) {
    setState(stateNum);
    for (int i = 0; i < frames; ++i) {
      driver->step();
      if (stateNum == 2) ++normalFrames;
      auto bullets = fresh("BossBullet(Clone)");
      if (!bullets.empty()) volleys.push_back({normalFrames, Offsets(bullets)});
    }
  }
  std::vector<int> volleyFrames() const {
    std::vector<int> out;
    for (const Shot& s : volleys) out.push_back(s.frame);
    return out;
  }
};

}  // namespace

TEST_F(BossFire, VolleysLeaveOnTheFirstNormalFireFrameThenOnceTheTimerHasRunOut) {
  // 1/32 s frames: 0.8 s is 25.6 frames, so the 27th frame after a volley is the first to find the
  // timer run out. 4 s is exactly 128 frames: the 129th toggles to pattern 2 and fires nothing.
  load(1.0f / 32.0f, HandDrivenController());
  EXPECT_TRUE(fresh("BossBullet(Clone)").empty()) << "StateNum 0 before any state behaviour runs";

  // Idle and rocket-fire frames between normal-fire frames stop neither the count nor the pattern.
  run(2, 40);
  run(1, 25);
  run(3, 25);  // at full health rocket fire does nothing
  run(2, 100);
  run(0, 10);
  run(2, 40);
  EXPECT_EQ(volleyFrames(), (std::vector<int>{1, 27, 53, 79, 105, 132, 158}));
  for (const Shot& s : volleys) {
    EXPECT_THAT(s.offsets, NearOffsets(s.frame < 129 ? kPattern1 : kPattern2)) << "frame " << s.frame;
  }
  EXPECT_EQ(count("BossRocket(Clone)"), 0);
}

TEST_F(BossFire, ToggleFrameFiresNothingEvenWhenItReleasesTheLatch) {
  // 0.25 s frames: a volley every 4 frames, and the toggles at 16 and 28 frames of normal fire fall on
  // frames that also release the latch; the volley then waits for the next frame.
  load(0.25f, HandDrivenController());
  run(2, 32);
  EXPECT_EQ(volleyFrames(), (std::vector<int>{1, 5, 9, 13, 18, 22, 26, 31}));
  for (const Shot& s : volleys) {
    const bool second = s.frame > 17 && s.frame < 30;
    EXPECT_THAT(s.offsets, NearOffsets(second ? kPattern2 : kPattern1)) << "frame " << s.frame;
  }
  EXPECT_EQ(boss->disparo, 1) << "toggled twice";
}

TEST_F(BossFire, BulletsLeaveAtTheMuzzlesUnrotatedAlongTheBossUpAtAFrameDependentSpeed) {
  load(0.25f, HandDrivenController());
  setState(2);
  driver->step();
  auto bullets = fresh("BossBullet(Clone)");
  ASSERT_EQ(bullets.size(), 2u);
  // Spawned with Euler(0, 270, 90), the boss's up is -z: speed moveSpeed 2 × 80 × 0.25 s.
  for (GameObject* b : bullets) {
    const Vector3 p = b->transform().position();
    EXPECT_NEAR(p.y, kY, 1e-5f);
    EXPECT_NEAR(p.z, kZ, 1e-5f);
    EXPECT_TRUE(SameRotation(b->transform().rotation(), kIdentity));
    const Vector3 v = b->GetComponent<Rigidbody>()->velocity;
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, -40.0f, 1e-4f);
    EXPECT_EQ(b->transform().parent(), nullptr);
  }
}

TEST_F(BossFire, RocketsOnlyInRocketFireAtHealth60OrLessFirstAtOnceThenEvery49Frames) {
  // 1/32 s frames: 1.5 s is 48 frames; the 49th resets the latch and the 50th fires.
  load(1.0f / 32.0f, HandDrivenController());
  boss->health = 60.5f;
  run(3, 100);
  boss->health = 60.0f;
  run(1, 10);
  run(2, 10);
  EXPECT_EQ(count("BossRocket(Clone)"), 0) << "only rocket fire launches rockets";
  EXPECT_EQ(driver->log().count("Dispara"), 0);
  EXPECT_EQ(volleys.size(), 1u) << "one volley in those normal-fire frames";

  std::vector<int> rocketFrames;
  std::vector<int> boomFrames;
  setState(3);
  for (int frame = 1; frame <= 150; ++frame) {
    driver->step();
    for (GameObject* r : fresh("BossRocket(Clone)")) {
      rocketFrames.push_back(frame);
      EXPECT_NEAR(r->transform().position().y, kY, 1e-5f);
      EXPECT_NEAR(r->transform().position().z, kZ - 1.0f, 1e-5f);
      EXPECT_TRUE(SameRotation(r->transform().rotation(), Euler(180.0f, 0.0f, -90.0f)));
    }
    for (GameObject* fx : fresh("Vfx_Boom (Clone)")) {
      boomFrames.push_back(frame);
      EXPECT_NEAR(fx->transform().position().z, kZ - 1.0f, 1e-5f);
      EXPECT_TRUE(SameRotation(fx->transform().rotation(), Euler(180.0f, 0.0f, -90.0f)));
    }
  }
  // The timer stood still above 60: the first rocket leaves at once.
  EXPECT_EQ(rocketFrames, (std::vector<int>{1, 50, 99, 148}));
  EXPECT_EQ(boomFrames, rocketFrames);
  // "Dispara" in every rocket-fire frame that finds time left, latched or not: all but 49, 98, 147.
  EXPECT_EQ(driver->log().count("Dispara"), 147);
}

TEST_F(BossFire, RocketMuzzleIsDrawnFromAllFourInTheGeneratorsOrder) {
  load(0.25f, HandDrivenController());
  boss->health = 10.0f;
  Random::InitState(2024);
  setState(3);
  std::vector<float> launched;
  for (int i = 0; i < 7 * 80; ++i) {
    driver->step();
    for (float x : Offsets(fresh("BossRocket(Clone)"))) launched.push_back(x);
  }
  ASSERT_EQ(launched.size(), 80u);
  // Integer draws over [1, 5), one per rocket, in order.
  Random::InitState(2024);
  const float muzzles[] = {-2.3f, 1.2f, -1.2f, 2.4f};
  std::map<int, int> uses;
  for (float x : launched) {
    const int k = Random::Range(1, 5);
    ++uses[k];
    EXPECT_NEAR(x, muzzles[k - 1], 1e-4f);
  }
  for (int k = 1; k <= 4; ++k) EXPECT_GE(uses[k], 10) << "muzzle " << k;
}

TEST_F(BossFire, HealthOfZeroOrLessIsDeathWithOneNotificationAndNothingElseThatFrame) {
  struct Case {
    float health;
    int stateNum;
    bool dies;
  };
  for (const Case c :
       {Case{0.0f, 2, true}, Case{-5.0f, 1, true}, Case{0.001f, 2, false}, Case{0.0f, 0, true}}) {
    load(0.25f, HandDrivenController());
    boss->health = c.health;
    setState(c.stateNum);
    driver->step();
    EXPECT_TRUE(fresh("BossBullet(Clone)").empty() == c.dies) << c.health;
    driver->step(5);
    EXPECT_EQ(deaths->frames, c.dies ? std::vector<int>{2} : std::vector<int>{}) << c.health;
    EXPECT_EQ(static_cast<bool>(boss), !c.dies) << c.health;
    EXPECT_TRUE(parent) << "only the boss's own object goes";
  }
}

TEST_F(BossFire, OnlyTheCannonsBulletsHitEachSubtractingDamageTimesTheBossMultiplier) {
  auto bullet = [&](const std::string& tag, const Vector3& offset, const Vector3& euler) -> GameObject& {
    GameObject& o = driver->engine().CreateObject("CanonBullet(Clone)");
    o.tag = tag;
    o.transform().setPosition(Vector3(kX, kY, kZ) + offset);
    o.transform().setEulerAngles(euler);
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>().isTrigger = true;
    return o;
  };
  // The upgrade level is read once, at start: 1 → 25 × 0.5 per hit.
  load(0.25f, HandDrivenController(), [](Engine&) { Prefs::SetInt(PrefKeys::kDamage, 1); });
  Prefs::SetInt(PrefKeys::kDamage, 2);

  GameObject& other = bullet("Bullet", {0, 0, 0}, {0, 0, 0});
  GameObject& enemy = bullet("Enemy", {0.2f, 0, 0}, {0, 0, 0});
  driver->step();
  EXPECT_FLOAT_EQ(boss->health, 100.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_FALSE(other.removalPending());
  EXPECT_FALSE(enemy.removalPending());
  EXPECT_TRUE(fresh("Vfx_Boom (Clone)").empty());

  // Three bullets in one frame: three hits, three explosions where the bullets were, as they were turned.
  const Vector3 offsets[] = {{0.5f, 0, 0}, {-0.5f, 0.3f, 0}, {0, 0, 0.7f}};
  const Vector3 turns[] = {{0, 0, 0}, {0, 45, 0}, {10, 20, 30}};
  std::vector<Ref<GameObject>> shots;
  for (int i = 0; i < 3; ++i) shots.emplace_back(bullet("BulletGood", offsets[i], turns[i]));
  driver->step();
  EXPECT_FLOAT_EQ(boss->health, 100.0f - 3 * 12.5f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.625f);
  for (auto& s : shots) EXPECT_FALSE(s) << "the bullet is removed";
  auto booms = fresh("Vfx_Boom (Clone)");
  ASSERT_EQ(booms.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const Vector3 p = booms[static_cast<size_t>(i)]->transform().position();
    const Vector3 want = Vector3(kX, kY, kZ) + offsets[i];
    EXPECT_NEAR(glm::length(p - want), 0.0f, 1e-4f) << i;
    EXPECT_TRUE(SameRotation(booms[static_cast<size_t>(i)]->transform().rotation(), Euler(turns[i]))) << i;
  }
  EXPECT_TRUE(deaths->frames.empty());
}

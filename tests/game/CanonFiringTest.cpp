#include <gtest/gtest.h>

#include <set>

#include "CannonFixture.h"
#include "SameRotation.h"

using namespace cannontest;

namespace {

// Frames of 1/8 s, so elapsed times are exact and the 0.5 s interval (time upgrade 0) ends on a frame.
struct FiringScene : CannonFixture {
  const Vector2 fire{800.0f, 200.0f};

  void SetUp() override {
    CannonFixture::SetUp();
    makeDriver(0.125f);
  }
  // Steps one frame and tells whether it fired.
  bool stepFired() {
    const float before = cannon->cAmmo;
    driver().step();
    return cannon->cAmmo < before;
  }
  // The frames (1-based from now) in which a shot was fired during the next n frames.
  std::vector<int> shotsOver(int n) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i) {
      if (stepFired()) out.push_back(i);
    }
    return out;
  }
};

}  // namespace

TEST_F(FiringScene, HeldSpaceRepeatsOnlyOnceTheIntervalIsStrictlyOver) {
  driver().input().setKey("space", true);
  load();  // frame 1, t = 0.125
  EXPECT_FLOAT_EQ(reload->fillAmount(), 0.75f) << "the last shot counts as made at time 0";
  // t = 0.5 is exactly one interval after time 0: refused; 0.625 fires; then every 5 frames.
  std::vector<float> fills;
  std::vector<int> shots;
  for (int frame = 2; frame <= 20; ++frame) {
    if (stepFired()) shots.push_back(frame);
    fills.push_back(reload->fillAmount());
  }
  EXPECT_EQ(shots, (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(ammoLabel->text, "26");
  // Frame 6 is 0.125 s after the shot at 0.625; frame 9 is exactly 0.5 s after it.
  EXPECT_FLOAT_EQ(fills[6 - 2], 0.75f);
  EXPECT_FLOAT_EQ(fills[9 - 2], 0.0f);
  for (float f : fills) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

TEST_F(FiringScene, ReloadIndicatorStartsEmptyWhenTheAppHasRunLongerThanAnInterval) {
  driver().step(8);  // a second before the game scene loads
  load();
  EXPECT_FLOAT_EQ(reload->fillAmount(), 0.0f);
  driver().input().setKey("space", true);
  EXPECT_TRUE(stepFired());
}

TEST_F(FiringScene, OneButtonPressGivesOneShotEvenWhenHeld) {
  load();
  driver().input().pointerDown(0, fire);  // pressed at t = 0.25, still reloading
  EXPECT_EQ(shotsOver(20), std::vector<int>{4}) << "fires once, at t = 0.625, when the interval is over";
  EXPECT_FALSE(fireButton->pulsado) << "the shot cleared the press";

  driver().input().pointerUp(0, fire);
  driver().step();
  driver().input().pointerDown(0, fire);
  EXPECT_TRUE(stepFired()) << "a new press after the interval fires in its own frame";
  driver().input().pointerUp(0, fire);
  driver().step();

  // A press released before the interval ends fires nothing.
  driver().input().pointerDown(0, fire);
  driver().step();
  driver().input().pointerUp(0, fire);
  EXPECT_TRUE(shotsOver(10).empty());
}

TEST_F(FiringScene, WithoutAmmunitionNothingFiresAndThePressStays) {
  load();
  driver().step(5);
  cannon->cAmmo = 1.0f;
  cannon->bulletLevel = 3;
  driver().input().pointerDown(0, fire);
  driver().step();
  EXPECT_EQ(named("CanonBullet(Clone)").size(), 6u);
  EXPECT_EQ(named("Vfx_Muzzle(Clone)").size(), 2u);
  EXPECT_FLOAT_EQ(cannon->cAmmo, 0.0f) << "one unit per volley";
  EXPECT_EQ(ammoLabel->text, "0");
  driver().input().pointerUp(0, fire);
  driver().step();
  driver().input().pointerDown(0, fire);
  driver().step(10);
  EXPECT_EQ(named("CanonBullet(Clone)").size(), 6u);
  EXPECT_TRUE(fireButton->pulsado);
  EXPECT_FLOAT_EQ(cannon->cAmmo, 0.0f);
}

TEST_F(FiringScene, EachFireLevelFiresItsVolleyAsChildrenOfTheCannon) {
  struct Bullet {
    Vector3 offset;
    bool angled;
    float sideways;  // × forward, next to 100 × firing direction
  };
  const Vector3 pairR{0.4f, 0.38f, 0.8f}, pairL{-0.4f, 0.38f, 0.8f};
  const Vector3 fanL{-0.8f, 0.38f, 0.8f}, fanR{0.8f, 0.38f, 0.8f};
  const std::vector<std::vector<Bullet>> volleys = {
      {{{0.0f, 0.38f, 0.3f}, false, 0.0f}},
      {{pairR, false, 0.0f}, {pairL, false, 0.0f}},
      {{pairR, false, 0.0f}, {pairL, false, 0.0f}, {fanL, true, -20.0f}, {fanR, true, 20.0f}},
      {{pairR, false, 0.0f},
       {pairL, false, 0.0f},
       {fanL, true, -20.0f},
       {fanR, true, 20.0f},
       {fanL, true, -5.0f},
       {fanR, true, 5.0f}},
      {},  // a level past the table spends the unit but fires nothing
  };
  load();
  Transform& self = cannon->transform();
  const Vector3 d = -self.right();
  const Vector3 f = self.forward();
  ASSERT_NEAR(d.z, 1.0f, 1e-5f) << "the fixture fires down the track";
  const float s = moveSpeed * 0.125f;
  std::set<GameObject*> seen;

  for (size_t level = 0; level < volleys.size(); ++level) {
    SCOPED_TRACE(level);
    driver().step(5);  // reloaded
    cannon->bulletLevel = static_cast<int>(level);
    const float ammo = cannon->cAmmo;
    const Vector3 p = cannon->rb->position();
    driver().input().setKey("space", true);
    driver().step();
    driver().input().setKey("space", false);
    EXPECT_FLOAT_EQ(cannon->cAmmo, ammo - 1.0f);

    std::vector<GameObject*> bullets, flashes;
    for (GameObject* o : named("CanonBullet(Clone)")) {
      if (seen.insert(o).second) bullets.push_back(o);
    }
    for (GameObject* o : named("Vfx_Muzzle(Clone)")) {
      if (seen.insert(o).second) flashes.push_back(o);
    }
    const auto& want = volleys[level];
    ASSERT_EQ(bullets.size(), want.size());
    size_t straight = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      Transform& t = bullets[i]->transform();
      EXPECT_EQ(t.parent(), &self);
      const Vector3 at = t.position() - (p + want[i].offset);
      EXPECT_LT(glm::length(at), 1e-4f) << "placed by world offsets, not the cannon's axes";
      EXPECT_TRUE(SameRotation(t.rotation(), want[i].angled ? Euler(15.0f, 0.0f, 0.0f) : kIdentity));
      const Vector3 v = bullets[i]->GetComponent<Rigidbody>()->velocity;
      EXPECT_LT(glm::length(v - s * (100.0f * d + want[i].sideways * f)), 1e-3f);
      straight += !want[i].angled;
    }
    ASSERT_EQ(flashes.size(), straight) << "a flash for each straight bullet";
    for (GameObject* fl : flashes) {
      EXPECT_EQ(fl->transform().parent(), &self);
      EXPECT_LT(glm::length(fl->transform().position() - flash->transform().position()), 1e-5f);
      EXPECT_TRUE(SameRotation(fl->transform().rotation(), flash->transform().rotation()));
    }
  }
}

TEST_F(FiringScene, RaisedFireLevelsFallBackOneEveryTwentySecondsPlusAFrame) {
  makeDriver(0.25f);
  load();
  EXPECT_FLOAT_EQ(levelImage->fillAmount(), 0.0f) << "level 0 shows empty";
  cannon->bulletLevel = 3;
  cannon->timeToDowngrade = 0.0f;
  std::vector<int> drops;
  std::vector<float> fills;
  for (int frame = 1; frame <= 260; ++frame) {
    const int before = cannon->bulletLevel;
    driver().step();
    fills.push_back(levelImage->fillAmount());
    EXPECT_FLOAT_EQ(levelBackground->fillAmount(), fills.back());
    if (cannon->bulletLevel < before) drops.push_back(frame);
  }
  // 80 frames gather the 20 s, the 81st drops the level and throws away nothing but the surplus.
  EXPECT_EQ(drops, (std::vector<int>{81, 162, 243}));
  EXPECT_EQ(cannon->bulletLevel, 0);
  EXPECT_FLOAT_EQ(fills[0], 1.0f);
  EXPECT_FLOAT_EQ(fills[40], 0.5f) << "10 s into the window";
  EXPECT_FLOAT_EQ(fills[81], 1.0f) << "a fresh window for level 2";
  EXPECT_FLOAT_EQ(fills[242], 0.0f);
  EXPECT_FLOAT_EQ(fills.back(), 0.0f);

  // A fire-level pick-up at level 3 keeps it there and restarts the window from its frame.
  cannon->bulletLevel = 3;
  driver().step(40);
  touch("DoubleBullet(Clone)", "Coin");
  driver().step();
  EXPECT_EQ(cannon->bulletLevel, 3);
  driver().step(79);
  EXPECT_EQ(cannon->bulletLevel, 3);
  driver().step();
  EXPECT_EQ(cannon->bulletLevel, 2);
}

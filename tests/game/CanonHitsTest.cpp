#include <gtest/gtest.h>

#include <limits>

#include "CannonFixture.h"
#include "SameRotation.h"

using namespace cannontest;

namespace {

// Health upgrade 1 (every damage × 0.5) and run level 3.
struct HitScene : CannonFixture {
  void SetUp() override {
    CannonFixture::SetUp();
    makeDriver(0.02f);
    Prefs::SetInt(PrefKeys::kHealth, 1);
    load();
    for (int i = 0; i < 3; ++i) MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
    ASSERT_EQ(cannon->level, 3);
  }
  // Lets a camera shake run out, so the next hit starts from rest.
  void settle() { driver().step(40); }
};

}  // namespace

TEST_F(HitScene, EnemyBulletsAndContactsCostHealthByRunLevelAndHealthUpgrade) {
  struct Case {
    const char* name;
    const char* tag;
    float damage;
    bool removed;
  };
  // turret atDamage[3] 14, turret aehitDamage[3] 26, log aehitDamage[3] 34, multiplier 0.5.
  const Case cases[] = {
      {"Bala(Clone)", "Bullet", 7.0f, true},
      {"Tronco", "Enemy", 17.0f, true},
      {"Drill(Clone)", "Enemy", 19.5f, true},  // the full contact damage, then half of it again
      {"PlaneTogether(Clone)", "Enemy", 19.5f, true},
      {"BossParent(Clone)", "Enemy", 6.5f, false},
      {"Boss", "Enemy", 6.5f, false},
      {"Turret(Clone)", "Enemy", 6.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cannon->health = 100.0f;
    Ref<GameObject> other = touch(c.name, c.tag);
    driver().step();
    EXPECT_FLOAT_EQ(cannon->health, 100.0f - c.damage);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), (100.0f - c.damage) / 100.0f);
    EXPECT_TRUE(camMain->GetBool("Golpe")) << "every hit shakes the camera";
    EXPECT_FALSE(camOrt->GetBool("Golpe"));
    EXPECT_EQ(!other, c.removed);
    if (other) Destroy(*other);
    settle();
  }
  EXPECT_TRUE(recorder->frames.empty()) << "ramming posts nothing";
  EXPECT_EQ(driver().log().lines(), std::vector<std::string>(3, "Sube de nivel")) << "no errors";
}

TEST_F(HitScene, HealthGoesBelowZeroAndTheDefeatHappensOnceWithItsBulletsGone) {
  Prefs::SetInt(PrefKeys::kTimesDefeated, 4);
  driver().step(30);  // past the first reload interval
  cannon->health = 5.0f;
  camOrt->SetBool("Golpe", true);
  driver().input().setKey("space", true);  // the frame of the defeat still fires
  touch("Drill(Clone)", "Enemy");
  const Ref<GameObject> body = cannon->gameObject();
  driver().step();
  EXPECT_FALSE(body) << "the cannon is removed at the end of that frame";
  EXPECT_EQ(recorder->frames, std::vector<int>{Time::frameCount()}) << "one DestruidoCanon";
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 5);
  EXPECT_FALSE(camMain->GetBool("Golpe"));
  EXPECT_FALSE(camOrt->GetBool("Golpe"));
  EXPECT_EQ(ammoLabel->text, "29") << "a volley was fired after the defeat check";
  EXPECT_TRUE(named("CanonBullet(Clone)").empty()) << "and went with the cannon";
  EXPECT_TRUE(named("Vfx_Muzzle(Clone)").empty());
  driver().step(30);
  EXPECT_EQ(recorder->frames.size(), 1u);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 5);
}

TEST_F(HitScene, DefeatWaitsForTheFrameStepAndHealthOfExactlyZeroCounts) {
  cannon->health = 13.0f;  // two plain enemies at 6.5 each
  const Ref<GameObject> body = cannon->gameObject();
  touch("Turret(Clone)", "Enemy");
  driver().step();
  EXPECT_FLOAT_EQ(cannon->health, 6.5f);
  EXPECT_TRUE(recorder->frames.empty());
  settle();
  touch("Turret(Clone)", "Enemy");
  driver().step();
  EXPECT_FALSE(body) << "health of exactly 0 is a defeat";
  EXPECT_EQ(recorder->frames.size(), 1u);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), 1) << "from an absent key";
}

TEST_F(HitScene, ADefeatAtTheLargestCountKeepsItThereWithoutOverflow) {
  // Allowed by the value rules, and never reset when the ad settings are missing.
  Prefs::SetInt(PrefKeys::kTimesDefeated, std::numeric_limits<int>::max());
  cannon->health = 1.0f;
  touch("Drill(Clone)", "Enemy");
  driver().step();
  EXPECT_EQ(recorder->frames.size(), 1u);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kTimesDefeated), std::numeric_limits<int>::max());
}

TEST_F(HitScene, EachHitShakesTheCameraOnce) {
  touch("Bala(Clone)", "Bullet");
  driver().step();
  EXPECT_TRUE(camMain->GetBool("Golpe"));
  EXPECT_TRUE(camMain->GetNextAnimatorStateInfo(0).IsName("CameraShakeAnim"));
  driver().step();
  EXPECT_FALSE(camMain->GetBool("Golpe")) << "cleared as soon as the shake has begun";
  int entries = 0;
  bool shaking = true;
  for (int i = 0; i < 60; ++i) {
    driver().step();
    const bool now = camMain->GetCurrentAnimatorStateInfo(0).IsName("CameraShakeAnim") ||
                     camMain->GetNextAnimatorStateInfo(0).IsName("CameraShakeAnim");
    entries += now && !shaking;
    shaking = now;
  }
  EXPECT_EQ(entries, 0) << "the shake does not repeat";
  EXPECT_TRUE(camMain->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(HitScene, PickUpsGiveCoinsAmmunitionHealthAndFireLevels) {
  // A coin: one notification, a splash turned 90° about x at its place, and it goes.
  Ref<GameObject> coin = touch("CoinParent(Clone)", "Coin");
  const Vector3 coinAt = coin->transform().position();
  driver().step();
  EXPECT_EQ(recorder->frames.size(), 1u);
  EXPECT_FALSE(coin);
  auto splashes = named("ScrewSplash(Clone)");
  ASSERT_EQ(splashes.size(), 1u);
  EXPECT_EQ(splashes[0]->transform().position(), coinAt);
  EXPECT_TRUE(SameRotation(splashes[0]->transform().rotation(), Euler(90.0f, 0.0f, 0.0f)));
  Destroy(*splashes[0]);

  // Ammunition: +20 each time, no upper bound, a splash at its place and rotation.
  for (const char* expected : {"50", "70"}) {
    Ref<GameObject> ammo = touch("Bullets(Clone)", "Coin");
    ammo->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    const Quaternion turned = ammo->transform().rotation();
    const Vector3 at = ammo->transform().position();
    driver().step();
    EXPECT_EQ(ammoLabel->text, expected);
    EXPECT_FALSE(ammo);
    splashes = named("ScrewSplash(Clone)");
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->transform().position(), at);
    EXPECT_TRUE(SameRotation(splashes[0]->transform().rotation(), turned));
    Destroy(*splashes[0]);
  }
  EXPECT_FLOAT_EQ(cannon->cAmmo, 70.0f);

  // Health: full above 80, else +20 (at 79 one short of full). Contacts come before the frame step, so a
  // kit taken at -5 is counted before the defeat check looks.
  for (const auto& [before, after] : {std::pair{85.0f, 100.0f},
                                      {80.5f, 100.0f},
                                      {80.0f, 100.0f},
                                      {79.0f, 99.0f},
                                      {50.0f, 70.0f},
                                      {-5.0f, 15.0f}}) {
    SCOPED_TRACE(before);
    cannon->health = before;
    Ref<GameObject> kit = touch("Health(Clone)", "Coin");
    driver().step();
    EXPECT_FLOAT_EQ(cannon->health, after);
    EXPECT_FLOAT_EQ(healthBar->fillAmount(), after / 100.0f);
    EXPECT_FALSE(kit);
  }
  EXPECT_EQ(recorder->frames.size(), 1u) << "no defeat, only the coin";

  // Fire level: +1 up to 3, and each pick-up restarts the window.
  for (const int expected : {1, 2, 3, 3}) {
    cannon->timeToDowngrade = 7.0f;
    Ref<GameObject> power = touch("DoubleBullet(Clone)", "Coin");
    driver().step();
    EXPECT_EQ(cannon->bulletLevel, expected);
    EXPECT_FLOAT_EQ(cannon->timeToDowngrade, Time::deltaTime()) << "0, then this frame's timer step";
    EXPECT_FALSE(power);
  }

  // Anything else tagged "Coin", or a pick-up name without the tag, is left alone.
  Ref<GameObject> odd = touch("Mystery(Clone)", "Coin");
  Ref<GameObject> untagged = touch("CoinParent(Clone)", "Untagged");
  driver().step(2);
  EXPECT_TRUE(odd);
  EXPECT_TRUE(untagged);
  EXPECT_EQ(recorder->frames.size(), 1u);
  EXPECT_TRUE(named("ScrewSplash(Clone)").empty());
  EXPECT_FALSE(camMain->GetBool("Golpe")) << "pick-ups do not shake the camera";
}

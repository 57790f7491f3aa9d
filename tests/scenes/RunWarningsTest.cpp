#include <string>

#include "SceneFixture.h"
#include "platform/time/Time.h"
#include "scenes/LowPulse.h"

using namespace scenes_test;

// The cannon's health runs from 100 (a full bar) down; the bar throbs from a third of it down, and not
// once the cannon is gone. Ammunition throbs at five shots or fewer, empty included.
TEST(LowPulse, HealthIsLowFromAThirdDownAndAmmunitionFromFiveShots) {
  struct Case {
    LowPulse::Watch watch;
    float value;
    bool low;
  };
  using W = LowPulse::Watch;
  const Case cases[] = {
      {W::Health, 100.0f, false}, {W::Health, 34.0f, false}, {W::Health, 33.0f, true},
      {W::Health, 31.0f, true},   {W::Health, 30.0f, true},  {W::Health, 1.0f, true},
      {W::Health, 0.0f, false},   {W::Health, -5.0f, false}, {W::Ammo, 6.0f, false},
      {W::Ammo, 5.0f, true},      {W::Ammo, 1.0f, true},     {W::Ammo, 0.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowPulse::Low(c.watch, c.value), c.low)
        << (c.watch == W::Health ? "health " : "ammo ") << c.value;
  }
}

namespace {
struct RunWarnings : SceneFixture {};
}  // namespace

// Left alone, the first-run hint stays seven seconds of real time, paused or not, then goes by itself.
TEST_F(RunWarnings, TheControlsHintGoesBySelfAfterSevenSeconds) {
  for (const float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    load("Scene1");
    driver->step();
    GameObject& hint = child(object("Canvas"), "PistaControles");
    hint.SetActive(true);
    Time::setTimeScale(timeScale);
    driver->stepSeconds(6.8f);
    EXPECT_TRUE(engine().Find("PistaControles")) << "still up at 6.8 s";
    driver->stepSeconds(0.4f);
    EXPECT_FALSE(engine().Find("PistaControles")) << "gone by 7.2 s";
    Time::setTimeScale(1.0f);
  }
}

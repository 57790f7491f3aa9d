#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "app/headless/HeadlessStep.h"
#include "app/records/RunRecorder.h"
#include "cannon/CanonMovement.h"
#include "platform/ads/AdsSystem.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"

namespace e2e {

using namespace platform;

/// The whole game, headless at 60 frames per second from the title scene, played through the input layer
/// by the test or by the built-in player.
struct GameSession : ::testing::Test, test_support::HeadlessGame<GameSession> {
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<HeadlessStep> step;
  GameControls* controls = nullptr;
  RunRecorder* recorder = nullptr;
  /// The built-in player plays the frames while this is set.
  bool autoplay = false;

  Engine& engine() { return driver->engine(); }

  /// A fresh engine on the packaged resources, the random generator seeded, the game's scenes registered
  /// and the first one (the title) loaded.
  void start(std::uint64_t seed, const std::function<void(Engine&)>& before = {}) {
    step.reset();
    driver.reset();
    driver = NewGame(seed, before);
    recorder = &engine().module<RunRecorder>();
    step = std::make_unique<HeadlessStep>(engine());
    controls = &step->controls();
    engine().LoadScene(kFirstGameScene);
    frame();
  }

  void TearDown() override {
    if (driver) {
      EXPECT_EQ(engineErrors(), std::vector<std::string>{}) << "a malformed scene logs missing references";
    }
    step.reset();
    driver.reset();
  }

  void frame() {
    step->setAutoplay(autoplay);
    step->step(kFrame);
  }
  const std::string& scene() { return engine().activeScene().name; }
  bool active(const std::string& name) { return static_cast<bool>(engine().Find(name)); }
  std::string text(const std::string& name) { return engine().Find(name)->GetComponent<Text>()->text; }
  float fill(const std::string& name) { return engine().Find(name)->GetComponent<Image>()->fillAmount(); }
  int pref(const std::string& key) { return engine().prefs().getInt(key, 0); }
  Score1& director() { return *engine().Find("DataBaseHandler")->GetComponent<Score1>(); }
  CanonMovement* cannon() {
    Ref<GameObject> o = engine().Find("CanonPro");
    return o && !o->removalPending() ? o->GetComponent<CanonMovement>().get() : nullptr;
  }
  int count(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine().objects()) n += o->name == name && !o->removalPending();
    return n;
  }
  int logged(const std::string& line) { return driver->log().count(line); }
  /// Interstitials the ad SDK was asked to show.
  int adShows() {
    int n = 0;
    for (const AdCall& call : engine().module<AdsSystem>().calls()) n += call.operation == "ShowInterstitial";
    return n;
  }

  /// Log lines the engine wrote for errors that escaped a component: a missing reference, a missing stats
  /// record, an index past an array's end. The game's own caught messages carry their Spanish prefix.
  std::vector<std::string> engineErrors() {
    std::vector<std::string> out;
    for (const std::string& line : driver->log().lines()) {
      if (line.rfind("MissingReferenceError", 0) == 0 || line.rfind("NullReferenceException", 0) == 0 ||
          line.find("out of range") != std::string::npos ||
          line.find("_M_range_check") != std::string::npos || line == "unknown error") {
        out.push_back(line);
      }
    }
    return out;
  }

  /// Drives the cannon into whatever enemy or shot is nearest ahead, as a careless player would, until it
  /// is destroyed; false if it survived `limit` seconds of that.
  bool crash(float limit) {
    return until(
        [&] {
          CanonMovement* c = cannon();
          if (!c) return true;
          const Vector3 p = c->transform().position();
          float bestX = p.x;
          float best = 1e9f;
          for (GameObject* o : engine().objects()) {
            if ((o->tag != "Enemy" && o->tag != "Bullet") || o->removalPending() || !o->activeInHierarchy())
              continue;
            const Vector3 q = o->transform().position();
            const float d = q.z - p.z;
            if (d > -0.5f && d < best) {
              best = d;
              bestX = q.x;
            }
          }
          const float dx = bestX - p.x;
          controls->joystick(std::clamp(dx, -0.25f, 0.25f), 0.25f);
          return false;
        },
        limit);
  }

  /// Steers the cannon with the on-screen joystick until its centre is within 0.1 of `x`.
  void steerTo(float x) {
    CanonMovement* c = cannon();
    if (!c) return;
    const float dx = x - c->transform().position().x;
    controls->joystick(std::abs(dx) < 0.1f ? 0.0f : std::clamp(dx, -0.25f, 0.25f), 0.0f);
  }
};

}  // namespace e2e

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/records/RunRecorder.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

namespace test_support {

/// The whole game headless at 60 frames per second, for the fixtures that play it: a fresh engine on
/// the packaged resources with the random generator seeded and the game's scenes registered (the
/// first not loaded yet), and the frame helpers such a fixture shares. `Session` steps one frame with
/// frame() and holds `controls`, a pointer-like GameControls.
template <class Session>
struct HeadlessGame {
  static constexpr float kFrame = 1.0f / 60.0f;

  /// `before` runs on the engine before the scenes are registered.
  static std::unique_ptr<platform::HeadlessDriver> NewGame(
      std::uint64_t seed, const std::function<void(platform::Engine&)>& before, int width = 1080,
      int height = 1920) {
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = width;
    settings.screenHeight = height;
    auto driver = std::make_unique<platform::HeadlessDriver>(settings, kFrame);
    platform::Random::InitState(seed);
    if (before) before(driver->engine());
    RegisterGameScenes(driver->engine());
    driver->engine().template module<RunRecorder>().setSeed(seed);
    return driver;
  }

  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) self().frame();
  }
  /// Runs frames until `done` holds; false if it did not within `limit` seconds of frames.
  bool until(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return true;
      self().frame();
    }
    return done();
  }
  /// A tap on a control, then the frame that sees it and the frame that releases it.
  void tap(const std::string& name) {
    ASSERT_TRUE(self().controls->tap(name)) << "no active control named " << name;
    self().frame();
    self().frame();
  }

 private:
  Session& self() { return static_cast<Session&>(*this); }
};

}  // namespace test_support

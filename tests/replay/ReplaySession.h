#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/controls/FocusPause.h"
#include "app/controls/GameControls.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayCheck.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

namespace replay_test {

/// A headless session from the title with a replay recorder around every frame, as a windowed game
/// has one; the test or the built-in player plays it through the input layer.
struct ReplaySession : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;

  std::unique_ptr<platform::HeadlessDriver> driver;
  std::unique_ptr<GameControls> controls;
  std::unique_ptr<Autoplay> player;
  std::unique_ptr<ReplayRecorder> recorder;
  std::vector<Replay> replays;
  bool autoplay = true;

  platform::Engine& engine() { return driver->engine(); }

  void start(std::uint64_t seed, int width = 1080, int height = 1920) {
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = width;
    settings.screenHeight = height;
    driver = std::make_unique<platform::HeadlessDriver>(settings, kFrame);
    platform::Random::InitState(seed);
    RegisterGameScenes(engine());
    engine().module<RunRecorder>().setSeed(seed);
    recorder =
        std::make_unique<ReplayRecorder>(engine(), [this](Replay&& r) { replays.push_back(std::move(r)); });
    controls = std::make_unique<GameControls>(engine());
    player = std::make_unique<Autoplay>(engine(), *controls);
    engine().LoadScene(kFirstGameScene);
    frame();
  }

  /// Ends the session (its engine goes, so replays can be played).
  void stop() {
    if (recorder) recorder->finish();
    recorder.reset();
    player.reset();
    controls.reset();
    driver.reset();
  }

  void TearDown() override { stop(); }

  void frame() {
    controls->beginFrame();
    if (autoplay) player->beforeFrame();
    recorder->beforeFrame(kFrame);
    engine().Frame(kFrame);
    recorder->afterFrame();
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) frame();
  }
  bool until(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(controls->tap(name)) << "no active control named " << name;
    frame();
    frame();
  }
  void focusLost() {
    if (FocusPause(engine()).onFocusLost()) recorder->noteFocusPause();
  }

  static ReplayCheck::Options checkOptions() {
    ReplayCheck::Options o;
    o.resourcesDir = CANNON_SOURCE_RESOURCES;
    o.dataPath = CANNON_BUILD_DIR;
    return o;
  }
  /// Plays a replay through its file bytes, as cannon-sim does.
  static ReplayCheck::Result check(const Replay& r) {
    return ReplayCheck::Run(ReplayFile::Encode(r), checkOptions());
  }
};

}  // namespace replay_test

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/FocusPause.h"
#include "app/controls/GameControls.h"
#include "app/headless/HeadlessStep.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayCheck.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/backend/HeadlessDriver.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"

namespace replay_test {

/// A headless session from the title with a replay recorder around every frame, as a windowed game
/// has one; the test or the built-in player plays it through the input layer.
struct ReplaySession : ::testing::Test, test_support::HeadlessGame<ReplaySession> {
  std::unique_ptr<platform::HeadlessDriver> driver;
  std::unique_ptr<HeadlessStep> step;
  GameControls* controls = nullptr;
  std::unique_ptr<ReplayRecorder> recorder;
  std::vector<Replay> replays;
  bool autoplay = true;

  platform::Engine& engine() { return driver->engine(); }

  void start(std::uint64_t seed, int width = 1080, int height = 1920) {
    driver = NewGame(seed, {}, width, height);
    recorder =
        std::make_unique<ReplayRecorder>(engine(), [this](Replay&& r) { replays.push_back(std::move(r)); });
    step = std::make_unique<HeadlessStep>(engine());
    controls = &step->controls();
    // The recorder sees each frame's input as the windowed session's does; a test may take it away.
    step->setFrameWatch(
        [this](float dt) {
          if (recorder) recorder->beforeFrame(dt);
        },
        [this] {
          if (recorder) recorder->afterFrame();
        });
    engine().LoadScene(kFirstGameScene);
    frame();
  }

  /// Ends the session (its engine goes, so replays can be played).
  void stop() {
    if (recorder) recorder->finish();
    recorder.reset();
    step.reset();
    controls = nullptr;
    driver.reset();
  }

  void TearDown() override { stop(); }

  void frame() {
    step->setAutoplay(autoplay);
    step->step(kFrame);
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

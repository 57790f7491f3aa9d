#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/LogSink.h"

namespace platform {

/// Runs the engine without a window at a fixed frame time: for tests, simulations and benchmarks.
/// Captures the debug log in memory (and optionally echoes it elsewhere).
class HeadlessDriver {
 public:
  explicit HeadlessDriver(EngineSettings settings = {}, float frameTime = 1.0f / 60.0f);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  [[nodiscard]] Engine& engine() noexcept { return *engine_; }
  [[nodiscard]] InputState& input() noexcept { return engine_->input(); }
  [[nodiscard]] MemoryLogSink& log() noexcept { return log_; }
  [[nodiscard]] float frameTime() const noexcept { return frameTime_; }
  void setFrameTime(float seconds) noexcept { frameTime_ = seconds; }

  void registerScene(const std::string& name, Engine::SceneBuilder builder);
  /// Asks for the scene and runs the frame that loads it.
  void loadScene(const std::string& name);
  /// Runs n frames.
  void step(int frames = 1);
  /// Runs frames until at least this much real time has passed.
  void stepSeconds(float seconds);

 private:
  MemoryLogSink log_;
  std::unique_ptr<Engine> engine_;
  float frameTime_;
};

}  // namespace platform

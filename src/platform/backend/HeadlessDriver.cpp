/*
 * Owns an Engine and advances it by hand with a fixed frame time, stopping early once quit is
 * requested.
 */
#include "platform/backend/HeadlessDriver.h"

#include <cmath>

#include "platform/log/Debug.h"

namespace platform {

HeadlessDriver::HeadlessDriver(EngineSettings settings, float frameTime)
    : engine_(std::make_unique<Engine>(std::move(settings))), frameTime_(frameTime) {
  Debug::AddSink(&log_);
}

HeadlessDriver::~HeadlessDriver() {
  // Destroying the engine first lets its teardown messages still reach log_.
  engine_.reset();
  Debug::RemoveSink(&log_);
}

void HeadlessDriver::registerScene(const std::string& name, Engine::SceneBuilder builder) {
  engine_->RegisterScene(name, std::move(builder));
}

void HeadlessDriver::loadScene(const std::string& name) {
  engine_->LoadScene(name);
  step(1);
}

void HeadlessDriver::step(int frames) {
  for (int i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Frame(frameTime_);
}

void HeadlessDriver::stepSeconds(float seconds) {
  // At 1/60 s, 0.5 s gives 30 frames; the small subtraction keeps a quotient like 30.00001 from
  // becoming 31.
  const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
  step(frames);
}

}  // namespace platform

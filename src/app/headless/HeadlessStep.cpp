/*
 * Steps the game frame by frame, with input settled before the engine runs. A quit asked for by
 * the script or the player is seen before the engine's frame, so the clock and the count stay
 * where they were.
 */
#include "app/headless/HeadlessStep.h"

#include "app/autoplay/Autoplay.h"
#include "platform/core/Engine.h"

HeadlessStep::HeadlessStep(platform::Engine& engine, std::vector<InputEvent> script,
                           ScriptedInput::ScreenHandler onScreen, ProblemSink problems)
    : engine_(engine),
      controls_(engine),
      script_(std::move(script), std::move(onScreen)),
      problems_(std::move(problems)) {}

HeadlessStep::~HeadlessStep() = default;

void HeadlessStep::setAutoplay(bool on) {
  // Made on first use and kept when switched off; step relies on player_ being set whenever
  // autoplay_ is true.
  if (on && !player_) player_ = std::make_unique<Autoplay>(engine_, controls_);
  autoplay_ = on;
}

bool HeadlessStep::step(double dt) {
  controls_.beginFrame();
  if (onBeginFrame_) onBeginFrame_();
  // seconds_ is still the frame's start time here, since dt is added after the engine's frame.
  script_.apply(seconds_, controls_, engine_, found_);
  for (const std::string& problem : found_) {
    if (problems_) problems_(problem);
  }
  found_.clear();
  if (autoplay_) player_->beforeFrame();
  if (engine_.quitRequested()) return false;
  if (beforeEngineFrame_) beforeEngineFrame_(static_cast<float>(dt));
  engine_.Frame(static_cast<float>(dt));
  if (afterEngineFrame_) afterEngineFrame_();
  ++frames_;
  seconds_ += dt;
  return true;
}

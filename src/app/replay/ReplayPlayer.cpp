#include "app/replay/ReplayPlayer.h"

#include "app/common/PackagedDataCheck.h"
#include "app/replay/ReplayError.h"
#include "app/windowed/FocusPause.h"
#include "data/PrefKeys.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

using platform::Engine;

ReplayPlayer::ReplayPlayer(const Replay& replay, platform::EngineSettings settings)
    : replay_(replay), reader_(replay.events) {
  settings.screenWidth = replay.screenWidth;
  settings.screenHeight = replay.screenHeight;
  engine_ = std::make_unique<Engine>(std::move(settings));
  Engine& engine = *engine_;
  engine.prefs().setRules(PrefKeys::Rules());
  if (auto problem = PackagedDataCheck::Run()) throw ReplayError("cannot play the replay: " + *problem);
  RegisterGameScenes(engine);
  RunRecorder& recorder = engine.module<RunRecorder>();
  recorder.setSeed(replay.seed);

  // One frame of the scene the run was started from makes what the game keeps across loads (the
  // music, the engine's modules in their order) as it was; then the recorded state replaces the rest.
  if (!replay.fromScene.empty()) {
    engine.LoadScene(replay.fromScene);
    engine.Frame(replay.frameTime);
  }
  engine.prefs().deleteAll();
  for (const auto& [key, value] : replay.prefs) engine.prefs().setInt(key, value);
  engine.prefs().setRules(PrefKeys::Rules());
  platform::Random::SetState(replay.random);
  platform::TimeState& time = engine.time();
  time.time = replay.time.time;
  time.realtime = replay.time.realtime;
  time.frameCount = replay.time.frameCount;
  time.timeScale = replay.time.timeScale;
  time.fixedAccumulator = replay.time.fixedAccumulator;
  time.deltaTime = replay.time.deltaTime;
  time.unscaledDeltaTime = replay.time.unscaledDeltaTime;
  time.inFixedStep = false;
  platform::InputState& input = engine.input();
  input.releaseAll();
  (void)input.takePointerChanges();
  for (const Replay::Finger& f : replay.fingers) input.holdFinger(f.id, f.position, f.pressPosition);
  runsBefore_ = recorder.runs().size();
  engine.LoadScene("Scene1");
  haveNext_ = reader_.next(next_);
}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::apply(const ReplayEvent& e) {
  Engine& engine = *engine_;
  switch (e.kind) {
    case ReplayEvent::Kind::PointerDown:
      engine.input().pointerDown(e.pointerId, e.position);
      break;
    case ReplayEvent::Kind::PointerMove:
      engine.input().pointerMove(e.pointerId, e.position);
      break;
    case ReplayEvent::Kind::PointerUp:
      engine.input().pointerUp(e.pointerId, e.position);
      break;
    case ReplayEvent::Kind::Axis:
      engine.input().setAxis(e.name, e.value);
      break;
    case ReplayEvent::Kind::Key:
      engine.input().setKey(e.name, e.down);
      break;
    case ReplayEvent::Kind::Screen:
      engine.settings().screenWidth = e.width;
      engine.settings().screenHeight = e.height;
      break;
    case ReplayEvent::Kind::FocusPause:
      (void)FocusPause(engine).onFocusLost();
      break;
    case ReplayEvent::Kind::Next:
      break;
  }
}

bool ReplayPlayer::step() {
  if (done()) return false;
  while (haveNext_ && reader_.frame() == frame_) {
    apply(next_);
    haveNext_ = reader_.next(next_);
  }
  engine_->Frame(replay_.frameTime);
  ++frame_;
  return !done();
}

RunRecorder::Run ReplayPlayer::run() const {
  const std::vector<RunRecorder::Run>& runs = engine_->module<RunRecorder>().runs();
  if (runs.size() > runsBefore_) return runs[runsBefore_];
  RunRecorder::Run none;
  none.seed = replay_.seed;
  return none;
}

RunRecorder::Run ReplayPlayer::finish() {
  RunRecorder::Run r = run();
  if (r.end == RunRecorder::End::Playing) r.end = RunRecorder::End::TimeUp;
  return r;
}

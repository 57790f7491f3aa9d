/*
 * Plays a recorded run again by putting an engine into the recorded start state and feeding it the
 * recorded input frame by frame. The engine is either built here or borrowed from a running game;
 * a borrowed one has its state saved first and put back by the destructor, so it must outlive the
 * player. Both constructors end in setUp(), which loads the run's scene. After that each step()
 * applies the input of one frame and runs it, and run() or finish() reads the outcome from
 * RunRecorder.
 */
#include "app/replay/ReplayPlayer.h"

#include "app/controls/FocusPause.h"
#include "app/packaged/PackagedDataCheck.h"
#include "app/replay/ReplayError.h"
#include "data/PrefKeys.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"
#include "scenes/ObjectNames.h"

using platform::Engine;

ReplayPlayer::ReplayPlayer(const Replay& replay, platform::EngineSettings settings)
    : replay_(replay), reader_(replay.events) {
  // Set before the engine is built, so it starts with the recorded screen size.
  settings.screenWidth = replay.screenWidth;
  settings.screenHeight = replay.screenHeight;
  owned_ = std::make_unique<Engine>(std::move(settings));
  engine_ = owned_.get();
  Engine& engine = *engine_;
  engine.prefs().setRules(PrefKeys::Rules());
  if (auto problem = PackagedDataCheck::Run()) throw ReplayError("cannot play the replay: " + *problem);
  RegisterGameScenes(engine);
  setUp(engine);
}

ReplayPlayer::ReplayPlayer(const Replay& replay, Engine& borrowed) : replay_(replay), reader_(replay.events) {
  engine_ = &borrowed;
  borrowed_.engine = &borrowed;
  // The player's own saved values are put aside here. setUp() deletes and rewrites preferences,
  // and that must land in the temporary store.
  borrowed_.prefs = borrowed.swapPrefsStore(std::make_unique<platform::MemoryPrefsStore>());
  // Random state, clock, screen and seed must be copied before setUp() overwrites them.
  borrowed_.random = platform::Random::GetState();
  borrowed_.time = borrowed.time();
  borrowed_.screenWidth = borrowed.settings().screenWidth;
  borrowed_.screenHeight = borrowed.settings().screenHeight;
  borrowed_.seed = borrowed.module<RunRecorder>().seed();
  borrowed.input().releaseAll();
  (void)borrowed.input().takePointerChanges();
  borrowed.settings().screenWidth = replay.screenWidth;
  borrowed.settings().screenHeight = replay.screenHeight;
  setUp(borrowed);
  // This is the replay's input, not the player's; step() puts it back before each frame.
  borrowed_.input = borrowed.input();
}

// The order matters: the warm-up frame can change preferences, random state, clock and input, so
// these are set after it and before the run's scene loads.
void ReplayPlayer::setUp(Engine& engine) {
  RunRecorder& recorder = engine.module<RunRecorder>();
  recorder.setSeed(replay_.seed);

  // One frame of the scene the run was started from makes what the game keeps across loads (the
  // music, the engine's modules in their order) as it was; then the recorded state replaces the rest.
  if (!replay_.fromScene.empty()) {
    engine.LoadScene(replay_.fromScene);
    engine.Frame(replay_.frameTime);
  }
  engine.prefs().deleteAll();
  for (const auto& [key, value] : replay_.prefs) engine.prefs().setInt(key, value);
  engine.prefs().setRules(PrefKeys::Rules());
  platform::Random::SetState(replay_.random);
  platform::TimeState& time = engine.time();
  time.time = replay_.time.time;
  time.realtime = replay_.time.realtime;
  time.frameCount = replay_.time.frameCount;
  time.timeScale = replay_.time.timeScale;
  time.fixedAccumulator = replay_.time.fixedAccumulator;
  // Encode does not store the two deltas, so a decoded replay has the values a new Replay starts
  // with.
  time.deltaTime = replay_.time.deltaTime;
  time.unscaledDeltaTime = replay_.time.unscaledDeltaTime;
  time.inFixedStep = false;
  platform::InputState& input = engine.input();
  // Clears what is held and pending first, so the recorded fingers are the ones down when the run
  // begins.
  input.releaseAll();
  (void)input.takePointerChanges();
  for (const Replay::Finger& f : replay_.fingers) input.holdFinger(f.id, f.position, f.pressPosition);
  // Counted after the warm-up and before the run's scene, so run() can find the replayed run at
  // this index.
  runsBefore_ = recorder.runs().size();
  engine.LoadScene(object_names::kRunScene);
  // One event is read ahead, because step() must know its frame before applying it.
  haveNext_ = reader_.next(next_);
}

// Does nothing more for an engine of its own. For a borrowed one it restores the saved state and
// releases the replay's input, but it loads no scene.
ReplayPlayer::~ReplayPlayer() {
  if (!borrowed_.engine) return;
  Engine& engine = *borrowed_.engine;
  engine.setPrefsStore(std::move(borrowed_.prefs));
  platform::Random::SetState(borrowed_.random);
  engine.time() = borrowed_.time;
  engine.settings().screenWidth = borrowed_.screenWidth;
  engine.settings().screenHeight = borrowed_.screenHeight;
  engine.module<RunRecorder>().setSeed(borrowed_.seed);
  engine.input().releaseAll();
  (void)engine.input().takePointerChanges();
}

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

// Runs one frame and returns whether more remain. Once playback is done it returns false and
// leaves the engine alone.
bool ReplayPlayer::step() {
  if (done()) return false;
  if (borrowed_.engine) {
    // What the watching player did since the last frame never reaches the replayed run.
    platform::InputState& live = engine_->input();
    for (const auto& change : live.pendingPointerChanges()) {
      // A new press counts as an interruption; moves and releases do not.
      if (change.phase == platform::InputState::PointerPhase::Down) interrupted_ = true;
    }
    for (const auto& [name, down] : live.keys()) {
      // A key that the replay itself holds down is in the snapshot, so it is not taken for the
      // player's.
      if (down && !borrowed_.input.key(name)) interrupted_ = true;
    }
    live = borrowed_.input;
  }
  // Several events can share a frame, and they are applied in recorded order before it runs. The
  // first event of a later frame waits in `next_`.
  while (haveNext_ && reader_.frame() == frame_) {
    apply(next_);
    haveNext_ = reader_.next(next_);
  }
  // Uses the recorded frame time and not the real time passed, so the run advances in the same
  // steps.
  engine_->Frame(replay_.frameTime);
  ++frame_;
  // Taken after the frame, so held keys and whatever the frame changed in the input carry over to
  // the next step.
  if (borrowed_.engine) borrowed_.input = engine_->input();
  return !done();
}

// Picks the first run added since setUp(), even if others followed. If there is none, it returns
// an empty run that carries the replay's seed.
RunRecorder::Run ReplayPlayer::run() const {
  const std::vector<RunRecorder::Run>& runs = engine_->module<RunRecorder>().runs();
  if (runs.size() > runsBefore_) return runs[runsBefore_];
  RunRecorder::Run none;
  none.seed = replay_.seed;
  return none;
}

RunRecorder::Run ReplayPlayer::finish() {
  RunRecorder::Run r = run();
  // Changes the returned copy only; the recorder's own entry stays as it is.
  if (r.end == RunRecorder::End::Playing) r.end = RunRecorder::End::TimeUp;
  return r;
}

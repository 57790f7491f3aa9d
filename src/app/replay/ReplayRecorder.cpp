/*
 * Turns the engine's input between frames into one event stream per run. beforeFrame() opens a
 * take when the run scene is about to load, compares the engine's screen, axes and keys with the
 * state last seen, and sends each difference and each queued pointer change through emit() to the
 * open takes. afterFrame() counts the frame and closes the takes whose run has ended, which hands
 * their replays to the handler. The last-seen state belongs to the recorder, not to a take, and is
 * updated even with none open, so a new take can start from what is already held.
 */
#include "app/replay/ReplayRecorder.h"

#include "app/replay/ReplayFile.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/random/Random.h"
#include "scenes/ObjectNames.h"

using platform::Engine;
using platform::InputState;

namespace {}

// One run being recorded. Each take counts its own frames, because a restart opens the new take
// while the old one is still open.
struct ReplayRecorder::Take {
  Replay replay;
  ReplayEventWriter writer;
  /// Frames recorded so far; the next event belongs to this one.
  long long frame = 0;
  /// The run recorder's runs before the loading frame: the take's run is the next one.
  std::size_t runsBefore = 0;
};

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayHandler onReplay)
    : engine_(engine), onReplay_(std::move(onReplay)) {
  // Runs end where the run recorder says they do: the replay and the records agree on every run.
  (void)engine_.module<RunRecorder>();
  screenWidth_ = engine_.settings().screenWidth;
  screenHeight_ = engine_.settings().screenHeight;
}

ReplayRecorder::~ReplayRecorder() = default;

// Writes the event at each take's own frame: in a restart the same press can be frame 900 of the
// old take and frame 0 of the new one. A refused write, or a stream past 3 MiB, drops that take
// alone.
void ReplayRecorder::emit(const ReplayEvent& event) {
  for (auto it = takes_.begin(); it != takes_.end();) {
    Take& take = **it;
    if (!take.writer.write(take.frame, event) || take.writer.bytes().size() > kMaxEventBytes) {
      platform::Debug::Log("replay: this run's input cannot be recorded exactly; it gets no replay");
      it = takes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Must run before beforeFrame() compares the input: the snapshot holds the state of the last
// frame, and this frame's changes then follow as events of frame 0.
void ReplayRecorder::startTake() {
  auto take = std::make_unique<Take>();
  Replay& r = take->replay;
  r.gameVersion = ReplayFile::GameVersion();
  if (nextDay_ != 0) {
    r.kind = Replay::Kind::Daily;
    r.day = nextDay_;
    nextDay_ = 0;
  }
  // The size last seen, not the engine's current one: a change in this very frame still arrives as
  // a Screen event.
  r.screenWidth = screenWidth_;
  r.screenHeight = screenHeight_;
  r.fromScene = engine_.activeScene().name;
  r.random = platform::Random::GetState();
  r.time = engine_.time();
  r.time.inFixedStep = false;
  r.prefs = engine_.prefs().values();
  for (const auto& [id, finger] : fingers_) r.fingers.push_back({id, finger.position, finger.pressPosition});
  // With 4 runs already listed this is 4, and the run that the coming frame starts will be
  // runs[4].
  take->runsBefore = engine_.module<RunRecorder>().runs().size();
  // Axes and keys held as the run begins are its first events: setting them queues nothing.
  for (const auto& [name, value] : axes_) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Axis;
    e.name = name;
    e.value = value;
    // Returning here destroys the take before it joins the list, so the run goes unrecorded. Zero
    // axes are skipped, as an axis never seen counts as zero.
    if (value != 0.0f && !take->writer.write(0, e)) return;
  }
  for (const auto& [name, down] : keys_) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.name = name;
    e.down = true;
    if (down && !take->writer.write(0, e)) return;
  }
  takes_.push_back(std::move(take));
}

void ReplayRecorder::beforeFrame(float frameTime) {
  if (engine_.pendingScene() == object_names::kRunScene) startTake();
  for (auto it = takes_.begin(); it != takes_.end();) {
    Take& take = **it;
    // A replay holds a single frame time, so frame 0 sets it and any later frame that differs,
    // however slightly, ends the take.
    if (take.frame == 0) take.replay.frameTime = frameTime;
    if (take.replay.frameTime != frameTime) {
      platform::Debug::Log("replay: the frame time changed during the run; it gets no replay");
      it = takes_.erase(it);
    } else {
      ++it;
    }
  }

  const platform::EngineSettings& settings = engine_.settings();
  if (settings.screenWidth != screenWidth_ || settings.screenHeight != screenHeight_) {
    screenWidth_ = settings.screenWidth;
    screenHeight_ = settings.screenHeight;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Screen;
    e.width = screenWidth_;
    e.height = screenHeight_;
    emit(e);
  }
  const InputState& input = engine_.input();
  for (const auto& [name, value] : input.axes()) {
    const auto known = axes_.find(name);
    // An axis not seen before is compared with zero: first appearing at 0 it gives no event, while
    // a known one going from 1 back to 0 does.
    if (known == axes_.end() ? value == 0.0f : known->second == value) continue;
    axes_[name] = value;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Axis;
    e.name = name;
    e.value = value;
    emit(e);
  }
  for (const auto& [name, down] : input.keys()) {
    const auto known = keys_.find(name);
    if (known == keys_.end() ? !down : known->second == down) continue;
    keys_[name] = down;
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.name = name;
    e.down = down;
    emit(e);
  }
  // Pointers are read from the queue of changes rather than by comparing states, so a press and
  // release within one frame are both kept, in order.
  for (const InputState::PointerChange& change : input.pendingPointerChanges()) {
    ReplayEvent e;
    e.pointerId = change.pointerId;
    e.position = change.position;
    switch (change.phase) {
      case InputState::PointerPhase::Down:
        e.kind = ReplayEvent::Kind::PointerDown;
        fingers_[change.pointerId] = InputState::Finger{change.position, change.position};
        break;
      case InputState::PointerPhase::Move:
        e.kind = ReplayEvent::Kind::PointerMove;
        fingers_[change.pointerId].position = change.position;
        break;
      case InputState::PointerPhase::Up:
        e.kind = ReplayEvent::Kind::PointerUp;
        fingers_.erase(change.pointerId);
        break;
    }
    emit(e);
  }
}

void ReplayRecorder::noteFocusPause() {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::FocusPause;
  emit(e);
}

// The take's run must already be in the run recorder's list; both callers check this. The replay
// is moved out, so the caller has to drop the take afterwards.
void ReplayRecorder::endTake(Take& take) {
  const std::vector<RunRecorder::Run>& runs = engine_.module<RunRecorder>().runs();
  Replay& r = take.replay;
  r.frames = static_cast<std::uint32_t>(take.frame);
  r.result = runs[take.runsBefore];
  if (r.result.end == RunRecorder::End::Playing) r.result.end = RunRecorder::End::TimeUp;
  r.seed = r.result.seed;
  r.events = take.writer.take();
  if (onReplay_) onReplay_(std::move(r));
}

void ReplayRecorder::afterFrame() {
  const std::vector<RunRecorder::Run>& runs = engine_.module<RunRecorder>().runs();
  for (auto it = takes_.begin(); it != takes_.end();) {
    Take& take = **it;
    // Counted before the end is checked, so the frame the run ends in is included: a run ending in
    // frame 99 gives 100 frames.
    ++take.frame;
    if (runs.size() <= take.runsBefore) {
      // The loading frame did not start a run (the scene failed to build): nothing to keep.
      it = takes_.erase(it);
    } else if (runs[take.runsBefore].end != RunRecorder::End::Playing) {
      endTake(take);
      it = takes_.erase(it);
    } else {
      ++it;
    }
  }
}

std::uint32_t ReplayRecorder::dailyDay() const noexcept {
  if (takes_.empty()) return 0;
  const Replay& newest = takes_.back()->replay;
  return newest.kind == Replay::Kind::Daily ? newest.day : 0;
}

// Emits nothing, so it belongs where no take is open; otherwise the jump in state would be absent
// from that take's events.
void ReplayRecorder::resync() {
  const InputState& input = engine_.input();
  fingers_ = input.fingers();
  axes_ = input.axes();
  keys_ = input.keys();
  screenWidth_ = engine_.settings().screenWidth;
  screenHeight_ = engine_.settings().screenHeight;
}

void ReplayRecorder::finish() {
  for (auto& take : takes_) {
    // A take whose loading frame has not been played has no run to report and is dropped.
    if (engine_.module<RunRecorder>().runs().size() > take->runsBefore && take->frame > 0) endTake(*take);
  }
  takes_.clear();
}

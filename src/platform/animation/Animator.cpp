/*
 * Runs a state machine over a shared, read-only controller and writes the sampled tracks to the
 * object's transform. Binding copies the parameter defaults and builds the behaviours of each
 * state; setters then change only those copies, which a step reads when it tests transitions. A
 * step advances the times, finishes or starts a transition, calls the update hooks and writes the
 * tracks last. next_ has meaning only while transition_ is set. Hooks run inside the step, with
 * stepping_ keeping a changed controller from being bound under them.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {

// Float state times drift by an ulp or two per step; this keeps an exact exit time from slipping a frame.
constexpr double kClipTimeEpsilon = 1e-6;

/// Seconds into the clip for a state played `seconds`: wrapped when it loops, held at the end otherwise.
float clipTime(const AnimatorState& s, double seconds) {
  // The length must be above zero, since fmod by 0 gives NaN. At 2.5 s into a 1 s clip, a looping
  // state samples 0.5 and a held one 1.0.
  const double length = static_cast<double>(s.length);
  if (s.loop) return static_cast<float>(std::fmod(seconds, length));
  return static_cast<float>(std::min(seconds, length));
}

// An empty result means the state has no such track, which lets writeTracks leave that part of the
// transform alone.
std::optional<Vector3> samplePosition(const AnimatorState& s, double seconds) {
  if (s.position.empty()) return std::nullopt;
  return s.position.Sample(clipTime(s, seconds));
}

std::optional<Vector3> sampleScale(const AnimatorState& s, double seconds) {
  if (s.scale.empty()) return std::nullopt;
  return s.scale.Sample(clipTime(s, seconds));
}

std::optional<Quaternion> sampleRotation(const AnimatorState& s, double seconds) {
  // A quaternion track wins over an Euler one when a state has both.
  if (!s.rotation.empty()) return glm::normalize(s.rotation.Sample(clipTime(s, seconds)));
  if (!s.eulerRotation.empty()) return Euler(s.eulerRotation.Sample(clipTime(s, seconds)));
  return std::nullopt;
}

/// The blend of two optional samples: both present → interpolated by w, else whichever is there.
template <class T>
std::optional<T> blend(const std::optional<T>& from, const std::optional<T>& to, float w) {
  // When only one state has the track, its value applies at full strength, whatever the weight.
  if (from && to) return KeyframeTrack<T>::Interpolate(*from, *to, w);
  return from ? from : to;
}

/// Clears a flag on every exit path, so an exception cannot leave the animator stuck mid-step.
struct StepScope {
  bool& flag;
  explicit StepScope(bool& f) : flag(f) { flag = true; }
  ~StepScope() { flag = false; }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- parameters

void Animator::bind() {
  // Parameter access and state queries come through here too, so a newly assigned controller can
  // be used before its first step.
  if (stepping_ || bound_ == controller) return;
  // Sharing ownership keeps the controller alive while transition_ points into it, even if the
  // public field is reassigned. The old behaviours are dropped below without an exit hook.
  bound_ = controller;
  values_.clear();
  behaviours_.clear();
  current_ = {};
  next_ = {};
  transition_ = nullptr;
  transitionTime_ = 0.0;
  entered_ = false;
  warned_.clear();
  if (!bound_) return;

  for (const AnimatorParameter& p : bound_->parameters()) {
    Value v;
    v.i = p.defaultInt;
    v.f = p.defaultFloat;
    // Only bools take a default here; triggers start unset.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    values_.push_back(v);
  }
  // One list per state, empty or not, so that call can index it by state number.
  behaviours_.resize(bound_->states().size());
  for (size_t s = 0; s < bound_->states().size(); ++s) {
    const AnimatorState& state = bound_->states()[s];
    for (const StateBehaviourFactory& factory : state.behaviours) {
      gameObject().engine().callGuarded([&] {
        std::unique_ptr<StateMachineBehaviour> made = factory();
        if (!made) {
          Debug::Log("State '" + state.name + "' of controller '" + bound_->name() +
                     "': a behaviour factory made nothing");
          return;
        }
        behaviours_[s].push_back(std::move(made));
      });
    }
  }
  // Lets queries made before the first step report the default state. Its enter hook still waits
  // for step, because entered_ is false.
  current_.state = bound_->defaultState();
}

void Animator::warnOnce(const std::string& key, const std::string& text) {
  // insert reports true only for a new key, so each key logs once until another controller is
  // bound.
  if (warned_.insert(key).second) Debug::Log(text);
}

// Gives null, after a warning, for a missing controller, an unknown name or a type mismatch;
// getters then return zero or false and setters do nothing. The pointer holds only until the next
// bind that changes the controller.
Animator::Value* Animator::parameter(const std::string& name, AnimatorParameterType type) {
  bind();
  const int index = bound_ ? bound_->findParameter(name) : -1;
  if (index < 0) {
    warnOnce(name, "Parameter '" + name + "' does not exist.");
    return nullptr;
  }
  const auto i = static_cast<size_t>(index);
  if (bound_->parameters()[i].type != type) {
    warnOnce(name, "Parameter '" + name + "' is not " + ParameterTypeName(type) + ".");
    return nullptr;
  }
  return &values_[i];
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Value* v = parameter(name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(const std::string& name) {
  const Value* v = parameter(name, AnimatorParameterType::Int);
  return v ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = parameter(name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::GetFloat(const std::string& name) {
  const Value* v = parameter(name, AnimatorParameterType::Float);
  return v ? v->f : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = parameter(name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(const std::string& name) {
  const Value* v = parameter(name, AnimatorParameterType::Bool);
  return v && v->b;
}

void Animator::SetTrigger(const std::string& name) {
  if (Value* v = parameter(name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = parameter(name, AnimatorParameterType::Trigger)) v->b = false;
}

// ---------------------------------------------------------------- queries

AnimatorStateInfo Animator::info(const Playing& p) const {
  if (!bound_ || p.state < 0) return {};
  const AnimatorState& s = bound_->states()[static_cast<size_t>(p.state)];
  // The time is counted in clip lengths and not wrapped: 3 s into a 2 s state gives 1.5, looping
  // or not.
  return AnimatorStateInfo{s.name, static_cast<float>(p.time / static_cast<double>(s.length)), s.length,
                           s.loop};
}

bool Animator::validLayer(int layerIndex) {
  if (layerIndex == 0) return true;
  warnOnce("#layer " + std::to_string(layerIndex),
           "Layer index " + std::to_string(layerIndex) + " does not exist; only layer 0 does.");
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
  bind();
  return validLayer(layerIndex) ? info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) {
  bind();
  return validLayer(layerIndex) && transition_ ? info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) {
  bind();
  return validLayer(layerIndex) && transition_ != nullptr;
}

// ---------------------------------------------------------------- stepping

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold. An empty list holds, which leaves the exit time as the only gate.
  for (const AnimatorCondition& c : t.conditions) {
    const auto i = static_cast<size_t>(c.parameter);
    const Value& v = values_[i];
    const double number = bound_->parameters()[i].type == AnimatorParameterType::Int
                              ? static_cast<double>(v.i)
                              : static_cast<double>(v.f);
    const double threshold = c.threshold;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, double previousTime) const {
  if (!t.hasExitTime) return true;
  const AnimatorState& s = bound_->states()[static_cast<size_t>(current_.state)];
  const double length = static_cast<double>(s.length);
  const double now = current_.time / length + kClipTimeEpsilon;
  const double exit = static_cast<double>(t.exitTime);
  if (s.loop && exit < 1.0) {
    // Checked again in every loop: from exitTime to the end of each loop, or when a long step ran past it.
    if (now - std::floor(now) >= exit) return true;
    // Counts passes of the exit point. With exit time 0.9, a step from 0.85 to 1.05 loops ends at
    // fraction 0.05 and fails the test above, but floor(0.15) = 0 exceeds floor(-0.05) = -1, so
    // the pass is caught.
    return std::floor(now - exit) > std::floor(previousTime / length + kClipTimeEpsilon - exit);
  }
  // Measured against total play time, so a looping state with exit time 2 becomes ready after two
  // full loops and stays ready.
  return now >= exit;
}

const AnimatorTransition* Animator::firstReady(double previousTime) const {
  for (const AnimatorTransition& t : bound_->anyStateTransitions()) {
    // Without this skip, a condition that stays true would restart the current state again and
    // again.
    if (!t.canTransitionToSelf && t.to == current_.state) continue;
    if (conditionsHold(t) && exitTimeReached(t, previousTime)) return &t;
  }
  // List order is priority: the first transition that is ready wins.
  for (int index : bound_->transitionsFrom(current_.state)) {
    const AnimatorTransition& t = bound_->transitions()[static_cast<size_t>(index)];
    if (conditionsHold(t) && exitTimeReached(t, previousTime)) return &t;
  }
  return nullptr;
}

void Animator::call(Hook hook, const Playing& p) {
  const AnimatorStateInfo state = info(p);
  // By index: hooks cannot change the list (a new controller binds only between steps).
  auto& list = behaviours_[static_cast<size_t>(p.state)];
  for (size_t i = 0; i < list.size(); ++i) {
    StateMachineBehaviour& b = *list[i];
    gameObject().engine().callGuarded([&] {
      switch (hook) {
        case Hook::Enter:
          b.OnStateEnter(*this, state, 0);
          break;
        case Hook::Update:
          b.OnStateUpdate(*this, state, 0);
          break;
        case Hook::Exit:
          b.OnStateExit(*this, state, 0);
          break;
      }
    });
  }
}

void Animator::startTransition(const AnimatorTransition& t) {
  // Only the triggers of the transition taken are consumed. This happens before the enter hook, so
  // a trigger set by that hook survives.
  for (const AnimatorCondition& c : t.conditions) {
    const auto i = static_cast<size_t>(c.parameter);
    if (bound_->parameters()[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
  }
  // The pointer into the controller stays valid because bind clears it before a different
  // controller is used.
  transition_ = &t;
  transitionTime_ = 0.0;
  next_ = Playing{t.to, 0.0};
  call(Hook::Enter, next_);
}

void Animator::completeTransition() {
  // Called before the switch, so the hook still sees the source as current and the transition as
  // running.
  call(Hook::Exit, current_);
  // The destination keeps the time it played during the blend. With duration 0.25 and steps of
  // 0.1, it becomes current at 0.3 s.
  current_ = next_;
  next_ = {};
  transition_ = nullptr;
  transitionTime_ = 0.0;
}

void Animator::step(float dt) {
  bind();
  // Written as a negated comparison so that a NaN dt is rejected too.
  if (!bound_ || !(dt > 0.0f)) return;
  const StepScope scope(stepping_);
  // A negative or non-finite speed counts as 0. Unlike a zero dt, that still runs hooks and
  // condition checks, with the times standing still.
  const double rate = std::isfinite(speed) && speed > 0.0f ? static_cast<double>(speed) : 0.0;
  const double advance = static_cast<double>(dt) * rate;

  bool currentEntered = false;
  bool nextEntered = false;
  if (!entered_) {
    entered_ = true;
    current_ = Playing{bound_->defaultState(), 0.0};
    call(Hook::Enter, current_);
    currentEntered = true;
  }

  // exitTimeReached needs the time before this step to notice an exit point that was jumped over.
  double previous = current_.time;
  current_.time += advance;
  if (transition_) {
    const double nextPrevious = next_.time;
    next_.time += advance;
    transitionTime_ += advance;
    if (transitionTime_ + kClipTimeEpsilon >= static_cast<double>(transition_->duration)) {
      completeTransition();
      // The former destination is now current, so the earlier time must be its own and not the
      // source's.
      previous = nextPrevious;
    }
  }

  // No other transition is tested while one runs, so a running one cannot be interrupted. One step
  // may finish a transition and start another, but it starts at most one, so zero-length
  // transitions cannot chain endlessly within a step.
  if (!transition_) {
    if (const AnimatorTransition* t = firstReady(previous)) {
      startTransition(*t);
      nextEntered = true;
      if (t->duration <= 0.0f) {
        completeTransition();
        // The destination has already become the current state, so the "entered" mark moves with
        // it and its update hook waits until the next step.
        currentEntered = true;
        nextEntered = false;
      }
    }
  }

  if (!currentEntered) call(Hook::Update, current_);
  if (transition_ && !nextEntered) call(Hook::Update, next_);
  // Comes after the hooks, so an animated property overrides what a hook wrote to the transform in
  // this step.
  writeTracks();
}

void Animator::writeTracks() {
  const AnimatorState& a = bound_->states()[static_cast<size_t>(current_.state)];
  std::optional<Vector3> position = samplePosition(a, current_.time);
  std::optional<Quaternion> rotation = sampleRotation(a, current_.time);
  std::optional<Vector3> scale = sampleScale(a, current_.time);
  if (transition_) {
    const AnimatorState& b = bound_->states()[static_cast<size_t>(next_.state)];
    const double duration = static_cast<double>(transition_->duration);
    // At 0.1 s into a 0.25 s transition the weight is 0.4, that is 40% destination. The duration
    // test avoids dividing by zero.
    const float w =
        duration > 0.0 ? static_cast<float>(std::clamp(transitionTime_ / duration, 0.0, 1.0)) : 1.0f;
    position = blend(position, samplePosition(b, next_.time), w);
    rotation = blend(rotation, sampleRotation(b, next_.time), w);
    scale = blend(scale, sampleScale(b, next_.time), w);
  }
  Transform& t = transform();
  if (position) t.setLocalPosition(*position);
  if (rotation) t.setLocalRotation(*rotation);
  if (scale) t.setLocalScale(*scale);
}

// ---------------------------------------------------------------- registration

void Animator::onAttached() {
  gameObject().engine().module<AnimatorSystem>().add(*this);
}

void Animator::onDetached() {
  // findModule may give null, in which case there is no list to leave.
  if (auto* system = gameObject().engine().findModule<AnimatorSystem>()) system->remove(*this);
}

}  // namespace platform

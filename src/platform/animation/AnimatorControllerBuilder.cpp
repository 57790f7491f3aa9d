/*
 * Collects parameters, states and transitions as drafts and turns them into an immutable
 * AnimatorController. The fluent calls mostly just store what they are given, and transitions
 * refer to states and parameters by name, so declarations can come in any order. Build() does the
 * checking: it copies parameters first, then states, then resolves transitions against both, and
 * throws std::invalid_argument at the first problem. Animator relies on these checks when it
 * divides by a length or indexes by parameter without testing again.
 */
#include "platform/animation/AnimatorControllerBuilder.h"

#include <cmath>
#include <stdexcept>

#include "platform/math/NumberFormat.h"

namespace platform {

namespace {

// Matches what Animator reads for each mode: the flag for If and IfNot, a number for the rest. A
// trigger can be tested for being set but not for being unset.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
  }
  return false;
}

const char* modeName(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return "If";
    case AnimatorConditionMode::IfNot:
      return "IfNot";
    case AnimatorConditionMode::Greater:
      return "Greater";
    case AnimatorConditionMode::Less:
      return "Less";
    case AnimatorConditionMode::Equals:
      return "Equals";
    case AnimatorConditionMode::NotEqual:
      return "NotEqual";
  }
  return "?";
}

// Throws unless key times are finite and never go down. Equal neighbours pass: 0, 0.5, 0.5 is
// accepted, 0, 0.5, 0.4 is not. An empty track passes as well.
template <class T>
void checkKeys(const std::string& where, const char* track, const KeyframeTrack<T>& keys) {
  // Lets the first key have any finite time, even a negative one.
  float last = -INFINITY;
  for (const auto& k : keys.keys()) {
    // The finite test is needed on its own, because comparing NaN with last is false and would let
    // it through.
    if (!std::isfinite(k.time) || k.time < last) {
      throw std::invalid_argument(where + ": " + track + " keys must have finite times in increasing order");
    }
    last = k.time;
  }
}

}  // namespace

// ---------------------------------------------------------------- states

AnimatorState& AnimatorControllerBuilder::StateBuilder::state() const {
  // Looked up by index each time, since adding another state can reallocate the vector and would
  // leave a stored reference dangling. The builder has to outlive its StateBuilder.
  return owner_->states_.at(index_);
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Loop(bool loop) {
  state().loop = loop;
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Position(
    std::vector<Keyframe<Vector3>> keys) {
  // Replaces the whole track, so a second call discards the earlier keys. Key times are checked in
  // Build().
  state().position = Vector3Track(std::move(keys));
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::EulerRotation(
    std::vector<Keyframe<Vector3>> keys) {
  // A state may have this track or the quaternion one; Build() rejects both together.
  state().eulerRotation = Vector3Track(std::move(keys));
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Rotation(
    std::vector<Keyframe<Quaternion>> keys) {
  state().rotation = QuaternionTrack(std::move(keys));
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Scale(
    std::vector<Keyframe<Vector3>> keys) {
  state().scale = Vector3Track(std::move(keys));
  return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Behaviour(
    StateBehaviourFactory factory) {
  // Appends, unlike the track setters. Behaviours run in the order they were added, and each
  // animator gets its own instance from the factory.
  state().behaviours.push_back(std::move(factory));
  return *this;
}

// ---------------------------------------------------------------- transitions

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::add(
    AnimatorConditionMode mode, const std::string& parameter, float threshold) {
  // Conditions add up, and all of them must hold for the transition to fire. The name is looked up
  // in Build(), so the parameter may be declared later.
  owner_->transitions_.at(index_).conditions.push_back({mode, parameter, threshold});
  return *this;
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::If(
    const std::string& parameter) {
  // If and IfNot ignore the threshold; 0 is passed because resolve() requires a finite value for
  // every condition.
  return add(AnimatorConditionMode::If, parameter, 0.0f);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::IfNot(
    const std::string& parameter) {
  return add(AnimatorConditionMode::IfNot, parameter, 0.0f);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::Greater(
    const std::string& parameter, float threshold) {
  return add(AnimatorConditionMode::Greater, parameter, threshold);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::Less(
    const std::string& parameter, float threshold) {
  return add(AnimatorConditionMode::Less, parameter, threshold);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::Equals(
    const std::string& parameter, float threshold) {
  return add(AnimatorConditionMode::Equals, parameter, threshold);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::NotEqual(
    const std::string& parameter, float threshold) {
  return add(AnimatorConditionMode::NotEqual, parameter, threshold);
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::ExitTime(
    float normalizedTime) {
  auto& s = owner_->transitions_.at(index_).settings;
  // Calling this is what turns the exit time on. The value is a fraction of the state's length:
  // 0.5 on a state of 2 seconds means 1 second.
  s.hasExitTime = true;
  s.exitTime = normalizedTime;
  return *this;
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::Duration(
    float seconds) {
  // In seconds, unlike the exit time, so it does not scale with the length of either state.
  owner_->transitions_.at(index_).settings.duration = seconds;
  return *this;
}

AnimatorControllerBuilder::TransitionBuilder&
AnimatorControllerBuilder::TransitionBuilder::CanTransitionToSelf(bool allowed) {
  // Makes a difference just for any-state transitions; Animator does not look at it for the
  // others.
  owner_->transitions_.at(index_).settings.canTransitionToSelf = allowed;
  return *this;
}

// ---------------------------------------------------------------- builder

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {}

AnimatorControllerBuilder& AnimatorControllerBuilder::addParameter(AnimatorParameter parameter) {
  parameters_.push_back(std::move(parameter));
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(const std::string& name, int defaultValue) {
  AnimatorParameter p{name, AnimatorParameterType::Int};
  p.defaultInt = defaultValue;
  return addParameter(std::move(p));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(const std::string& name, float defaultValue) {
  AnimatorParameter p{name, AnimatorParameterType::Float};
  p.defaultFloat = defaultValue;
  return addParameter(std::move(p));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(const std::string& name, bool defaultValue) {
  AnimatorParameter p{name, AnimatorParameterType::Bool};
  p.defaultBool = defaultValue;
  return addParameter(std::move(p));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(const std::string& name) {
  return addParameter(AnimatorParameter{name, AnimatorParameterType::Trigger});
}

// Adds a state and returns a builder for its details. The first state added becomes the default
// unless DefaultState names another.
AnimatorControllerBuilder::StateBuilder AnimatorControllerBuilder::State(const std::string& name,
                                                                         float length) {
  AnimatorState s;
  s.name = name;
  s.length = length;
  states_.push_back(std::move(s));
  return StateBuilder(*this, states_.size() - 1);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(const std::string& name) {
  // Kept as a name, so it can be given before the state exists; a later call overrides an earlier
  // one.
  defaultState_ = name;
  return *this;
}

AnimatorControllerBuilder::TransitionBuilder AnimatorControllerBuilder::Transition(const std::string& from,
                                                                                   const std::string& to) {
  // Drafts use an empty source name to mean any state, so a blank name here would silently become
  // an any-state transition.
  if (from.empty()) throw std::invalid_argument("a transition needs the name of its source state");
  transitions_.push_back(DraftTransition{from, to, {}, {}});
  return TransitionBuilder(*this, transitions_.size() - 1);
}

AnimatorControllerBuilder::TransitionBuilder AnimatorControllerBuilder::AnyStateTransition(
    const std::string& to) {
  // The empty source name is what resolve() turns into from = -1.
  transitions_.push_back(DraftTransition{"", to, {}, {}});
  return TransitionBuilder(*this, transitions_.size() - 1);
}

// Turns a draft's names into indexes and checks its settings. The parameters and states of c must
// already be filled in, or valid names would be reported as missing.
AnimatorTransition AnimatorControllerBuilder::resolve(const AnimatorController& c,
                                                      const DraftTransition& draft) const {
  const std::string where = "AnimatorController '" + name_ + "': transition '" +
                            (draft.from.empty() ? std::string("Any State") : draft.from) + "' -> '" +
                            draft.to + "'";
  // Takes over exit time, duration and the self-transition flag; the conditions are rebuilt below
  // from their named drafts.
  AnimatorTransition t = draft.settings;
  t.conditions.clear();
  t.from = draft.from.empty() ? -1 : c.findState(draft.from);
  // The draft name has to be tested too, because -1 stands both for any state and for a name that
  // was not found.
  if (!draft.from.empty() && t.from < 0)
    throw std::invalid_argument(where + ": no state '" + draft.from + "'");
  t.to = c.findState(draft.to);
  if (t.to < 0) throw std::invalid_argument(where + ": no state '" + draft.to + "'");
  if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) {
    throw std::invalid_argument(where + ": exit time must be a finite number >= 0");
  }
  if (!std::isfinite(t.duration) || t.duration < 0.0f) {
    throw std::invalid_argument(where + ": duration must be a finite number of seconds >= 0");
  }
  // A condition or an exit time is enough. Without either, conditionsHold() and exitTimeReached()
  // would both answer true at once.
  if (draft.conditions.empty() && !t.hasExitTime) {
    throw std::invalid_argument(where +
                                ": needs a condition or an exit time, or it would fire on every step");
  }
  for (const DraftCondition& d : draft.conditions) {
    const int index = c.findParameter(d.parameter);
    if (index < 0) throw std::invalid_argument(where + ": no parameter '" + d.parameter + "'");
    const AnimatorParameterType type = c.parameters()[static_cast<size_t>(index)].type;
    // Without this check a mismatched mode would read a field of the value that its setter never
    // writes.
    if (!modeFits(d.mode, type)) {
      throw std::invalid_argument(where + ": " + modeName(d.mode) + " cannot test '" + d.parameter + "', " +
                                  ParameterTypeName(type));
    }
    if (!std::isfinite(d.threshold)) {
      throw std::invalid_argument(where + ": threshold for '" + d.parameter + "' is not finite");
    }
    t.conditions.push_back(AnimatorCondition{d.mode, index, d.threshold});
  }
  return t;
}

// Copies from the drafts and leaves the builder unchanged, so it can be extended and built again,
// each time giving a separate controller. On a throw the partly filled controller is discarded.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
  const std::string where = "AnimatorController '" + name_ + "'";
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name_;

  for (const AnimatorParameter& p : parameters_) {
    if (p.name.empty()) throw std::invalid_argument(where + ": a parameter has no name");
    // Searched before the push, so a match can only be an earlier parameter of the same name.
    if (c->findParameter(p.name) >= 0)
      throw std::invalid_argument(where + ": parameter '" + p.name + "' twice");
    if (p.type == AnimatorParameterType::Float && !std::isfinite(p.defaultFloat)) {
      throw std::invalid_argument(where + ": default of '" + p.name + "' is not finite");
    }
    c->parameters_.push_back(p);
  }

  if (states_.empty()) throw std::invalid_argument(where + ": has no states");
  for (const AnimatorState& s : states_) {
    if (s.name.empty()) throw std::invalid_argument(where + ": a state has no name");
    const std::string at = where + ": state '" + s.name + "'";
    if (c->findState(s.name) >= 0) throw std::invalid_argument(at + " twice");
    // Animator divides by the length and uses it as the fmod divisor, so 0 must not get through.
    if (!std::isfinite(s.length) || s.length <= 0.0f) {
      throw std::invalid_argument(at + ": length must be a finite number of seconds > 0, not " +
                                  FormatFloat(s.length));
    }
    if (!s.eulerRotation.empty() && !s.rotation.empty()) {
      throw std::invalid_argument(at + ": has both an Euler and a quaternion rotation track");
    }
    checkKeys(at, "position", s.position);
    checkKeys(at, "Euler rotation", s.eulerRotation);
    checkKeys(at, "rotation", s.rotation);
    checkKeys(at, "scale", s.scale);
    for (const auto& factory : s.behaviours) {
      // Calling an empty std::function throws, so it is reported here with the state's name rather
      // than when an animator binds.
      if (!factory) throw std::invalid_argument(at + ": has an empty behaviour factory");
    }
    c->states_.push_back(s);
  }

  // Without a name the index stays 0, the first state, which exists because an empty list was
  // rejected above.
  if (!defaultState_.empty()) {
    c->defaultState_ = c->findState(defaultState_);
    if (c->defaultState_ < 0)
      throw std::invalid_argument(where + ": no default state '" + defaultState_ + "'");
  }

  // Every state gets a list, even an empty one, since transitionsFrom() uses at() and would throw
  // for a state without an entry.
  c->outgoing_.resize(c->states_.size());
  for (const DraftTransition& draft : transitions_) {
    AnimatorTransition t = resolve(*c, draft);
    if (t.from < 0) {
      c->anyStateTransitions_.push_back(std::move(t));
    } else {
      // The size before the push is the index the transition is about to get. For A to B, any
      // state to A, then B to A, the lists are A: [0] and B: [1], because any-state transitions
      // are stored apart and take no index here.
      c->outgoing_[static_cast<size_t>(t.from)].push_back(static_cast<int>(c->transitions_.size()));
      c->transitions_.push_back(std::move(t));
    }
  }
  return c;
}

}  // namespace platform

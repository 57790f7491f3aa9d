#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/KeyframeTrack.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace platform {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

/// "an int", "a float", "a bool" or "a trigger", for messages.
[[nodiscard]] const char* ParameterTypeName(AnimatorParameterType type) noexcept;

/// If / IfNot test bools (IfNot) and triggers (If only); the others compare ints and floats with a threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  int defaultInt = 0;
  float defaultFloat = 0.0f;
  /// Default of a bool; triggers always start unset.
  bool defaultBool = false;
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  /// Index into AnimatorController::parameters().
  int parameter = -1;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  /// Index of the source state; -1 for a transition from any state.
  int from = -1;
  int to = -1;
  /// All must hold.
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  /// Normalised time of the source state from which the transition may fire.
  float exitTime = 1.0f;
  /// Seconds (not normalised); 0 switches within the step.
  float duration = 0.0f;
  /// Any-state transitions only: may restart the state that is already playing.
  bool canTransitionToSelf = true;
};

/// Makes one behaviour instance for one animator.
using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
  std::string name;
  /// Clip length in seconds (> 0).
  float length = 1.0f;
  bool loop = false;
  /// Local transform tracks; an empty track leaves that property alone. At most one rotation track. During a
  /// transition a property tracked by both states is blended, one tracked by only one follows that state.
  Vector3Track position;
  Vector3Track eulerRotation;
  QuaternionTrack rotation;
  Vector3Track scale;
  std::vector<StateBehaviourFactory> behaviours;
};

/// The data of a state machine: parameters, states, transitions and the default state. Built once by
/// AnimatorControllerBuilder and shared, immutable, by every animator that plays it.
class AnimatorController {
 public:
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const noexcept { return parameters_; }
  [[nodiscard]] const std::vector<AnimatorState>& states() const noexcept { return states_; }
  /// Transitions out of states (not the any-state ones), in the order they were added.
  [[nodiscard]] const std::vector<AnimatorTransition>& transitions() const noexcept { return transitions_; }
  [[nodiscard]] const std::vector<AnimatorTransition>& anyStateTransitions() const noexcept {
    return anyStateTransitions_;
  }
  [[nodiscard]] int defaultState() const noexcept { return defaultState_; }

  /// Index of the parameter or state with this name, -1 when there is none.
  [[nodiscard]] int findParameter(const std::string& name) const noexcept;
  [[nodiscard]] int findState(const std::string& name) const noexcept;
  /// Transitions out of `state` (not the any-state ones), in order.
  [[nodiscard]] const std::vector<int>& transitionsFrom(int state) const {
    return outgoing_.at(static_cast<size_t>(state));
  }

 private:
  friend class AnimatorControllerBuilder;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<AnimatorTransition> anyStateTransitions_;
  std::vector<std::vector<int>> outgoing_;
  int defaultState_ = 0;
};

}  // namespace platform

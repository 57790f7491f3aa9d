#pragma once

#include "platform/animation/AnimatorStateInfo.h"

namespace platform {

class Animator;

/// Code attached to a state of an animator controller. Each animator makes its own instances from the
/// state's factories, so fields belong to one animator. Override only the hooks you use; each runs inside
/// the engine's guard. A hook may set its animator's parameters and triggers.
class StateMachineBehaviour {
 public:
  StateMachineBehaviour() = default;
  StateMachineBehaviour(const StateMachineBehaviour&) = delete;
  StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
  virtual ~StateMachineBehaviour() = default;

  /// The animator began playing the state (at its first step, or when a transition into it begins).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  /// Each later step while the state plays (as the current state or as a transition's destination).
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
  }
  /// The animator stopped playing the state (when the transition out of it completes).
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

}  // namespace platform

#pragma once

#include "platform/animation/StateMachineBehaviour.h"

/// On the boss's idle state: publishes "StateNum" 1, waits 2 to 4 s, then asks for normal fire.
class IddleAnimBehaviour : public platform::StateMachineBehaviour {
 public:
  /// Time left in the state, drawn on entry.
  float timeToSwitch = 0.0f;
  /// Bounds of the idle duration, both reachable.
  float minTime = 2.0f;
  float maxTime = 4.0f;

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                    int layerIndex) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                     int layerIndex) override;
};

#pragma once

#include "platform/animation/StateMachineBehaviour.h"

/// On the boss's rocket-fire state: publishes "StateNum" 3 and, when its time is up, goes back to
/// normal fire.
class RocketShootBehaviour : public platform::StateMachineBehaviour {
 public:
  /// Time left in the state, drawn on entry from [minTime, maxTime].
  float timeToSwitch = 0.0f;
  float minTime = 0.0f;
  float maxTime = 0.0f;

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                    int layerIndex) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                     int layerIndex) override;
};

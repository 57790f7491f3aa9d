#pragma once

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}  // namespace platform

/// On the boss's normal-fire state: publishes "StateNum" 2 and, when its time is up, goes back to idle
/// while the boss still has 40 health or more, or on to rocket fire below that.
class NormalShootBehaviour : public platform::StateMachineBehaviour {
 public:
  /// Time left in the state, drawn on entry from [minTime, maxTime].
  float timeToSwitch = 0.0f;
  float minTime = 0.0f;
  float maxTime = 0.0f;
  /// The boss's scene object, looked up by name each frame.
  platform::Ref<platform::GameObject> Boss;
  /// The boss's health as last read.
  float health = 0.0f;

  void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                    int layerIndex) override;
  void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state,
                     int layerIndex) override;
};
